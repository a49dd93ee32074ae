/*
 * Drives the page that edits one deck group, either its cards or its runes, with the same code for
 * both. Opening loads the resources, fetches cards, runes and troops, and then build fills the
 * slots and the carousel of candidates. Taps put an item into a slot or take it out, changing only
 * the view's slot objects; nothing is sent until save, which submits the whole group, refetches
 * the troops, enables the group and goes back. The view's state flag decides between cards and
 * runes throughout, and the sort choices live in shared objects outside the page.
 */
#include "module/configCardGroup/ConfigCardGroupController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/UList.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "layouts/module/publicComponents/SortBtnUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/SortType.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/configCardGroup/ConfigCardGroupConfig.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "util/CardUtils.h"
#include "util/ModelManager.h"
#include "util/RuneUtils.h"

namespace tarvek {

using UI = ConfigCardGroupView::UI;
using Config = ConfigCardGroupConfig;

namespace {

// Argument with a null id list, shared by the three opening fetches and by the troop refetch after
// a save.
const rt::Value kAllIds = rt::Value::object({{"ids", rt::Value::null()}});

rt::Value idList(const std::vector<int32_t>& ids) {
  rt::Value out = rt::Value::array();
  for (int32_t id : ids) out.push(id);
  return out;
}

// A slot counts as occupied only if it is also unlocked; the save lists, the duplicate checks and
// the rune sums rely on this test.
bool filledOpen(const CardItemVo& slot) { return slot.hasContent && !slot.isLocked; }

/// The instance ids of the filled open slots, in slot order.
std::vector<int32_t> filledIds(const CardItemVoList& slots) {
  // A null slot list gives an empty result. The id test keeps out placeholders such as the -1 that
  // takeOut writes.
  std::vector<int32_t> ids;
  if (slots)
    for (const auto& s : *slots)
      if (s && filledOpen(*s) && s->sId > 0) ids.push_back(s->sId);
  return ids;
}

// Returns a reference to the shared instance, so a choice written through it outlasts the window
// and is there when the page is next built.
ItemSortState& sortState(bool cards) {
  if (cards) return CardUtils::instance();
  return RuneUtils::instance();
}

/// The choice list behind a filter button: 2 country or rune type, 3 stars, 4 order.
std::vector<ChooseAlertVoPtr> choicesOf(bool cards, int slot) {
  // These numbers are the same ones that onTap passes to showSort and that sortChosen reads back
  // from sortSlot_; anything but 2 or 3 is treated as the order list.
  switch (slot) {
    case 2: return cards ? CardUtils::getCountrySortItems() : RuneUtils::getTypeSortItems();
    case 3: return CardUtils::getStarSortItems();
    default: return cards ? CardUtils::getNumSortItems() : RuneUtils::getNumSortItems();
  }
}

// An index outside the list or a null item gives an empty label: with three items, 2 is the last
// valid index and 3 or -1 yields "".
std::string textAt(const std::vector<ChooseAlertVoPtr>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)]
             ? items[static_cast<size_t>(index)]->text
             : std::string();
}

}  // namespace

ConfigCardGroupController::ConfigCardGroupController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                     WindowContainer* windows, ResourceContainer* resources,
                                                     ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // Runs for a newly built window, so the handlers are attached to the controls of that window.
  // The view-details image is hidden while the carousel moves and comes back when it stops.
  view_.built = [this](UI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &ConfigCardGroupController::onTap);
    ui.list_card->clickHandler = rt::Handler(this, &ConfigCardGroupController::slotTapped);
    ui.list_rune_icons->clickHandler = rt::Handler(this, &ConfigCardGroupController::slotTapped);
    ui.list_scale->clickHandler = rt::Handler(this, &ConfigCardGroupController::entryTapped);
    ui.list_scale->setMoveStartHandler(rt::Handler([this] { view_.hideCheckInfo(); }));
    ui.list_scale->setMoveEndHandler(rt::Handler([this] { view_.showCheckInfo(); }));
  };
}

// The guide controller may be null, in which case the event is dropped.
void ConfigCardGroupController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

// ---- Opening

void ConfigCardGroupController::showWindow(int index) { open(index, Config::CARD_STATE); }

