#pragma once
#include "common/SubData.h"

namespace tarvek {

/// Registered like every store; keeps nothing from any reply.
class AlertData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::AlertData")

protected:
  void _handleData(orvel::ResponseContent&) override {}
};

}  // namespace tarvek
