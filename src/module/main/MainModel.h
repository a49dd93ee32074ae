#pragma once
// The main window's reads of the hero, currency and deck stores.
#include <cstdint>
#include <string>

#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class HeroData;
class BaseValueData;

class MainModel : public orvel::Model {
public:
  using orvel::Model::Model;

  HeroData* hero() const;
  BaseValueData* baseValues() const;
  /// physicalStrengthTopLimit plus the stamina bonus of the player's VIP level (0 without a VIP row).
  int32_t maxMuscle() const;
  int32_t priorityCardCount(int32_t heroLevel) const;
  /// The price of the next stamina purchase: the first entry for today's count + 1 with a non-empty cost
  /// list, else the last entry; its first cost object. Undefined when the list is empty.
  rt::Value muscleCost() const;
  /// Stamina points per purchase.
  int32_t muscleUnit() const;
};

}  // namespace tarvek
