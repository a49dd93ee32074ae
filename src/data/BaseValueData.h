#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The player's currencies by term, and the byte limits of typed texts.
class BaseValueData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::BaseValueData")

  int32_t money = 0;              // 1
  int32_t diamond = 0;            // 2
  int32_t muscle = 0;             // 3
  int32_t magicTickets = 0;       // 4
  int32_t cultivatePill = 0;      // 5
  int32_t flower = 0;             // 6
  int32_t battleAchievement = 0;  // 7
  int32_t integral = 0;           // 8
  int32_t contribution = 0;       // 9
  int32_t honor = 0;              // 10
  int32_t wipeOutTicket = 0;      // 11
  /// 3700: roleNameMaxLen, chatContentMaxLen, corpsNameMaxLen, corpsSloganMaxLen.
  rt::Value maxLenConfig;

  /// The field of a term 1 to 11; 0 for any other term.
  int32_t getValue(int32_t term) const;

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  /// The field of a term, or null.
  static int32_t BaseValueData::*field(int32_t term);
};

}  // namespace tarvek
