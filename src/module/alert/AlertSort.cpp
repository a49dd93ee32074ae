// The sort and filter pop-ups of the card and rune lists: one image button per choice.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/alert/SortType.h"
#include "runtime/display/MouseEvent.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

namespace tarvek {

namespace {

/// A pop-up of one kind: its window, its buttons with the pick-list position each reports, and the list.
struct SortPopup {
  // Shared with the slot, so the window outlives a handler that runs during a tap.
  std::shared_ptr<ulvar::Component> window;
  // Raw pointers into the window, valid only as long as it lives.
  std::vector<std::pair<ulvar::UMenuButton*, int>> buttons;
  std::vector<ChooseAlertVoPtr> (*pickList)() = nullptr;
};

// Looking up a kind also builds its window if the slot is empty. Positions start at 1, the all or
// default button; no button reports 0.
SortPopup popupOf(AlertView& v, const std::string& type) {
  if (type == SortType::COUNTRY) {
    auto& w = v.sortCountry();
    return {v.sortCountry.ptr(), {{w.btn_all, 1}, {w.btn_wei, 2}, {w.btn_shu, 3}, {w.btn_wu, 4}, {w.btn_qun, 5}},
            &CardUtils::getCountrySortItems};
  }
  if (type == SortType::RUNE_TYPE) {
    auto& w = v.sortProperty();
    return {v.sortProperty.ptr(), {{w.btn_all, 1}, {w.btn_feng, 2}, {w.btn_lin, 3}, {w.btn_huo, 4}, {w.btn_shan, 5}},
            &RuneUtils::getTypeSortItems};
  }
  if (type == SortType::STAR) {
    auto& w = v.sortStar();
    return {v.sortStar.ptr(),
            {{w.btn_all, 1}, {w.btn_1, 2}, {w.btn_2, 3}, {w.btn_3, 4}, {w.btn_4, 5}, {w.btn_5, 6}},
            &CardUtils::getStarSortItems};
  }
  if (type == SortType::SORT_CARD) {
    auto& w = v.sortSort();
    return {v.sortSort.ptr(),
            {{w.btn_default, 1}, {w.btn_attack_up, 2}, {w.btn_attack_down, 3}, {w.btn_action_up, 4},
             {w.btn_action_down, 5}, {w.btn_cost_up, 6}, {w.btn_cost_down, 7}, {w.btn_level_up, 8},
             {w.btn_level_down, 9}},
            &CardUtils::getNumSortItems};
  }
  if (type == SortType::SORT_RUNE) {
    auto& w = v.sortRuneSort();
    return {v.sortRuneSort.ptr(), {{w.btn_default, 1}, {w.btn_level_up, 2}, {w.btn_level_down, 3}},
            &RuneUtils::getNumSortItems};
  }
  // An unknown kind has a null window and a null pick-list function, so callers must pass only the
  // five kinds isSortType accepts.
  return {};
}

bool isSortType(const std::string& type) {
  for (const char* t : {SortType::COUNTRY, SortType::RUNE_TYPE, SortType::STAR, SortType::SORT_CARD, SortType::SORT_RUNE})
    if (type == t) return true;
  return false;
}

}  // namespace

// Must run before any of these slots is first used: the hook fires at build time and is not
// applied to a window that already exists. One listener per window covers all its buttons and the
// space beside them.
void AlertController::armSortPopups() {
  auto arm = [this](auto& slot, const char* type) {
    slot.onBuilt([this, type](auto& w) {
      w.addEventListener(rt::MouseEvent::CLICK, [this, type](rt::Event& e) { sortTapped(type, e); });
    });
  };
  arm(view_->sortCountry, SortType::COUNTRY);
  arm(view_->sortProperty, SortType::RUNE_TYPE);
  arm(view_->sortStar, SortType::STAR);
  arm(view_->sortSort, SortType::SORT_CARD);
  arm(view_->sortRuneSort, SortType::SORT_RUNE);
}

// The list passed in is not used; sortTapped takes its entries from the pick-list function of the
// kind.
void AlertController::showSort(const std::string& type, const std::vector<ChooseAlertVoPtr>&,
                               const rt::Handler& selectedHandler) {
  // The choice dialog uses this same field, so whichever was opened last owns the handler.
  chooseHandler_ = selectedHandler;
  if (!isSortType(type) || !hasWindow()) return;
  SortPopup popup = popupOf(*view_, type);
  addOnAlertLayer(popup.window);
}

void AlertController::sortTapped(const std::string& type, rt::Event& e) {
  SortPopup popup = popupOf(*view_, type);
  for (const auto& [button, position] : popup.buttons) {
    // The tap may land on a child of the button, so the test is for lying within it, not for being
    // equal to it.
    if (!AlertView::within(e.target(), button)) continue;
    // The all or default choice shows no icon on the screen's sort button.
    const std::string skin = position == 1 ? "" : button->skinDefault();
    // Fetched at each tap and indexed by position: the third country button reports 3 and hands
    // over entries[3] with its default skin. A position past the end gives an empty value instead
    // of reading outside the list.
    auto entries = popup.pickList();
    rt::Value entry = size_t(position) < entries.size() ? rt::Value(entries[size_t(position)]) : rt::Value();
    chooseHandler_.executeWith({entry, position, skin});
    break;
  }
  // Whatever was tapped: beside the buttons it closes without a choice.
  popup.window->removeFromContainer();
}

}  // namespace tarvek
