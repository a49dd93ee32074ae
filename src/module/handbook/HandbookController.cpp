/*
 * Runs the handbook from request to tap. open() asks for the owned set of the page kind, then
 * loads the packages, after which build() shows the page, its tabs and the first list. Taps come
 * back here: a tab tap flips the view's selection and refills the list through the model, an entry
 * tap hands the entry to the card info window. kind_ carries the page kind across the asynchronous
 * steps.
 */
#include "module/handbook/HandbookController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/util/Screen.h"

namespace tarvek {

using UI = HandbookView::UI;

namespace {

const rt::Value kAllIds = rt::Value::object({{"ids", rt::Value::null()}});

/// The country or rune type behind each tab position.
constexpr int32_t kCountries[] = {1, 2, 4, 8};
// Indexed by the positions from selectedTabs(): with tabs 0 and 2 on, the rune page asks for types
// 4 and 1, the card page for countries 1 and 4.
constexpr int32_t kRuneTypes[] = {4, 2, 1, 8};

}  // namespace

HandbookController::HandbookController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                       ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.built = [this](UI& ui) {
    ui.list_title->clickHandler = rt::Handler(this, &HandbookController::tabTapped);
    ui.list_cards->clickHandler = rt::Handler(this, &HandbookController::entryTapped);
  };
}

void HandbookController::showWindow() { open(HandbookType::CARD); }

void HandbookController::showRuneWindow() { open(HandbookType::RUNE); }

void HandbookController::open(const char* kind) {
  kind_ = kind;
  const int code = kind_ == HandbookType::RUNE ? GameCommand::RUNE_ALREADY_OWN_SET : GameCommand::CARD_ALREADY_OWN_SET;
  LoaderController* loader = controllerContainer->loaderController;
  // A failed reply leaves the set as it was, and the page opens from it; the packages load after the reply.
  RequestChain(command, loader, alive_)
      .then(code, kAllIds, {}, false)
      .run([this, loader] { RequestChain(command, loader, alive_).load(kResourceType).run([this] { build(); }); });
}

void HandbookController::build() {
  controllerContainer->loaderController->hide();
  // Set before showTabs(), which picks its pictures by it, and before showList(), which picks the
  // table and the query by it.
  view_.runes = kind_ == HandbookType::RUNE;
  view_.page().show();
  view_.showTabs();
  // The handler goes through open() again, so running it repeats the request and builds the page
  // anew.
  view_.page().push(controllerContainer->mainController, "PANEL",
                    view_.runes ? rt::Handler(this, &HandbookController::showRuneWindow)
                                : rt::Handler(this, &HandbookController::showWindow));
  showList();
}

void HandbookController::showList() {
  std::vector<int32_t> chosen;
  for (size_t tab : view_.selectedTabs()) chosen.push_back(view_.runes ? kRuneTypes[tab] : kCountries[tab]);
  // No tab selected, no entry (the model reads an empty choice as none).
  CardItemVoList entries = chosen.empty() ? std::make_shared<CardItemVoArray>()
                           : view_.runes  ? model_.getRuneList(chosen)
                                          : model_.getCardList(chosen);
  view_.showEntries(entries);
}

void HandbookController::tabTapped(ulvar::ListClickEvent* click) {
  UI* ui = view_.page().ui();
  if (!ui || !click || !click->currentTarget) return;
  const auto& tabs = ui->list_title->items();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] == click->currentTarget) {
      view_.toggleTab(i);
      return showList();
    }
}

void HandbookController::entryTapped(ulvar::ListClickEvent* click) {
  UI* ui = view_.page().ui();
  // A release that ends a scroll of the list is not a tap on the entry under it.
  if (!ui || !click || !click->currentTarget || ui->list_cards->moved()) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  if (!vo || vo->isLocked) return;
  controllerContainer->cardInfoController->showWindow(vo, true, CardInfoState::NO_BUTTONS);
}

}  // namespace tarvek
