#pragma once
// A camp of four plain cards and a hero, with no runes and no beauty, for the battle benchmarks.
#include <string>

#include "runtime/core/Value.h"

namespace benchsupport {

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
