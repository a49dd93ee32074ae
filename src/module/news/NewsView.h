#pragma once
// The events window: the page with its four tabs, and which tab shows.
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace tarvek {

namespace module::news {
class NewsUI;
}

class NewsView {
public:
  PageWindow<module::news::NewsUI>& page() { return page_; }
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
  int index_ = 0;
};

}  // namespace tarvek
