#pragma once
#include <string>
#include <vector>

#include "module/fightRecord/FightRecordVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

/// The records window's reads: the player's own totals and the stored records, newest first.
class FightRecordModel : public orvel::Model {
public:
  using orvel::Model::Model;

  std::string getHeroName() const;
  std::string getHeroLevel() const;
  /// The small head picture of the hero's model, unresolved.
  std::string getHeroModel() const;
  /// Plain and sparring fights summed; "0" without the hero's role record.
  std::string getFightCount() const;
  /// Plain and sparring wins over fights, summed; empty without the hero's role record.
  std::string getFightRate() const;
  /// A new list from the stored 1301 reply, by time descending.
  std::vector<FightRecordVo> getFightRecordVoList() const;

private:
  rt::Value heroRole() const;
};

}  // namespace tarvek
