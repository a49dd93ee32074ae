#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The temple: muse items, rewards, pick-up and chip exchange.
class TempleData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::TempleData")

  rt::Value configData;          // 600: museItemslist
  rt::Value infoData;            // 601: museItems, rewardsList
  rt::Value oneButtonData;       // 603
  rt::Value exchangeConfigData;  // 610
  rt::Value chipsData;           // 611

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
