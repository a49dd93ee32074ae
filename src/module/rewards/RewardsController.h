#pragma once
// Reward objects of the server's replies turned into reward items, and the pop-ups that show them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/rewards/RewardsItemVo.h"
#include "module/rewards/RewardsModel.h"
#include "module/rewards/RewardsView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class RewardsController : public ModuleController {
public:
  /// What a reward sequence asks of the other modules: the main window's pop-up helpers and level tracking,
  /// the deck and unlock checks, the shop's card reveal. Tests may replace any of them.
  struct Neighbours {
    std::function<void(const ulvar::ComponentPtr&)> popUp;
    std::function<void(const ulvar::ComponentPtr&)> removePopUp;
    /// The pending level-up item, handed over once.
    std::function<RewardsItemVoPtr()> getLevelUpVo;
    std::function<void()> clearLevel;
    /// The deck alerts and the new-feature alerts of a level rise; each calls back when done.
    std::function<void(const rt::Handler&)> deckCheck;
    std::function<void(const rt::Handler&)> unlockCheck;
    /// The shop's card reveal.
    RewardsView::CardShow cardReveal;
  };

  RewardsController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                    ResourceContainer* resources, ControllerContainer* controllers);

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

  /// Shows the items card by card, then the level-up card, the money-god window and the checks of a level
  /// rise, with done among them. Called while the cards of another call run, its items join that queue and
  /// both done callbacks run, in call order.
  void showWindow(const RewardsItemVoList& list, const rt::Handler& done = {});
  /// The reply's rewards and passRewards, both with gold; a pending money-god text is dropped first.
  void showWindowAll(const rt::Value& content, const rt::Handler& done = {});

  Neighbours& neighbours() { return neighbours_; }
  RewardsView& view() { return view_; }

private:
  // One run of showWindow calls: the callers' done callbacks, in call order.
  struct Sequence {
    std::vector<rt::Handler> done;
  };
  using SequencePtr = std::shared_ptr<Sequence>;

  void endOfCards();
  void finalSteps();
  void closeGod(const SequencePtr& s);
  void deckCheck(const SequencePtr& s);
  void callersDone(const SequencePtr& s);
  /// A continuation owned by the controller's life.
  rt::Handler then(void (RewardsController::*step)(const SequencePtr&), const SequencePtr& s);

  std::string leftRewardsText_;
  Neighbours neighbours_;
  RewardsModel model_;
  RewardsView view_;
  // The sequence whose cards are showing; later calls join it.
  SequencePtr cards_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