void ConfigCardGroupController::showRuneWindow(int index) { open(index, Config::RUNE_STATE); }

void ConfigCardGroupController::open(int index, int state) {
  // A negative index keeps the group already selected. The handlers given to the page stack pass
  // -1 for this reason, so coming back shows the same group.
  if (index >= 0) model_.selectedGroupIndex = index;
  view_.state = state;
  // The fetch goes on whatever each reply's errno: the page shows what the stores hold.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::CARD_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::RUNE_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::TROOP_GET_INFO, kAllIds, {}, false)
      .run([this] { build(); });
}

void ConfigCardGroupController::build() {
  controllerContainer->loaderController->hide();
  // A page the stack hid comes back as a fresh window; opened again while it shows, the window stays and
  // only the carousel's drag comes back (everything else is filled anew below).
  const bool shown = view_.window().isShown();
  // The shown flag has to be read before this call, because show() brings the window up and an
  // already open page could then no longer be told from a fresh one.
  UI& ui = view_.window().show();
  if (shown) {
    // Undoes setCardListDisDrag, which may have switched both settings off on this same window.
    ui.list_scale->setEnableMove(true);
    ui.list_scale->setRedundancyMove(true);
  }
  const int32_t group = model_.selectedGroupIndex;
  MainController* main = controllerContainer->mainController;
  const bool cards = view_.isCardState();
  ui.box_cost->setVisible(cards);
  ui.list_card->setVisible(cards);
  ui.box_runes->setVisible(!cards);
  showFilterButtons();
  if (cards) {
    // The slots go in before filterPass runs below, since the filter is given the ids that sit in
    // them.
    view_.showSlots(ModelManager::getCurrentCardList(group));
    guide(GuideEvent::CLICK_SET_HERO_BUTTON);
    view_.window().push(main, "PANEL_NONE", rt::Handler(this, &ConfigCardGroupController::showWindow, {rt::Value(-1)}));
  } else {
    view_.showSlots(ModelManager::getCurrentRuneList(group));
    // In rune state the cards are not in the slots, so their total cost is summed from the stored
    // group here. takeOut compares it with the limit that would remain after a rune is removed.
    int32_t cost = 0;
    const CardItemVoList stored = ModelManager::getCurrentCardList(group);
    for (const auto& card : *stored)
      if (card && card->hasContent) cost += card->cost;
    view_.groupCardCost = cost;
    view_.window().push(main, "PANEL_NONE", rt::Handler(this, &ConfigCardGroupController::showRuneWindow, {rt::Value(-1)}));
  }
  filterPass();
  ui.list_scale->setPageIndex(0);
  view_.showCheckInfo();
  // The limit and the stored rune bonus are refreshed before the cost label is redrawn; takeOut
  // also reads heroCostLimit.
  view_.heroCostLimit = model_.heroMaxCost();
  view_.storedRuneAddCost = ModelManager::getCurrencGroupRuneTotalCost(group);
  view_.updateCostLabel();
}

// Freezes the carousel against dragging, and does nothing if there is no carousel. The freeze
// lasts until build runs again on the open window.
void ConfigCardGroupController::setCardListDisDrag() {
  if (auto* list = view_.carousel()) {
    list->setRedundancyMove(false);
    list->setEnableMove(false);
  }
}

// ---- Filters

void ConfigCardGroupController::filterPass() {
  // Passes the ids now in the slots, including edits not yet saved, so changing a filter does not
  // go back to the stored deck.
  const CardItemVoList list = model_.filteredItems(view_.isCardState(), filledIds(view_.slots()));
  view_.showEntries(list);
  // With no entries there is nothing for the view-details image to open.
  if (list->empty()) view_.hideCheckInfo();
}

void ConfigCardGroupController::showFilterButtons() {
  UI* ui = view_.window().ui();
  if (!ui) return;
  const bool cards = view_.isCardState();
  // Cards and runes keep separate sort states, so the labels and icons must come from the one that
  // matches the current page state.
  ItemSortState& s = sortState(cards);
  auto set = [](module::publicComponents::SortBtnUI* button, const std::string& text, const std::string& skin) {
    button->label_name->setText(text);
    button->image_icon->setUrl(skin);
  };
  set(ui->btn_sort, textAt(choicesOf(cards, 4), s.sortIndex2), s.sortSkin2);
  set(ui->btn_all_contry, textAt(choicesOf(cards, 2), s.countryIndex2), s.countrySkin2);
  set(ui->btn_all_star, textAt(choicesOf(cards, 3), s.starIndex2), s.starSkin2);
}

