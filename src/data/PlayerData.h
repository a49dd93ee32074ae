#pragma once
#include "common/SubData.h"

namespace tarvek {

/// Registered like every store; keeps nothing from any reply.
class PlayerData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::PlayerData")

protected:
  void _handleData(orvel::ResponseContent&) override {}
};

}  // namespace tarvek
