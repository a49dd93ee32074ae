/*
 * Runs a picker over cards or runes and hands the chosen ids to the caller's handler. showWindow
 * stores the request and loads the data, opened resets the window, redraw lists the items through
 * the sort and filter pipeline, and confirm delivers the ids and closes. A choice lives in two
 * places: as a mark on a list record and in chosen_, which carries it across redraws; chosenIds
 * merges the two. Filter and sort settings sit in the shared card or rune utility, so they outlast
 * a showing.
 */
#include "module/cardChoose/CardChooseController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardChooseUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/SortBtnUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/SortType.h"
#include "module/cardChoose/CardChooseConfig.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

namespace tarvek {

using UI = CardChooseView::UI;
using Config = CardChooseConfig;

namespace {

const rt::Value kAllIds = rt::Value::object({{"ids", rt::Value::null()}});

bool contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Returned by reference, since writes must reach the shared instance whose pipeline redraw runs.
ItemSortState& sortState(bool runes) {
  if (runes) return RuneUtils::instance();
  return CardUtils::instance();
}

// Slots 2, 3 and 4 mean the same here as in showSort and sortChosen. Stars have one list for cards
// and runes, and any other slot gives the sort orders.
std::vector<ChooseAlertVoPtr> choicesOf(bool runes, int slot) {
  switch (slot) {
    case 2: return runes ? RuneUtils::getTypeSortItems() : CardUtils::getCountrySortItems();
    case 3: return CardUtils::getStarSortItems();
    default: return runes ? RuneUtils::getNumSortItems() : CardUtils::getNumSortItems();
  }
}

// An index outside the list or a null entry gives an empty label, so a stored index can be passed
// in unchecked.
std::string textAt(const std::vector<ChooseAlertVoPtr>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)]
             ? items[static_cast<size_t>(index)]->text
             : std::string();
}

CardItemVoPtr voOf(const ulvar::LItemVoPtr& record) { return record ? record->data.as<CardItemVo>() : nullptr; }

}  // namespace

CardChooseController::CardChooseController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                           ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The widgets exist only once the window is built, so the wiring waits for the view's hook.
  view_.built = [this](UI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &CardChooseController::onTap);
    ui.list_cards->selectionChangedHandler = rt::Handler(this, &CardChooseController::selectionChanged);
    ui.list_cards->clickHandler = rt::Handler(this, &CardChooseController::itemTapped);
  };
}

void CardChooseController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

// ---- Opening

void CardChooseController::showWindow(const std::string& kind, const rt::Handler& handler,
                                      const ModelManager::CardFilter& filter, const std::vector<int32_t>& preselected) {
  // opened runs after the replies and takes no arguments, so the request has to be in these
  // members before loading starts.
  kind_ = kind;
  handler_ = handler;
  filter_ = filter;
  chosen_.clear();
  // Repeated ids are dropped and the order is kept: 7, 7, 9 becomes 7, 9. A repeat would otherwise
  // be counted and handed over twice.
  for (int32_t id : preselected)
    if (!contains(chosen_, id)) chosen_.push_back(id);
  // Whatever each reply's errno, the picker shows what the stores hold.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::CARD_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::RUNE_GET_INFO, kAllIds, {}, false)
      .run([this] { opened(); });
}

void CardChooseController::opened() {
  controllerContainer->loaderController->hide();
  UI& ui = view_.window();
  // Emptied before the first redraw, because chosenIds also collects marks from the list and would
  // add those of an earlier showing to the new preselection.
  ui.list_cards->setArray(rt::Value::array());
  ui.check_selectAll->setSelected(false);
  ui.check_unstrength->setSelected(false);
  ui.checkbox_show_configed_cards->setSelected(true);
  if (auto* g = controllerContainer->guideContriller) g->endGuide();
  guide(GuideEvent::SELECT_STRENGTH_CARD);
  ItemSortState& s = sortState(runes());
  // Slots 0 and 1 belong to the check boxes. applyCheckBoxes writes only the one for the current
  // mode, so both are reset here to keep the other mode's value from staying in the shared state.
  s.setSortState(0, "0");
  s.setSortState(1, "0");
  // Slots 2 to 4 are not reset, so the buttons are labelled from the choices last stored there.
  showFilterButtons();
  // The placed ids and items_ must be ready before applyCheckBoxes at the end, whose redraw runs
  // the pipeline.
  s.setConfigedDic(model_.placedIds(runes()));
  items_ = model_.items(runes(), filter_);
  const bool several = multy();
  ui.box_choose_current->setVisible(several);
  ui.box_show_unstrength->setVisible(several);
  ui.label_choose->setVisible(several);
  ui.box_show_configed_cards->setVisible(!several);
  ui.list_cards->setSelectType(several ? ulvar::UList::MULTY : ulvar::UList::SINGLE);
  controllerContainer->mainController->popUp(view_.page().window());
  applyCheckBoxes();
}