void ConfigCardGroupController::showSort(int which) {
  // The alert's callback does not say which button opened it, so the slot is remembered here for
  // sortChosen.
  sortSlot_ = which;
  const bool cards = view_.isCardState();
  const char* kind = which == 2 ? (cards ? SortType::COUNTRY : SortType::RUNE_TYPE)
                     : which == 3 ? SortType::STAR
                                  : (cards ? SortType::SORT_CARD : SortType::SORT_RUNE);
  controllerContainer->alertController->showSort(kind, choicesOf(cards, which),
                                                 rt::Handler(this, &ConfigCardGroupController::sortChosen));
}

void ConfigCardGroupController::sortChosen(ChooseAlertVo* item, int index, const std::string& skin) {
  UI* ui = view_.window().ui();
  // The page may have closed while the choice list was up; a choice without content is ignored
  // too, leaving the state and button as they were.
  if (!ui || !item || item->content.empty()) return;
  ItemSortState& s = sortState(view_.isCardState());
  module::publicComponents::SortBtnUI* button = nullptr;
  switch (sortSlot_) {
    case 2:
      s.countrySkin2 = skin;
      s.countryIndex2 = index;
      button = ui->btn_all_contry;
      break;
    case 3:
      s.starSkin2 = skin;
      s.starIndex2 = index;
      button = ui->btn_all_star;
      break;
    default:
      s.sortSkin2 = skin;
      s.sortIndex2 = index;
      button = ui->btn_sort;
      break;
  }
  button->image_icon->setUrl(skin);
  button->label_name->setText(item->text);
  // Maps any slot other than 2 or 3 to 4, matching the default branch above. The state is updated
  // before filterPass rebuilds the carousel.
  s.setSortState2(static_cast<size_t>(sortSlot_ == 2 || sortSlot_ == 3 ? sortSlot_ : 4), item->content);
  filterPass();
}

// ---- Taps

void ConfigCardGroupController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  // One listener on the window serves all the buttons. The target can be a child such as a label
  // or icon, hence the containment tests instead of comparing pointers.
  const rt::EventDispatcher* t = e.target();
  if (isWithin(t, ui->btn_all_contry)) return showSort(2);
  if (isWithin(t, ui->btn_all_star)) return showSort(3);
  if (isWithin(t, ui->btn_sort)) return showSort(4);
  if (isWithin(t, ui->btn_save)) return save();
  if (ui->image_check_info->visible() && isWithin(t, ui->image_check_info)) return checkInfoTapped();
}

void ConfigCardGroupController::entryTapped(ulvar::ListClickEvent* click) {
  auto* list = view_.carousel();
  // A click that comes with a carousel drag must not edit the deck.
  if (!click || !click->currentTarget || !list || list->moved()) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  if (!vo) return;
  // A tap toggles the item: the selected flag, kept in step by putIn and takeOut, tells which way
  // to go.
  if (vo->selected) takeOut(vo->sId);
  else putIn(vo->sId, vo->configId);
}

void ConfigCardGroupController::checkInfoTapped() {
  auto* list = view_.carousel();
  // Ignored while the carousel is in motion, because the page index decides which item is opened.
  if (!list || list->isMoving()) return;
  const int index = list->pageIndex();
  const CardItemVoList& entries = view_.entries();
  if (!entries || index < 0 || static_cast<size_t>(index) >= entries->size()) return;
  const CardItemVoPtr vo = (*entries)[static_cast<size_t>(index)];
  CardInfoController* info = controllerContainer->cardInfoController;
  bool anyFree = false;
  // The option to put an item in is offered only if some slot is both unlocked and empty. With
  // three slots filled and a fourth locked there is none, so the card page opens in CONFIG_DOWN.
  for (const auto& slot : *view_.slots()) anyFree = anyFree || (!slot->isLocked && !slot->hasContent);
  // The callbacks are set before the card page opens. Each go-into handler matches the kind of
  // item being edited.
  info->setDisboardHandler(rt::Handler(this, &ConfigCardGroupController::takeOut));
  if (anyFree) {
    if (view_.isCardState()) info->setGoIntoHandler(rt::Handler(this, &ConfigCardGroupController::goInto));
    else info->setRuneGoIntoHandler(rt::Handler(this, &ConfigCardGroupController::runeGoInto));
  }
  info->showWindow(vo, true, anyFree ? CardInfoState::CONFIG_UP_DOWN : CardInfoState::CONFIG_DOWN);
}

