#pragma once
// What the battle benchmarks share: a run started afresh, and a camp of four plain cards and a hero.
#include <string>

#include "module/fight/player/BattleUI.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Value.h"

namespace benchsupport {

/// As a new run of the game: no package loaded, no battle effect class kept from an earlier battle (a later
/// battle of a run makes its effects from the kept classes and decodes their pictures on first show).
inline void freshRun() {
  rt::ClassDomain::program().reset();
  tarvek::BattleUI::classCache().clear();
}

/// Four plain cards and a hero, no runes and no beauty.
inline rt::Value plainCamp(const std::string& side, const std::string& heroId) {
  rt::Value cards = rt::Value::array();
  for (int i = 0; i < 4; ++i)
    cards.push(rt::Value::object({{"id", side + std::to_string(i + 1)}, {"hp", 400}, {"maxHp", 400}, {"level", 2},
                                  {"at", 120}, {"configId", 1001 + i}}));
  return rt::Value::object({{"hero", rt::Value::object({{"id", heroId}, {"hp", 1500}, {"maxHp", 1500}, {"level", 10},
                                                        {"name", "主公"}, {"modelId", 900}})},
                            {"cardList", cards},
                            {"runeList", rt::Value::array()},
                            {"beauty", rt::Value::object()}});
}

}  // namespace benchsupport