void CardChooseController::setCardListDisDrag() {
  auto* list = view_.window().list_cards;
  list->setRedundancyMove(false);
  list->setEnableMove(false);
}

void CardChooseController::showFilterButtons() {
  UI* ui = view_.page().ui();
  if (!ui) return;
  const bool r = runes();
  ItemSortState& s = sortState(r);
  auto set = [](module::publicComponents::SortBtnUI* button, const std::string& text, const std::string& skin) {
    button->label_name->setText(text);
    button->image_icon->setUrl(skin);
  };
  set(ui->btn_sort, textAt(choicesOf(r, 4), s.sortIndex), s.sortSkin);
  set(ui->btn_all_contry, textAt(choicesOf(r, 2), s.countryIndex), s.countrySkin);
  set(ui->btn_all_star, textAt(choicesOf(r, 3), s.starIndex), s.starSkin);
}

// ---- The chosen ids and the list

std::vector<int32_t> CardChooseController::chosenIds() const {
  const auto* list = view_.list();
  // Static, so that the reference below stays valid when there is no list.
  static const std::vector<ulvar::LItemVoPtr> none;
  const auto& records = list ? list->simulateArray() : none;
  if (!multy()) {
    // A single kind hands over one id: the first marked item in list order. Kept ids start marked when
    // listed and the first draw drops the others, so several ids without a mark never reach a confirm.
    for (const auto& r : records)
      if (auto vo = voOf(r); vo && r->selected) return {vo->sId};
    return chosen_;
  }
  // New marks come first in list order, then the kept ids. With 4, 7 and 9 marked and 7, 2 in
  // chosen_, the result is 4, 9, 7, 2: 7 appears once, and 2 stays although no record marks it.
  // The test against out covers an item that is listed twice.
  std::vector<int32_t> out;
  for (const auto& r : records)
    if (auto vo = voOf(r); vo && r->selected && !contains(chosen_, vo->sId) && !contains(out, vo->sId))
      out.push_back(vo->sId);
  out.insert(out.end(), chosen_.begin(), chosen_.end());
  return out;
}

void CardChooseController::showCount() { view_.showCount(chosenIds().size()); }

void CardChooseController::applyCheckBoxes() {
  UI* ui = view_.page().ui();
  if (!ui) return;
  ItemSortState& s = sortState(runes());
  if (multy()) s.setSortState(1, ui->check_unstrength->selected() ? "1" : "0");
  else s.setSortState(0, ui->checkbox_show_configed_cards->selected() ? "1" : "0");
  // Passing true gives up the choices that the new check box setting hides.
  redraw(true);
}

void CardChooseController::redraw(bool dropHidden) {
  // The marks sit on the records showItems is about to replace, so they are gathered into chosen_
  // first and handed back for marking.
  chosen_ = chosenIds();
  // A copy in owned order each time: the pipeline may sort its input in place, and items the order ranks
  // equal keep the owned list's order, not the one shown last.
  auto owned = std::make_shared<CardItemVoArray>(items_ ? *items_ : CardItemVoArray());
  CardItemVoList shown = runes() ? RuneUtils::instance().getItemsBySortAndSelect(owned)
                                 : CardUtils::instance().getItemsBySortAndSelect(owned);
  if (!shown) shown = std::make_shared<CardItemVoArray>();
  view_.showItems(shown, chosen_);
  // The check boxes drop choices no longer shown: with 3, 5, 8 chosen and 5, 8, 9 shown, 5 and 8
  // remain. The filter and sort buttons pass false, so there a hidden item stays chosen and is
  // still handed over on confirm.
  if (dropHidden) {
    std::vector<int32_t> kept;
    for (int32_t id : chosen_)
      if (std::any_of(shown->begin(), shown->end(), [id](const CardItemVoPtr& vo) { return vo->sId == id; }))
        kept.push_back(id);
    chosen_ = std::move(kept);
  }
  showCount();
}

void CardChooseController::selectionChanged(ulvar::UItemRenderer* item, rt::Value value) {
  if (UI* ui = view_.page().ui()) {
    GuideEvent event(GuideEvent::SELECT_HERO);
    ui->dispatchEvent(event);
  }
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return showCount();
  // A new mark in a multiple choice needs no write, since chosenIds finds it on the record. A
  // removed mark must leave chosen_ as well, or the merge would bring the id back. A single choice
  // replaces the whole list.
  if (!multy()) {
    if (item->selected()) chosen_ = {vo->sId};
  } else if (!item->selected()) {
    chosen_.erase(std::remove(chosen_.begin(), chosen_.end(), vo->sId), chosen_.end());
  }
  showCount();
}

