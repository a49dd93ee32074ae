/*
 * Declares a store whose infos starts as an empty list, so readers can walk it before the first
 * reply.
 */
#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The player's fragments.
class MagicDebrisData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::MagicDebrisData")

  rt::Value infos = rt::Value::array();  // 3301

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
