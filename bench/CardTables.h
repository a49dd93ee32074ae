#pragma once
// Card tables for the page benchmarks: configured cards of every star kind and country, and owned ones.
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Value.h"

namespace benchcards {

/// A growth list of levels 0..60: experience to reach each (by 100) and its attack (300 on, by 10).
struct Growth {
  Growth() {
    for (int l = 0; l <= 60; ++l) {
      exps.push(l * 100);
      attacks.push(300 + l * 10);
    }
  }
  rt::Value exps = rt::Value::array(), attacks = rt::Value::array();
};

/// Configured card i ("卡i"), its star kind and country varied by i, with the members in more added.
inline rt::Value config(int i, const std::vector<std::pair<std::string, rt::Value>>& more) {
  rt::Value card = rt::Value::object({{"configId", i}, {"lang", "卡" + std::to_string(i)},
                                      {"starLevelType", 1 << (i % 5)}, {"cardType", 1 << (i % 4)}});
  for (const auto& [key, value] : more) card.set(key, value);
  return card;
}

/// Owned card i, of configured card i, at the level given.
inline rt::Value owned(int i, int level) {
  return rt::Value::object({{"id", i}, {"configId", i}, {"level", level}, {"experience", i % 50}});
}

}  // namespace benchcards