void CardChooseController::selectAll() {
  UI* ui = view_.page().ui();
  if (!ui) return;
  CardChooseModel::selectAll(ui->list_cards->simulateArray(), ui->check_selectAll->selected(), chosen_);
  // The model was given the records and not the widget, so the view is brought in line here before
  // the count is shown.
  view_.syncSelection();
  showCount();
  guide(GuideEvent::SELECT_ALL_CARDS);
}

// ---- Filter and sort buttons

void CardChooseController::showSort(int slot) {
  // Remembered because the alert reports only the item, its index and its skin, and sortChosen
  // must know which button they belong to.
  sortSlot_ = slot;
  const bool r = runes();
  const char* kind = slot == 2 ? (r ? SortType::RUNE_TYPE : SortType::COUNTRY)
                     : slot == 3 ? SortType::STAR
                                 : (r ? SortType::SORT_RUNE : SortType::SORT_CARD);
  controllerContainer->alertController->showSort(kind, choicesOf(r, slot),
                                                 rt::Handler(this, &CardChooseController::sortChosen));
}

void CardChooseController::sortChosen(ChooseAlertVo* item, int index, const std::string& skin) {
  UI* ui = view_.page().ui();
  // A choice without content changes neither the button, the shared state nor the list.
  if (!ui || !item || item->content.empty()) return;
  ItemSortState& s = sortState(runes());
  module::publicComponents::SortBtnUI* button = nullptr;
  // Skin and index go into the shared state as well as onto the button, because showFilterButtons
  // restores the button from them at the next opening.
  switch (sortSlot_) {
    case 2:
      s.countrySkin = skin;
      s.countryIndex = index;
      button = ui->btn_all_contry;
      break;
    case 3:
      s.starSkin = skin;
      s.starIndex = index;
      button = ui->btn_all_star;
      break;
    default:
      s.sortSkin = skin;
      s.sortIndex = index;
      button = ui->btn_sort;
      break;
  }
  button->image_icon->setUrl(skin);
  button->label_name->setText(item->text);
  // Any slot but 2 and 3 is stored as 4, matching the default case above. The pipeline's state
  // takes the item's content, while its text is only for the label.
  s.setSortState(static_cast<size_t>(sortSlot_ == 2 || sortSlot_ == 3 ? sortSlot_ : 4), item->content);
  redraw(false);
}

// ---- Taps

void CardChooseController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.page().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  // One listener serves the whole window, and the tapped control is found by testing the event's
  // target against each in turn.
  if (isWithin(t, ui->btn_confirm)) return confirm();
  if (isWithin(t, ui->check_selectAll)) return selectAll();
  if (isWithin(t, ui->check_unstrength)) {
    applyCheckBoxes();
    // The list that select-all was applied to has changed, so its tick is taken off. Choices still
    // shown are kept, as setting the box here does not run selectAll.
    ui->check_selectAll->setSelected(false);
    return;
  }
  if (isWithin(t, ui->checkbox_show_configed_cards)) return applyCheckBoxes();
  if (isWithin(t, ui->btn_all_contry)) return showSort(2);
  if (isWithin(t, ui->btn_all_star)) return showSort(3);
  if (isWithin(t, ui->btn_sort)) return showSort(4);
}

void CardChooseController::itemTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget || !click->target) return;
  auto* item = dynamic_cast<module::publicComponents::CardItemRendererUI*>(click->currentTarget.get());
  // Only a tap on a visible info icon opens the card's details; a tap elsewhere on the item ends
  // here.
  if (!item || !item->image_check_info->visible() || !isWithin(click->target.get(), item->image_check_info)) return;
  if (auto vo = item->data.as<CardItemVo>())
    controllerContainer->cardInfoController->showWindow(vo, false, CardInfoState::NO_BUTTONS);
}

void CardChooseController::confirm() {
  if (auto* g = controllerContainer->guideContriller) g->endGuide();
  guide(GuideEvent::ADD_MATEIRAL_CARD);
  // Collected before chosen_ is cleared below and while the list still holds its marks. With
  // nothing chosen the array is empty, and the handler is still called with it.
  rt::Value ids = rt::Value::array();
  for (int32_t id : chosenIds()) ids.push(id);
  // Once: the window goes below, so a second confirm cannot reach the caller again.
  const rt::Handler handler = std::move(handler_);
  handler_ = {};
  // The caller runs while the picker is still up; its state and window are cleared only
  // afterwards.
  if (handler) handler.executeWith({ids});
  items_.reset();
  chosen_.clear();
  // Taken off the pop-up layer before hide, while the page still has its window to pass.
  if (const auto& window = view_.page().window()) controllerContainer->mainController->removePopUp(window);
  view_.page().hide();
  controllerContainer->loaderController->dispose(kResourceType);
  // A filter or sort choice may still be open above the picker and has to close with it.
  controllerContainer->alertController->closeChooseAlert();
}

}  // namespace tarvek
