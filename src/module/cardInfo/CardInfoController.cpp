/*
 * Opens, switches and closes the detail display and turns its taps into calls to other modules.
 * Opening stores the request in members and loads the resources; the display step then takes down
 * what showed, builds the card or rune window, sets the buttons of the state and fills the pages.
 * A page goes onto the main controller's stack and a pop-up into a holder. Both end in the same
 * close routine, reached directly by a pop-up and through the stack's hide by a page. While an
 * upgrade screen is open, a flag keeps the page's item alive so that the page can be shown again.
 */
#include "module/cardInfo/CardInfoController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/evolution/EvolutionController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/learnFight/LearnFightController.h"
#include "module/strength/StrengthController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

bool isKnownState(const std::string& s) {
  using namespace CardInfoState;
  // Compared as text, because callers pass plain strings. A state that is not listed here makes
  // display() stop before it opens anything.
  for (const char* known : {NO_DISBOARD_BUTTON, NO_BUTTONS, CONFIG_DOWN, CONFIG_UP_DOWN, LEARN_FIGHT_EXCHANGE, GET_REWARD})
    if (s == known) return true;
  return false;
}

// A tap on a button that shows and takes taps.
bool pressed(const rt::EventDispatcher* target, ulvar::Component* button) {
  return button->visible() && !button->disabled() && isWithin(target, button);
}

}  // namespace

CardInfoController::CardInfoController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                       ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers) {
  // One listener on the whole window takes the taps; onCardTap() finds the button from the tap's
  // target. It is added for each window built, on that window's life.
  view_.cardBuilt = [this](CardInfoView::CardUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &CardInfoController::onCardTap);
  };
  view_.runeBuilt = [this](CardInfoView::RuneUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.runeWindow().life(), this, &CardInfoController::onRuneTap);
  };
  // The page stack's hide of the page form is the close routine.
  view_.window().setStackHide(rt::Handler(this, &CardInfoController::cardStackHidden));
  view_.runeWindow().setStackHide(rt::Handler(this, &CardInfoController::runeStackHidden));
}

void CardInfoController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

// ---- opening

void CardInfoController::showWindow(const CardItemVoPtr& cardVo, bool isList, const std::string& state,
                                    const rt::Handler& closeHandler) {
  // One close handler is held for both forms, so a new call replaces one that has not run yet.
  _closeHandler = closeHandler;
  // Page and pop-up keep their own item, state and paging flag, so opening a pop-up does not
  // overwrite those the page needs in reShow().
  if (state == CardInfoState::NO_DISBOARD_BUTTON) {
    _isPop = false;
    _showVo = cardVo;
    _isList = isList;
    _state = state;
  } else {
    _isPop = true;
    _popVo = cardVo;
    _popState = state;
    _popIsList = isList;
  }
  view_.state = state;
  // display() takes no arguments and reads the members, so it shows what they hold when the load
  // is done.
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] { display(); });
}

void CardInfoController::showList(const CardItemVoList& cardVoList, const rt::Handler& doneHandler) {
  if (!cardVoList) return;
  _showList = cardVoList;
  _doneHandler = doneHandler;
  showListStep();
}

void CardInfoController::showListStep() {
  // display() returns without opening anything for a null item, so no close would follow and the
  // run would stop there. For A, null, B the close of A drops the null and opens B, and the close
  // of B runs the done handler.
  while (_showList && !_showList->empty() && !_showList->front()) {
    rt::trace("card info: an empty entry of the list shown one by one is passed over");
    _showList->erase(_showList->begin());
  }
  if (!_showList || _showList->empty()) {
    // The list is let go before the done handler runs, so a handler that starts a new list does
    // not have it cleared afterwards.
    _showList.reset();
    runOnce(_doneHandler);
    return;
  }
  CardItemVoPtr vo = _showList->front();
  // Taken off before the window opens, so the next call, made by this window's close, finds the
  // following item at the front.
  _showList->erase(_showList->begin());
  showWindow(vo, false, CardInfoState::NO_BUTTONS, rt::Handler(this, &CardInfoController::showListStep));
}

