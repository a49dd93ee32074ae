#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The player's fight records and the one being played back.
class FightRecordData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::FightRecordData")

  rt::Value getInfo;       // 1301
  rt::Value playBackInfo;  // 1303: a recorded battle

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
