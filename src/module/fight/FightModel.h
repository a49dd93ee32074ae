#pragma once
#include <functional>
#include <string>

#include "module/fight/FightTipVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// The battle control's reads: the record of the kind in hand, the stored result, the tip rules, levels.
class FightModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// Picks the kind's battle record; the arena, robber and devil-god replays also store their result part.
  void setFightType(const std::string& fightType);
  const rt::Value& getFightData() const { return fightData_; }

  /// The opening tip of a stage battle: the stage's fixed tip, else a random tip of the chapter's group.
  FightTipVo getTipVo(int32_t chapterId, int32_t stageId, int32_t clashIndex);
  /// The tap tips of the hero's level, in a random order.
  FightTipVo getLevelTipVo();

  int32_t heroLevel() const;
  int32_t vipLevel() const;
  /// The hero level at which a feature opens; 0 when the table does not name it.
  int32_t unlockLevel(int32_t feature) const;
  /// The arena's VIP level for skipping a replay.
  int32_t skipVipLevel() const;

  /// A fraction in [0, 1); tests set a fixed source.
  std::function<double()> random;

private:
  std::string tipText(int32_t tipId) const;
  size_t draw(size_t count);

  rt::Value fightData_;
};

}  // namespace tarvek
