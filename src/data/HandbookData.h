#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The card and rune configuration ids the player has ever owned.
class HandbookData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::HandbookData")

  IntSet cardDic;  // 230
  IntSet runeDic;  // 310

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
