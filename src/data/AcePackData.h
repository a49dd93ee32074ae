#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The brocade box configuration, read by the temple screen.
class AcePackData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::AcePackData")

  rt::Value configInfo;  // 3500

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
