#pragma once
// The handbook's page: the tabs of the page kind, several selected at once, and the entries four to a row.
// Built at every opening, dropped when the page stack hides it.
#include <cstdint>
#include <functional>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::handbook {
class HandbookUI;
class HandBookTitleItemRendererUI;
}  // namespace module::handbook
namespace module::publicComponents {
class HeadItemRendererUI;
}

class HandbookView {
public:
  using UI = module::handbook::HandbookUI;

  HandbookView();
  ~HandbookView();

  PageWindow<UI>& page() { return page_; }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;

  /// True on the rune page.
  bool runes = false;
  /// The tabs of the page kind, every one selected.
  void showTabs();
  /// Toggles the tab at that position.
  void toggleTab(size_t position);
  /// The positions (0-3) of the selected tabs, in tab order.
  std::vector<size_t> selectedTabs() const;
  /// Shows the entries scrolled to the top.
  void showEntries(const CardItemVoList& entries);

  static void renderTab(module::handbook::HandBookTitleItemRendererUI* item, const rt::Value& value);
  void renderEntry(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);
  static void initEntry(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);

private:
  void drawTabs();

  PageWindow<UI> page_;
  std::vector<bool> tabOn_;
};

}  // namespace tarvek
