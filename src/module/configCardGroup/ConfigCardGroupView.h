#pragma once
// The deck editor's window: the slots of the edited group (its working copy), the carousel of owned items,
// the filter buttons, the cost label and the view-details image. Built at every opening, dropped on hide.
#include <cstdint>
#include <functional>
#include <string>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"

namespace ulvar {
class UList;
class URepeatScaleScrollList;
}  // namespace ulvar

namespace tarvek {

namespace module::configCardGroup {
class ConfigCardGroupUI;
}
namespace module::publicComponents {
class CardItemRendererUI;
class HeadItemRendererUI;
}  // namespace module::publicComponents

class ConfigCardGroupView {
public:
  using UI = module::configCardGroup::ConfigCardGroupUI;

  ConfigCardGroupView();
  ~ConfigCardGroupView();

  PageWindow<UI>& window() { return window_; }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;

  /// 1 the card state, 2 the rune state.
  int state = 1;
  int32_t heroCostLimit = 0;
  int32_t storedRuneAddCost = 0;
  int32_t groupCardCost = 0;
  bool isCardState() const { return state == 1; }

  /// The slots of the state: shown in its slot list.
  void showSlots(const CardItemVoList& slots);
  const CardItemVoList& slots() const { return slots_; }
  ulvar::UList* slotList() const;
  /// Draws one slot again from its view object.
  void drawSlot(const CardItemVoPtr& slot);

  /// The carousel's entries, shown from the first; selection marks follow each entry's selected.
  void showEntries(const CardItemVoList& entries);
  const CardItemVoList& entries() const { return entries_; }
  CardItemVoPtr entryOf(int32_t sId) const;
  /// Copies each entry's selected into its carousel record and redraws.
  void syncSelection();
  ulvar::URepeatScaleScrollList* carousel() const;

  /// The summed cost (cards) or added cost (runes) of the filled open slots.
  int32_t slotCost() const;
  int32_t costLimit() const { return heroCostLimit + storedRuneAddCost; }
  /// The cost label's markup: the slot cost (red above the limit) over the limit with its green rune bonus.
  std::string costText() const;
  void updateCostLabel();

  void showCheckInfo();
  void hideCheckInfo();

  static void renderSlot(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);
  static void renderEntry(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);
  static void selectEntry(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);
  static void initEntry(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);

private:
  PageWindow<UI> window_;
  CardItemVoList slots_;
  CardItemVoList entries_;
};

}  // namespace tarvek