void ConfigCardGroupController::slotTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto slot = click->currentTarget->data.as<CardItemVo>();
  if (!slot || !filledOpen(*slot)) return;
  const bool cards = view_.isCardState();
  // Collects the occupied slots' items in slot order, so the card page gets the whole group as its
  // parent array and not just the tapped item. Each is marked selected because it sits in a slot.
  auto pages = std::make_shared<CardItemVoArray>();
  for (int32_t id : filledIds(view_.slots())) {
    CardItemVoPtr vo = cards ? ModelManager::getCardItemVo(id) : ModelManager::getRuneItemVo(id);
    vo->selected = true;
    pages->push_back(vo);
  }
  slotPages_ = pages;
  slot->setParentArray(pages);
  CardInfoController* info = controllerContainer->cardInfoController;
  info->setDisboardHandler(rt::Handler(this, &ConfigCardGroupController::takeOut));
  info->showWindow(slot, true, CardInfoState::CONFIG_DOWN);
}

// The item may not be among the carousel's entries under the current filter, so its configId then
// comes from ModelManager.
void ConfigCardGroupController::goInto(int32_t sId) {
  const CardItemVoPtr vo = view_.entryOf(sId);
  putIn(sId, vo ? vo->configId : ModelManager::getCardItemVo(sId)->configId);
}

void ConfigCardGroupController::runeGoInto(int32_t sId) { putIn(sId, ModelManager::getRuneItemVo(sId)->configId); }

// ---- Slot edits

void ConfigCardGroupController::putIn(int32_t sId, int32_t configId) {
  // All checks come before the first write, so a refused item leaves the slots untouched.
  const CardItemVoList& slots = view_.slots();
  if (!slots) return;
  for (const auto& s : *slots) {
    if (!s || !filledOpen(*s)) continue;
    // Two rune instances can share a configId, so comparing sId is not enough: with instance 11 of
    // configId 501 in a slot, instance 12 of 501 is refused with an alert. A configId of 0 skips
    // this test, and cards are not held to it.
    if (!view_.isCardState() && configId != 0 && s->configId == configId) {
      controllerContainer->alertController->showAlert(std::string(Config::RUNE_REPEAT));
      return;
    }
    // The same item in two slots would go out in the save twice.
    if (s->sId == sId) {
      rt::trace("config card group: item " + std::to_string(sId) + " already sits in a slot");
      return;
    }
  }
  // Takes the first unlocked empty slot in order; if all are taken, the tap has no effect.
  CardItemVoPtr slot;
  for (const auto& s : *slots)
    if (s && !s->isLocked && !s->hasContent) {
      slot = s;
      break;
    }
  if (!slot) return;
  const CardItemVoPtr entry = view_.entryOf(sId);
  // The slot is filled from the carousel entry, so an item that is not listed there cannot be put
  // in.
  if (!entry) return;
  slot->modelId = entry->modelId;
  slot->setIcon(entry->icon());
  slot->sId = entry->sId;
  slot->configId = entry->configId;
  slot->stars = entry->stars;
  slot->setName(entry->name());
  slot->cost = entry->cost;
  // Only runes bring extra cost allowance; a card's slot holds 0.
  slot->addCost = view_.isCardState() ? 0 : entry->addCost;
  slot->isCard = entry->isCard;
  slot->hasContent = true;
  slot->selected = true;
  entry->backFrame = slot->backFrame;
  view_.drawSlot(slot);
  view_.updateCostLabel();
  // The slot and its carousel entry are separate objects, so the entry needs its own mark before
  // the selection is redrawn. Without it the next tap would try to put the item in again instead
  // of taking it out.
  entry->selected = true;
  view_.syncSelection();
  if (UI* ui = view_.window().ui()) {
    // Sent through the window itself, unlike the other guide events here, which go to the guide
    // controller.
    GuideEvent event(GuideEvent::CLICK_HERO);
    ui->dispatchEvent(event);
  }
}

