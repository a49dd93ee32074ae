#pragma once
// The sell page: a card row and a rune row of head cells filled through the picker, and the total. The window
// is built on first use and dropped by the page's hide.
#include <cstdint>
#include <functional>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace ulvar {
struct ListClickEvent;
class URepeatTouchScrollList;
}  // namespace ulvar
namespace tarvek {

namespace module::sell {
class SellUI;
}
namespace module::publicComponents {
class HeadItemRendererUI;
}

class SellView {
public:
  using UI = module::sell::SellUI;

  SellView();
  ~SellView();

  PageWindow<UI>& window() { return window_; }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;

  CardItemVoArray cards;
  CardItemVoArray runes;
  /// Runs after a row changed (filled or a cell removed): the controller rewrites the total.
  rt::Handler priceUpdateHandler;

  /// Redraws a row from its list, back on its first page.
  void showRow(bool runeRow);
  void setTotal(int32_t total);
  /// The instance ids of a row's entries in row order, skipping empty entries.
  std::vector<int32_t> getCardSelectionIds() const { return idsOf(cards); }
  std::vector<int32_t> getRuneSelectionIds() const { return idsOf(runes); }

private:
  static std::vector<int32_t> idsOf(const CardItemVoArray& row);
  ulvar::URepeatTouchScrollList* list(bool runeRow) const;
  void cellTapped(bool runeRow, ulvar::ListClickEvent* click);
  void renderCell(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);

  PageWindow<UI> window_;
};

}  // namespace tarvek
