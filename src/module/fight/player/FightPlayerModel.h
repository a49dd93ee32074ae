#pragma once
#include <cstdint>

#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// Turns each camp of a battle record's init into the display record the battlefield and its units read.
class FightPlayerModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// {hero, card, rune, beauty} of one camp entry (m1 or m2).
  rt::Value initCamp(const rt::Value& camp) const;
  /// The skill configuration row, or undefined for a key the configuration lacks.
  rt::Value getSkillVo(int32_t configId) const;

private:
  rt::Value heroRecord(const rt::Value& hero) const;
  rt::Value cardRecord(const rt::Value& card) const;
  rt::Value runeRecord(const rt::Value& rune) const;
  rt::Value beautyRecord(const rt::Value& beauty) const;
};

}  // namespace tarvek