void CardInfoController::showGetReward(const CardItemVoPtr& vo, bool ableGet, bool hasGet, const rt::Handler& getHandler) {
  // Stored before showWindow(), because showStateButtons() reads both flags when the display comes
  // up.
  _getHandler = getHandler;
  _hasGet = hasGet;
  _ableGet = ableGet;
  showWindow(vo, false, CardInfoState::GET_REWARD);
}

// ---- display

void CardInfoController::display() {
  controllerContainer->loaderController->hide();
  guide(GuideEvent::CLICK_HERO_LOOK);
  CardItemVoPtr vo;
  if (_isPop) {
    vo = _popVo;
  } else {
    // Only the page form puts what updateCardData() gives in place of its item; a pop-up shows the
    // item as it was handed in.
    _showVo = ModelManager::updateCardData(_showVo);
    vo = _showVo;
  }
  if (!vo) return;
  const std::string& state = _isPop ? _popState : _state;
  view_.state = state;
  // Exchange and reward displays exist for cards only. The test stands before the clearing below,
  // so a refused request leaves the present window up.
  if (!isKnownState(state) ||
      (!vo->isCard && (state == CardInfoState::LEARN_FIGHT_EXCHANGE || state == CardInfoState::GET_REWARD))) {
    rt::trace("card info: no window for a " + std::string(vo->isCard ? "card" : "rune") + " in state \"" + state + "\"");
    return;
  }
  // One display at a time: whatever showed before is taken down, pushed page included.
  view_.clearWindow();
  view_.clearRuneWindow();
  if (holder_) {
    controllerContainer->mainController->removePopUp(holder_);
    holder_.reset();
  }
  // The type has to be set before showList(), since the view picks the card or rune page list by
  // it.
  view_.type = vo->isCard ? CardInfoState::TYPE_CARD : CardInfoState::TYPE_RUNE;
  // The window has to exist before the button steps, which skip a window that is not built.
  if (vo->isCard) view_.window().show();
  else view_.runeWindow().show();
  hideOptionalButtons();
  showStateButtons(state, *vo);
  place();
  if (vo->isCard && state == CardInfoState::CONFIG_UP_DOWN) guide(GuideEvent::CLICK_LOOK_HERO_DATA);
  // Filled after the buttons are hidden: a page change sets the deck buttons, and
  // hideOptionalButtons() would take them away again.
  view_.showList(vo, _isPop ? _popIsList : _isList);
}

// Everything optional goes off first, so showStateButtons() only has to turn on what its state
// needs.
void CardInfoController::hideOptionalButtons() {
  if (auto* ui = view_.window().ui()) {
    for (ulvar::Component* c : std::initializer_list<ulvar::Component*>{ui->btn_go_into, ui->box_buttons, ui->btn_disboard,
                                                                        ui->btn_exchange, ui->btn_get, ui->btn_has_get})
      c->setVisible(false);
  }
  if (auto* ui = view_.runeWindow().ui()) {
    for (ulvar::Component* c : std::initializer_list<ulvar::Component*>{ui->btn_go_into, ui->btn_strength, ui->btn_disboard})
      c->setVisible(false);
  }
}

// The two deck editor states have no branch here: their buttons depend on the page shown, and the
// view sets them on a page change. NO_BUTTONS has none either, so its buttons stay hidden.
void CardInfoController::showStateButtons(const std::string& state, const CardItemVo& vo) {
  // The upgrade buttons follow the item displayed with, not the page later paged to.
  const bool canStrengthen = vo.maxExperience > 0;
  if (auto* ui = view_.window().ui(); ui && vo.isCard) {
    if (state == CardInfoState::NO_DISBOARD_BUTTON) {
      ui->box_buttons->setVisible(true);
      ui->btn_strength->setVisible(true);
      ui->btn_strength->setDisabled(!canStrengthen);
      ui->btn_cultivate->setVisible(true);
      ui->btn_evolution->setVisible(vo.isEnableEvolute);
      ui->btn_refresh->setVisible(vo.isEnableRefresh);
    } else if (state == CardInfoState::LEARN_FIGHT_EXCHANGE) {
      ui->btn_exchange->setVisible(true);
    } else if (state == CardInfoState::GET_REWARD) {
      // The got mark and the get button exclude each other. A reward not yet open to the player
      // still shows the button, but disabled, and pressed() then ignores it.
      ui->btn_has_get->setVisible(_hasGet);
      ui->btn_get->setVisible(!_hasGet);
      ui->btn_get->setDisabled(!_ableGet);
    }
  } else if (auto* rune = view_.runeWindow().ui(); rune && !vo.isCard) {
    if (state == CardInfoState::NO_DISBOARD_BUTTON) {
      rune->btn_strength->setVisible(true);
      rune->btn_strength->setDisabled(!canStrengthen);
    }
  }
}