void ConfigCardGroupController::takeOut(int32_t sId) {
  const CardItemVoList& slots = view_.slots();
  if (!slots) return;
  CardItemVoPtr slot;
  // Matches on content as well as id, so an emptied slot is not found again; an id in no slot is
  // ignored.
  for (const auto& s : *slots)
    if (s && s->hasContent && s->sId == sId) {
      slot = s;
      break;
    }
  if (!slot) return;
  // Removing a rune lowers the cost limit, which the stored cards must still fit. With a hero
  // limit of 50, runes adding 10 and 5 and cards costing 58, taking out the 10 leaves 50 + 15 - 10
  // = 55 and is refused, while taking out the 5 leaves 60 and is allowed. Runes that add nothing
  // skip the check.
  if (!view_.isCardState() && slot->addCost > 0) {
    int32_t runeAdd = 0;
    for (const auto& s : *slots)
      if (s && filledOpen(*s)) runeAdd += s->addCost;
    if (view_.groupCardCost > view_.heroCostLimit + runeAdd - slot->addCost) {
      controllerContainer->alertController->showAlert(std::string(Config::RUNE_COST));
      return;
    }
  }
  // Clears what putIn wrote so the slot counts as free again; the id becomes -1, which filledIds
  // would not accept.
  slot->sId = -1;
  slot->hasContent = false;
  slot->selected = false;
  slot->configId = 0;
  slot->modelId = 0;
  slot->setIcon("");
  slot->stars = 0;
  slot->cost = 0;
  slot->addCost = 0;
  view_.drawSlot(slot);
  view_.updateCostLabel();
  // The entry can be missing because of the current filter; the slot is emptied all the same.
  if (const CardItemVoPtr entry = view_.entryOf(sId)) {
    entry->selected = false;
    view_.syncSelection();
  }
}

// ---- Saving

void ConfigCardGroupController::save() {
  AlertController* alert = controllerContainer->alertController;
  // A cost equal to the limit passes: 60 of 60 is saved, 61 of 60 is refused before anything is
  // sent.
  if (view_.slotCost() > view_.costLimit()) return alert->showWindow(Config::COST_TOO_HIGH);
  const int32_t group = model_.selectedGroupIndex;
  rt::Value args;
  if (view_.isCardState()) {
    // The request carries the whole group, so the half being edited comes from the slots and the
    // other half, with the beauty id, from the stored group.
    const std::vector<int32_t> cards = filledIds(view_.slots());
    if (cards.empty()) return alert->showWindow(Config::NO_CARD);
    args = rt::Value::object({{"index", group},
                              {"cards", idList(cards)},
                              {"runes", idList(ModelManager::getCurrentRuneIdList(group))},
                              {"beautyId", ModelManager::getCurrentBeautyId(group)}});
  } else {
    // The rune page cannot change the cards, so the check for an empty deck looks at the stored
    // group.
    if (ModelManager::isGroupEmpty(group)) return alert->showWindow(Config::NO_CARD);
    args = rt::Value::object({{"index", group},
                              {"cards", idList(ModelManager::getCurrentCardIdList(group))},
                              {"runes", idList(filledIds(view_.slots()))},
                              {"beautyId", ModelManager::getCurrentBeautyId(group)}});
  }
  // A refused 403 or 402 ends the chain with the page and its edits kept.
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(GameCommand::TROOP_GROUP_SET, args)
      .then(GameCommand::TROOP_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::TROOP_GROUP_ENABLE, rt::Value::object({{"index", group}}))
      .run([this] { saved(); });
}

// Last step of the save chain. The guide hears of the save before the page goes back, and from
// hero level 3 on the "returnLevel" guide is started as well; at level 2 only the event is sent.
void ConfigCardGroupController::saved() {
  guide(GuideEvent::SAVE_HERO_END);
  if (ModelManager::getHeroLevel() >= 3)
    if (auto* g = controllerContainer->guideContriller) g->startGuide("returnLevel");
  controllerContainer->mainController->goBack();
}

}  // namespace tarvek
