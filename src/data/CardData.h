#pragma once
#include <optional>

#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Card configuration rows with their experience tables, and the cards the player owns.
class CardData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::CardData")

  rt::Value cardConfigInfo;  // 200, in server order
  rt::Value cardGetInfo;     // 201, in server order
  /// 205: the strengthening bonus in thousandths; none until a 205 reply has succeeded.
  std::optional<double> rate;

  rt::Value getCardConfigInfo(int32_t configId) const { return store::find(configs_, configId); }
  rt::Value getCardInfo(int32_t sId) const { return store::find(owned_, sId); }
  /// The experience that ends that level; 0 when the card or the level is unknown.
  int32_t getCardMaxExp(int32_t configId, int32_t level) const { return store::intAt(exps_, configId, level + 1); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable configs_;
  TableSet exps_;
  IntTable owned_;
};

}  // namespace tarvek