void CardInfoController::place() {
  MainController* main = controllerContainer->mainController;
  if (!_isPop) {
    rt::Handler reShowFun(this, &CardInfoController::reShow);
    if (view_.type == CardInfoState::TYPE_CARD) view_.window().push(main, "PANEL", reShowFun, false);
    else view_.runeWindow().push(main, "PANEL", reShowFun, false);
    return;
  }
  // A full-screen holder whose back takes every tap, the window where pages sit.
  auto holder = ulvar::make<ulvar::Box>();
  holder->setSize(MainController::kPageWidth, 960);
  holder->setBackGroud(true);
  const ulvar::ComponentPtr& window =
      view_.type == CardInfoState::TYPE_CARD ? view_.window().window() : view_.runeWindow().window();
  window->setY(MainController::kPageTop);
  holder->addChild(window);
  // Kept so that display() or close() can take this same holder down later.
  holder_ = holder;
  main->popUp(holder_);
}

// ---- the page's way back

void CardInfoController::reShow() {
  // The upgrade screen is done, so the next close may drop the item again unless another upgrade
  // is started.
  _isSaveData = false;
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  chain.load(kResourceType);
  // Back from an upgrade screen: the owned items again, and the page shown from the stores whatever the reply.
  if (_showVo)
    chain.then(_showVo->isCard ? GameCommand::CARD_GET_INFO : GameCommand::RUNE_GET_INFO,
               rt::Value::object({{"ids", rt::Value::null()}}), {}, false);
  chain.run([this] {
    // Tested again here and not only above, because the item may have been dropped while the
    // requests ran.
    if (!_showVo) return noItem();
    _isPop = false;
    display();
  });
}

void CardInfoController::noItem() {
  // Nothing left to show: the page gives its place back to the page below rather than stay empty.
  rt::trace("card info: the detail page holds no item any more, going back");
  controllerContainer->loaderController->hide();
  MainController* main = controllerContainer->mainController;
  // The stack expects the re-shown page to push itself; a bare stand-in record is pushed and popped at once.
  main->addPageWindow(ulvar::make<ulvar::Box>(), "PANEL", rt::Handler(this, &CardInfoController::reShow), {}, false);
  main->goBack();
}

// ---- closing

void CardInfoController::stackHidden(PageLife& page, double showing) {
  // The stack names the showing it pushed. If it hides showing 3 while the window is already at 4,
  // only 3 is ended; close() does not run and the newer display stays.
  if (!page.isShown() || page.showing() != static_cast<PageLife::Showing>(showing)) {
    page.hide(static_cast<PageLife::Showing>(showing));  // a showing already gone
    return;
  }
  close();
}

void CardInfoController::close() {
  view_.clearWindow();
  view_.clearRuneWindow();
  if (holder_) {
    controllerContainer->mainController->removePopUp(holder_);
    holder_.reset();
  }
  // While an upgrade screen covers the page the item is kept, because reShow() needs it to bring
  // the page back.
  if (!_isSaveData) _showVo.reset();
  // The pop-up fields are reset before the close handler runs. The handler may call showWindow(),
  // as the list shown one by one does, and a later reset would wipe the new item.
  _isPop = false;
  _popVo.reset();
  // It may open the next display, complete before this returns.
  runOnce(_closeHandler);
  guide(GuideEvent::BACK_FROM_HERO_LOOK);
}

// A pop-up is not on the page stack and closes directly. A page goes back instead, and the stack's
// hide then runs close(); the flag is cleared first because close() reads it to decide whether the
// item is dropped.
void CardInfoController::lowerBoxTapped() {
  if (_isPop) return close();
  _isSaveData = false;
  controllerContainer->mainController->goBack();
}

