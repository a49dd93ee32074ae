#pragma once
// The deck overview's window: the four tabs, the card and rune slots and the beauty box. The window is
// built on first use and dropped whenever the page is hidden.
#include <string>

#include "module/beauty/BeautyItemVo.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace ulvar {
class UMenuButton;
struct ListClickEvent;
}  // namespace ulvar

namespace tarvek {

namespace module::cardGroup {
class CardGroupUI;
}
namespace module::publicComponents {
class CardItemRendererUI;
class HeadItemRendererUI;
}  // namespace module::publicComponents

class CardGroupView {
public:
  using UI = module::cardGroup::CardGroupUI;

  CardGroupView();
  ~CardGroupView();

  PageWindow<UI>& window() { return window_; }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;

  /// The tab shown selected (0-3), or -1 for none.
  int selectedIndex() const { return selectedIndex_; }
  /// Selects a tab: its selected skin on, the others' off; an index outside 0-3 selects none.
  void selectTab(int index);
  /// Tabs 1 to count are shown, the others hidden.
  void showTabs(int count);
  /// Called with the tab index after a tap on a shown tab has selected it.
  rt::Handler tabHandler;
  /// Called with the list click of either slot list.
  rt::Handler slotHandler;

  /// Both slot lists and the beauty box; a null beauty empties the box.
  void fill(const CardItemVoList& cards, const CardItemVoList& runes, const BeautyItemVoPtr& beauty);
  void fillBeauty(const BeautyItemVoPtr& beauty);

  ulvar::UMenuButton* tab(int index) const;

private:
  void tabTapped(int index);
  static void renderCard(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);
  static void renderRune(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);

  PageWindow<UI> window_;
  int selectedIndex_ = 0;
};

}  // namespace tarvek
