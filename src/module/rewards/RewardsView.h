#pragma once
// The reward cards: a queue of items shown one card at a time on a tap layer, each sliding in from the right
// and out to the left on a tap.
#include <deque>
#include <functional>
#include <optional>

#include "layouts/module/rewards/RewardsCoinExpUI.h"
#include "layouts/module/rewards/RewardsGetItemUI.h"
#include "layouts/module/rewards/RewardsLevelUpUI.h"
#include "layouts/module/rewards/RewardsMoneyGodUI.h"
#include "layouts/module/rewards/RewardsUI.h"
#include "module/rewards/RewardsItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class RewardsView {
public:
  RewardsView();

  /// Seconds a card takes to slide in or out.
  static constexpr double kSlideSeconds = 0.2;
  static constexpr double kCardWidth = 640;

  /// The card reveal of a strong card: the card (in a list of one) and what follows its last tap.
  using CardShow = std::function<void(const CardItemVoList&, const rt::Handler&)>;

  /// Appends to the queue that runs, or starts one; an empty list with no queue ends at once.
  void addAwardsList(const RewardsItemVoList& list);
  /// Runs when the queue runs empty (or meets an item it has no card for).
  rt::Handler doneHandler;
  CardShow cardShowHandler;

  module::rewards::RewardsUI& window();
  module::rewards::RewardsGetItemUI& getItemWindow() { return getItem_.show(); }
  module::rewards::RewardsCoinExpUI& coinExpWindow() { return coinExp_.show(); }
  module::rewards::RewardsLevelUpUI& levelUpWindow() { return levelUp_.show(); }
  module::rewards::RewardsMoneyGodUI& godWindow() { return god_.show(); }
  /// Drops all five windows and, with them, their slides; the next sequence builds them afresh.
  void clearWindow();
  void clearGod() { god_.hide(); }
  /// A tap on the money-god window runs h, once per window.
  void onGodTap(const rt::Handler& h);

  const ulvar::ComponentPtr& windowPtr() { return window(), window_.window(); }
  const ulvar::ComponentPtr& godWindowPtr() { return god_.show(), god_.window(); }
  /// A queue exists: cards are being shown.
  bool running() const { return _awardsList.has_value(); }
  bool isInProgress() const { return _isInProgress; }
  /// The card fully shown and waiting for a tap, or null.
  const ulvar::ComponentPtr& lastWindow() const { return _lastWindow; }

private:
  void onTap();
  void nextCard();
  void showNext();
  /// The card for an item, filled; null for a kind that has none.
  ulvar::ComponentPtr fill(const RewardsItemVo& item);
  void slideIn();
  void finish();

  std::optional<std::deque<RewardsItemVoPtr>> _awardsList;
  ulvar::ComponentPtr _lastWindow;
  ulvar::ComponentPtr _item;
  bool _isInProgress = false;
  PageWindow<module::rewards::RewardsUI> window_;
  PageWindow<module::rewards::RewardsGetItemUI> getItem_;
  PageWindow<module::rewards::RewardsCoinExpUI> coinExp_;
  PageWindow<module::rewards::RewardsLevelUpUI> levelUp_;
  PageWindow<module::rewards::RewardsMoneyGodUI> god_;
};

}  // namespace tarvek