// ---- taps

template <class UI>
bool CardInfoController::arrowTapped(UI& ui, const rt::EventDispatcher* target) {
  // A tap on an arrow is used up even at the end of the list, where the page does not move, so the
  // caller tests no button after it.
  if (isWithin(target, ui.clip_left)) view_.previousPage();
  else if (isWithin(target, ui.clip_right)) view_.nextPage();
  else return false;
  return true;
}

void CardInfoController::onCardTap(rt::MouseEvent& e) {
  auto* ui = view_.window().ui();
  const rt::EventDispatcher* t = e.target();
  if (!ui || arrowTapped(*ui, t)) return;
  if (pressed(t, ui->btn_refresh)) return upgrade(3);  // lies over btn_evolution
  if (pressed(t, ui->btn_evolution)) return upgrade(2);
  if (pressed(t, ui->btn_strength)) return upgrade(0);
  if (pressed(t, ui->btn_cultivate)) return upgrade(1);
  if (pressed(t, ui->btn_go_into)) {
    guide(GuideEvent::CLICK_HERO_UP);
    return deckButton(_goIntoHandler);
  }
  if (pressed(t, ui->btn_disboard)) return deckButton(_disboardHandler);
  if (pressed(t, ui->btn_exchange)) return exchange();
  if (pressed(t, ui->btn_get)) return get();
  // Tested last, so a tap that counts for one of the buttons above does not close the window.
  if (isWithin(t, ui->box_mouse)) return lowerBoxTapped();
}

void CardInfoController::onRuneTap(rt::MouseEvent& e) {
  auto* ui = view_.runeWindow().ui();
  const rt::EventDispatcher* t = e.target();
  if (!ui || arrowTapped(*ui, t)) return;
  if (pressed(t, ui->btn_strength)) return upgrade(0);
  if (pressed(t, ui->btn_go_into)) return deckButton(_runeGoIntoHandler);
  if (pressed(t, ui->btn_disboard)) return deckButton(_disboardHandler);
  if (isWithin(t, ui->box_mouse)) return lowerBoxTapped();
}

// The numbers stand for 0 strengthen, 1 cultivate, 2 evolve and 3 refresh. Strengthening has a
// separate window for runes.
void CardInfoController::upgrade(int which) {
  CardItemVoPtr vo = view_.getSelectedVo();
  if (!vo) return;
  // The player may have paged on since opening; the page has to come back at the item being
  // upgraded.
  if (!_isPop) _showVo = vo;
  // Set before the other screen opens: covering the page runs close(), which would otherwise drop
  // the item.
  _isSaveData = true;
  auto* strength = controllerContainer->strengthController;
  auto* evolution = controllerContainer->evolutionController;
  switch (which) {
    case 0:
      if (!strength) return;
      if (vo->isCard) strength->showWindow(vo);
      else strength->showRuneWindow(vo);
      return;
    case 1:
      if (evolution) evolution->showCultivateWindow(vo);
      return;
    case 2:
      if (evolution) evolution->showEvolutionWindow(vo);
      return;
    default:
      if (evolution) evolution->showRefreshWindow(vo);
      return;
  }
}

void CardInfoController::deckButton(rt::Handler& pending) {
  // Read before lowerBoxTapped(), because closing clears the windows and with them the selected
  // page. With no selection the handler gets id 0.
  CardItemVoPtr vo = view_.getSelectedVo();
  if (vo && !_isPop) _showVo = vo;
  const int32_t id = vo ? vo->sId : 0;
  // The callback is moved out and its member emptied before the call, so it runs once and a
  // callback set during the call stays for the next tap.
  rt::Handler h = std::move(pending);
  pending = {};
  if (h) h.executeWith({rt::Value(id)});
  lowerBoxTapped();
}

void CardInfoController::exchange() {
  // The window closes whether or not there is a controller to take the exchange.
  if (auto* learn = controllerContainer->learnFightController) learn->exchangeConfirmHandler();
  lowerBoxTapped();
}

void CardInfoController::get() {
  _getHandler.execute();
  lowerBoxTapped();
}

}  // namespace tarvek
