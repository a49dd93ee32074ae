#pragma once
// The events window: the page with its four tabs, which tab shows, and its two pop-ups (the sign-in
// calendar and the gift-code input), each built on first use after it was dropped.
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace tarvek {

namespace module::news {
class NewsUI;
class NewsSignRewardsUI;
class NewsInputUI;
}  // namespace module::news

class NewsView {
public:
  PageWindow<module::news::NewsUI>& page() { return page_; }
  /// The calendar pop-up; its life owns the stamp's timer and animation.
  PageWindow<module::news::NewsSignRewardsUI>& sign() { return sign_; }
  PageWindow<module::news::NewsInputUI>& input() { return input_; }
  /// Shows tab index (0 to 3) and its button selected, hides the others, records the index, then runs the
  /// tab's own hooks: the sign-in list to its first page, the welfare refresh, then selectChangeHandler.
  void setSelectedIndex(int index);
  int selectedIndex() const { return index_; }

  /// Runs after every tab switch, with the index.
  rt::Handler selectChangeHandler;
  /// Runs when the welfare tab shows.
  rt::Handler showWelfareHandler;

private:
  PageWindow<module::news::NewsUI> page_;
  PageWindow<module::news::NewsSignRewardsUI> sign_;
  PageWindow<module::news::NewsInputUI> input_;
  int index_ = 0;
};

}  // namespace tarvek
