#pragma once
// Reward objects of the server's replies turned into reward items, and the pop-ups that show them.
#include <string>

#include "container/ModuleController.h"
#include "module/rewards/RewardsItemVo.h"
#include "runtime/core/Value.h"

namespace tarvek {

class RewardsController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// The items of a reward object in their fixed order (none for an absent one). With isHandleCoins the
  /// list begins with the gold and experience item; without it neither is shown.
  static RewardsItemVoList getList(const rt::Value& rewards, bool isHandleCoins = false);
  /// The gift box's variant: the first currency of any term is the gold item, and no other currency shows.
  static RewardsItemVoList getAllVoList(const rt::Value& rewards);
  /// Sets the money-god text shown after the next reward sequence; an object with nothing in it keeps
  /// the text there is.
  void setLeftRewards(const rt::Value& rewards);
  /// "" when none is pending.
  const std::string& leftRewardsText() const { return leftRewardsText_; }

private:
  std::string leftRewardsText_;
};

}  // namespace tarvek
