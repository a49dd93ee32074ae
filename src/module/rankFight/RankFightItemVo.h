#pragma once
// One row of the arena's rank tab: a top player, the divider, or a player of the challenge area.
#include <cstdint>
#include <memory>
#include <string>

#include "module/publicComponents/CardItemRendererVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class RankFightItemVo : public rt::Native {
public:
  std::string name;
  int32_t level = 0;
  /// The model's small icon path.
  std::string icon;
  int32_t rank = 0;
  /// Battle merit every ten minutes at that rank.
  int32_t integralPerMinite = 0;
  int32_t change = 0;
  int32_t integral = 0;
  bool isBeatMe = false;
  bool isMySelf = false;
  bool isSplitLine = false;
  /// How many rows the top list has.
  int32_t splitLineIndex = 0;
  /// The name's position among the names asked for.
  int32_t index = 0;
  CardItemVoArray cardList;

  /// A row of the top list, else of the challenge area.
  bool isTop() const { return !isSplitLine && index < splitLineIndex; }
};

using RankFightItemVoPtr = std::shared_ptr<RankFightItemVo>;

}  // namespace tarvek
