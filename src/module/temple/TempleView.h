#pragma once
// The temple's windows: the page, the pick-up result, the chip exchange and the chip shop. Each is built
// on first use and dropped when its page hides or it closes.
#include <cstdint>
#include <map>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/temple/ChipItemVo.h"
#include "module/temple/TempleExchangeItemVo.h"
#include "module/temple/TempleItemVo.h"
#include "module/temple/TempleOneButtonItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace tarvek {

namespace module::publicComponents {
class HeadItemRendererUI;
}

namespace module::temple {
class TempleUI;
class TempleItemRendererUI;
class TempleOneButtonUI;
class TempleChangeChipsUI;
class TempleChangeChipsItemRendererUI;
class ChipShopUI;
}  // namespace module::temple

class TempleView {
public:
  TempleView();
  ~TempleView();

  PageWindow<module::temple::TempleUI>& window() { return window_; }
  PageWindow<module::temple::TempleOneButtonUI>& oneButtonWindow() { return oneButtonWindow_; }
  PageWindow<module::temple::TempleChangeChipsUI>& changeChipsWindow() { return changeChipsWindow_; }
  PageWindow<module::temple::ChipShopUI>& chipShop() { return chipShop_; }

  void setItems(const std::vector<TempleItemVoPtr>& items);
  void setRewards(const CardItemVoArray& slots);
  /// The pick-up result as lines of at most three rune groups between the headers and the gold line.
  void setOneButtonData(const std::vector<TempleOneButtonItemVo>& entries);
  /// The chip counts by star count, on the exchange page or on the temple page.
  void setChangeChipsTitle(const std::map<int32_t, int32_t>& counts, bool exchangePage);
  void setExchangeList(const std::vector<TempleExchangeItemVoPtr>& rows);
  /// The three boxes from the shop's entries, in order; a box without an entry shows no price.
  void setChipShop(const std::vector<ChipItemVo>& boxes);

  void clearWindow() { window_.hide(); }
  void clearOneButtonWindow() { oneButtonWindow_.hide(); }
  void clearChangeChipsWindow() { changeChipsWindow_.hide(); }
  void clearChipShop() { chipShop_.hide(); }

  static void drawItem(module::temple::TempleItemRendererUI* item, const rt::Value& value);
  static void drawSlot(module::publicComponents::HeadItemRendererUI* cell, const rt::Value& value);
  static void drawExchangeRow(module::temple::TempleChangeChipsItemRendererUI* row, const rt::Value& value);
  /// Every exchange row shows its selected or its plain back.
  void showSelection();

private:
  PageWindow<module::temple::TempleUI> window_;
  PageWindow<module::temple::TempleOneButtonUI> oneButtonWindow_;
  PageWindow<module::temple::TempleChangeChipsUI> changeChipsWindow_;
  PageWindow<module::temple::ChipShopUI> chipShop_;
};

}  // namespace tarvek
