/*
 * Runs the sparring window: it sends the commands in chains, draws what the model reads from the
 * stores, and plays the exchange animations. Opening goes through the list, role info, sparring
 * info and base values before fill draws the page. An exchange goes from a tap to its command,
 * then to afterExchange, which records the locks before the info is fetched again, so that a newly
 * unlocked card or pack can be found and animated. challenging_ spans a challenge up to its
 * battle's end, exchanging_ covers a points exchange, and unlocking_ counts the animations that
 * hold the mouse off.
 */
#include "module/learnFight/LearnFightController.h"

#include <cmath>
#include <utility>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/StoreTables.h"
#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightConstructionUI.h"
#include "layouts/module/learnFight/LearnFightItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/learnFight/LearnFightUpItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/learnFight/LearnFightConfig.h"
#include "module/rewards/RewardsController.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "module/vip/VipController.h"
#include "module/vip/VipType.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::learnFight::LearnFightCardItemRendererUI;
using module::learnFight::LearnFightConstructionUI;
using module::learnFight::LearnFightItemRendererUI;
using module::learnFight::LearnFightUI;
using module::learnFight::LearnFightUpItemRendererUI;

namespace {

// Each element wraps the same shared pointer as the source list; cardItemFor and packItemFor
// compare those pointers to find the drawn item of an entry.
rt::Value listOf(const LearnFightIntegralList& items) {
  rt::Value out = rt::Value::array();
  for (const auto& vo : items) out.push(rt::Value(vo));
  return out;
}

// The position is a pack's backFrame. A pack beyond the third has no tip, and a tap on it while
// locked then shows nothing.
const char* lockedPackTip(int32_t position) {
  switch (position) {
    case 0: return LearnFightConfig::EXCHANGE_TIP_3;
    case 1: return LearnFightConfig::EXCHANGE_TIP_4;
    case 2: return LearnFightConfig::EXCHANGE_TIP_5;
    default: return nullptr;
  }
}

}  // namespace

LearnFightController::LearnFightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                           ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().onBuilt([this](LearnFightUI& ui) {
    // A pack or challenge the last window never saw through holds no new tap back.
    exchanging_.reset();
    challenging_ = false;
    ui.list_learn_fight->renderHandler = rt::Handler(this, &LearnFightController::renderRow);
    ui.list_learn_fight->clickHandler = rt::Handler(this, &LearnFightController::rowTapped);
    ui.list_cards->renderHandler = rt::Handler(this, &LearnFightController::renderCard);
    ui.list_cards->clickHandler = rt::Handler(this, &LearnFightController::cardTapped);
    // This is the resting scroll-end handler. afterExchangeInfo swaps in its own for one scroll,
    // and cardUnlockStep puts this one back.
    ui.list_cards->setMoveEndHandler(rt::Handler([this] { view_.updateArrows(); }));
    ui.list_up->renderHandler = rt::Handler(this, &LearnFightController::renderPack);
    ui.list_up->clickHandler = rt::Handler(this, &LearnFightController::packTapped);
    ui.btn_add->setClickHandler(rt::Handler(this, &LearnFightController::buyChance));
    ui.btn_explain->setClickHandler(rt::Handler(this, &LearnFightController::showConstruction));
    ui.btn_refresh->setClickHandler(rt::Handler(this, &LearnFightController::refreshTapped));
    ui.btn_1->setClickHandler(rt::Handler(this, &LearnFightController::opponentTabTapped));
    ui.btn_2->setClickHandler(rt::Handler(this, &LearnFightController::exchangeTabTapped));
  });
  view_.exchangeConstruction().onBuilt([this](LearnFightConstructionUI& ui) {
    const rt::Lifetime& life = view_.exchangeConstruction().life();
    ui.addEventListener(rt::MouseEvent::MOUSE_DOWN, life, [this](rt::Event& e) {
      if (auto* m = dynamic_cast<rt::MouseEvent*>(&e)) explainPressed_ = {m->stageX, m->stageY};
    });
    ui.addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event& e) {
      // A tap that ends a drag of the text keeps it open.
      auto* m = dynamic_cast<rt::MouseEvent*>(&e);
      // Each axis is tested alone and a move of exactly DRAG_PX still counts as a tap, so only a
      // longer move leaves the explanation open.
      if (m && (std::abs(m->stageX - explainPressed_.x) > LearnFightConfig::DRAG_PX ||
                std::abs(m->stageY - explainPressed_.y) > LearnFightConfig::DRAG_PX))
        return;
      closeConstruction();
    });
  });
  // Nothing in this class calls openExchangeTab directly; the view's handler is the way in, so
  // fill need not load cards or packs itself.
  view_.exchangeHandler = rt::Handler(this, &LearnFightController::openExchangeTab);
}

// ---- Opening

void LearnFightController::showWindow() {
  // The tab is stored rather than passed on, because fill selects it at the end of the chain and
  // again on each later run, such as after a battle.
  _tabIndex = LearnFightConfig::OPPONENT_TAB;
  reshow();
}

void LearnFightController::showExchange() {
  _tabIndex = LearnFightConfig::EXCHANGE_TAB;
  reshow();
}

// Also handed to the page stack by fill, so it must work as a complete opening: resources first,
// then every request from the opponent list on.
void LearnFightController::reshow() {
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load("TYPE_LEARN_FIGHT")
      .run([this] { chainFrom(GameCommand::FREEDOM_LEARN_GET_LIST); });
}

// The code is the step that changes the opponents, either the plain list request or the refresh.
// The names are passed as a function so that they are read after that step, when the store can
// hold the new list.
void LearnFightController::chainFrom(int code) {
  // Every step goes out whatever the reply before it said: the screen is drawn from what the stores hold.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(code, rt::Value::null(), {}, false)
      .then(GameCommand::ROLE_GET_INFO, [this] { return rt::Value::object({{"names", model_.getNames()}}); }, {}, false)
      .run([this] { fromInfo(); });
}

// A finished battle enters the chain here, since it needs new counters and rows but no new
// opponent list or role data.
void LearnFightController::fromInfo() {
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FREEDOM_LEARN_GET_INFO, rt::Value::null(), {}, false)
      .run([this] {
        // The points come from the base values, not from the sparring info, so fill has to wait
        // for this update before it writes the counters and judges the ring.
        controllerContainer->mainController->updateBaseValues(
            rt::Handler(this, &LearnFightController::fill).ownedBy(alive_));
      });
}

void LearnFightController::fill() {
  LearnFightUI& ui = view_.page().show();
  writeCounters();
  view_.setSelectedIndex(_tabIndex);
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getList()) rows.push(rt::Value(vo));
  ui.list_learn_fight->setArray(rows);
  view_.page().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &LearnFightController::reshow));

  auto* unlock = controllerContainer->unlockController;
  // Moves the exchange button's state on only from NO_CLICK. Once exchangeTabTapped has marked it
  // clicked, later fills leave it alone and the ring stays off.
  if (model_.getIntegral() >= LearnFightConfig::FIRST_POINTS &&
      unlock->getClickState(LearnFightConfig::BTN_FIRST_100) == UnlockState::NO_CLICK)
    unlock->setClickState(LearnFightConfig::BTN_FIRST_100, UnlockState::ENABLE_CLICK);
  view_.setRing(unlock->getClickStateEnableClick(LearnFightConfig::BTN_FIRST_100));
  // Hands the cool-down to the view, which refreshTapped later asks for what is left.
  view_.setLeftTime(model_.getLeftTime());
}

void LearnFightController::writeCounters() { view_.setCounters(model_.getLeftTimes(), model_.getIntegral()); }

// ---- Opponents

void LearnFightController::renderRow(LearnFightItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // The row keeps its entry, because rowTapped gets the opponent back from the tapped row and not
  // from an index.
  row->data = item;
  if (auto vo = item.as<LearnFightItemVo>()) LearnFightView::drawRow(*row, *vo);
}

// The click arrives for the whole row, so the target is checked to lie within the challenge
// button. A row whose button is hidden starts nothing.
void LearnFightController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<LearnFightItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<LearnFightItemVo>();
  if (!row || !vo || !row->btn_challenge->visible() || !isWithin(click->target.get(), row->btn_challenge)) return;
  challenge(vo->name);
}

void LearnFightController::challenge(const std::string& name) {
  // One challenge from its tap to its battle's end: the overlay goes as the battle starts loading.
  if (challenging_) return;
  // With no chance left the tap turns into an offer to buy one. This comes before challenging_ is
  // set, so declining the offer leaves the rows open to taps.
  if (model_.getLeftTimes() <= 0) {
    buyChance();
    return;
  }
  // Set before the request goes out, so a second tap cannot send another. It is cleared by a
  // failed request, a reply without a fight, the battle's end, or a newly built page.
  challenging_ = true;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FREEDOM_LEARN_FIGHT, rt::Value::object({{"name", name}}),
            [this](const rt::Value& content) { startBattle(content); })
      .onFailed([this](int errorNo, const std::string&) {
        challenging_ = false;
        rt::trace("learn fight: the challenge failed with errno " + std::to_string(errorNo) + "; no battle starts");
      })
      .run();
}

// An absent, null or empty fightId all end as an empty string and take the same way out. The flag
// has to be cleared there, as battleEnded will not run for a battle that never started.
void LearnFightController::startBattle(const rt::Value& content) {
  const std::string fightId = content.isObject() && !content["fightId"].isNullish() ? store::textOf(content["fightId"]) : "";
  if (fightId.empty()) {
    challenging_ = false;
    rt::trace("learn fight: the challenge reply names no fight; no battle starts");
    return;
  }
  controllerContainer->fightController->showView(FightType::LEARN_FIGHT, fightId,
                                                 rt::Handler(this, &LearnFightController::battleEnded),
                                                 rt::Handler(this, &LearnFightController::pointsAlert));
}

// The flag is cleared before the refresh, so challenges are possible again even if a later request
// of the chain brings nothing.
void LearnFightController::battleEnded() {
  challenging_ = false;
  fromInfo();
}

// A negative amount means there is no battle result to report; zero is a real result and is still
// announced.
void LearnFightController::pointsAlert() {
  const int32_t points = model_.getResultPoints();
  if (points < 0) return;
  controllerContainer->alertController->showAlert(LearnFightConfig::GET + std::to_string(points) +
                                                  LearnFightConfig::GET_UNIT);
}

// Offers one more chance at the price for the number already bought. A price that is no object
// stops here, before its amount is read for the VIP check.
void LearnFightController::buyChance() {
  const rt::Value price = model_.getCost();
  if (!price.isObject()) {
    rt::trace("learn fight: the sparring configuration prices no chance; nothing is offered");
    return;
  }
  // When this check refuses, nothing further is offered here, so the price prompt below appears
  // only for a purchase the check allows.
  if (!controllerContainer->vipController->checkVipLevelEnableBuy(VipType::TYPE_LEARN_FIGHT, model_.getBuyCount(),
                                                                  model_.getLeftTimes(), model_.getFreeTimes(),
                                                                  price["amount"].toInt32()))
    return;
  // The confirmation belongs to the page, so it cannot start a purchase for a page that has gone.
  controllerContainer->alertController->showChargeAlert(
      LearnFightConfig::BUY_TIP + ModelManager::getCoinCostText(price) + LearnFightConfig::BUY_TIP_UNIT,
      view_.page().own(rt::Handler(this, &LearnFightController::buy)));
}

// The purchase must succeed for the chain to go on, while the info request after it may fail: the
// counters are then written from what the store holds.
void LearnFightController::buy() {
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::FREEDOM_LEARN_BUY_LEARN_CHANCE)
      .then(GameCommand::FREEDOM_LEARN_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { writeCounters(); });
}

// The view's remaining time decides, not the model's. Above zero only the tip shows; at zero the
// refresh goes through chainFrom, since new opponents need their role data too.
void LearnFightController::refreshTapped() {
  if (view_.getLeftTime() > 0) {
    controllerContainer->alertController->showAlert(LearnFightConfig::REFRESH_TIP);
    return;
  }
  chainFrom(GameCommand::FREEDOM_LEARN_REFURBISH);
}

// Changes the shown tab only. _tabIndex keeps the tab the window was opened on, and fill goes back
// to that one.
void LearnFightController::opponentTabTapped() { view_.setSelectedIndex(LearnFightConfig::OPPONENT_TAB); }

// The click is recorded before the tab changes, so the next fill finds the state already moved on
// and does not light the ring again.
void LearnFightController::exchangeTabTapped() {
  controllerContainer->unlockController->setClickStateClicked(LearnFightConfig::BTN_FIRST_100);
  view_.setRing(false);
  view_.setSelectedIndex(LearnFightConfig::EXCHANGE_TAB);
}

void LearnFightController::showConstruction() {
  auto& pop = view_.exchangeConstruction();
  pop.hide();
  LearnFightConstructionUI& ui = pop.show();
  // appendText adds to what the label holds, so the text of an earlier opening has to go first.
  ui.label_content->clear();
  ui.label_content->appendText(model_.getConstruction(), true);
  controllerContainer->mainController->popUp(pop.window());
}

// The window leaves the pop-ups before it is hidden, while the holder can still name it.
void LearnFightController::closeConstruction() {
  auto& pop = view_.exchangeConstruction();
  controllerContainer->mainController->removePopUp(pop.window());
  pop.hide();
}

// ---- The exchange tab

void LearnFightController::openExchangeTab() {
  // Bound to the page's life: the reply serves only to draw this tab and is of no use once the
  // page is gone.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::FREEDOM_LEARN_GET_INFO, rt::Value::null(), {}, false)
      .run([this] {
        // The counters come first because renderPack judges each pack by the points the view
        // shows, and fillPacks would otherwise draw against the old amount.
        writeCounters();
        fillPacks();
        fillCards();
        LearnFightUI* ui = view_.page().ui();
        if (!ui) return;
        // The first card still to take in view; near the end, or with none, the last four.
        const int32_t count = static_cast<int32_t>(cards_.size());
        // The last start position that still fills the view. With ten cards and four in view it is
        // 6: a first free card at 3 starts the view at 3, one at 8 starts it at 6. With three
        // cards it is 0, never negative.
        const int32_t last = std::max(0, count - LearnFightConfig::CARDS_IN_VIEW);
        int32_t first = last;
        for (int32_t i = 0; i < count; ++i)
          if (!cards_[static_cast<size_t>(i)]->isLocked && !cards_[static_cast<size_t>(i)]->hasGetRewards) {
            first = std::min(i, last);
            break;
          }
        ui->list_cards->setPageIndex(first);
        ui->list_cards->update();
        view_.updateArrows();
      });
}

// packs_ is replaced even without a page; only the drawing is skipped.
void LearnFightController::fillPacks() {
  packs_ = model_.getIntegralUpList();
  if (LearnFightUI* ui = view_.page().ui()) ui->list_up->setArray(listOf(packs_));
}

// The model builds new entries on each call, so pointers from an earlier cards_ no longer match a
// drawn item after this.
void LearnFightController::fillCards() {
  cards_ = model_.getIntegralList();
  if (LearnFightUI* ui = view_.page().ui()) ui->list_cards->setArray(listOf(cards_));
}

void LearnFightController::renderCard(LearnFightCardItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  item->data = value;
  if (auto vo = value.as<LearnFightIntegralItemVo>()) LearnFightView::drawCard(*item, *vo);
}

void LearnFightController::renderPack(LearnFightUpItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  item->data = value;
  if (auto vo = value.as<LearnFightIntegralItemVo>()) LearnFightView::drawPack(*item, *vo, view_.shownPoints());
}

// Every card that has a model opens its details, but only an unlocked one not yet taken gets the
// exchange button. Taps are dropped while an exchange runs, so lastCard_ cannot change under a
// request.
void LearnFightController::cardTapped(ulvar::ListClickEvent* click) {
  if (exchanging_.busy() || !click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<LearnFightIntegralItemVo>();
  if (!vo || !vo->cardVo) return;
  lastCard_ = vo;
  lastPackView_.reset();
  const bool offered = !vo->isLocked && !vo->hasGetRewards;
  controllerContainer->cardInfoController->showWindow(
      vo->cardVo, false, offered ? CardInfoState::LEARN_FIGHT_EXCHANGE : CardInfoState::NO_BUTTONS);
}

// Acts on the card remembered by cardTapped, because the confirmation comes without naming one.
void LearnFightController::exchangeConfirmHandler() {
  if (!lastCard_) {
    rt::trace("learn fight: no exchange card was tapped; nothing is exchanged");
    return;
  }
  if (exchanging_.busy()) return;
  // The value returned by take travels with both callbacks, so that giveBack ends this very
  // exchange.
  const SpendGuard::Spend spend = exchanging_.take();
  // Bound to the controller and not the page, so the guard is given back even when the page closes
  // before the reply.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FREEDOM_LEARN_INTEGRALEXCHANGE, rt::Value::object({{"id", lastCard_->configId}}),
            [this](const rt::Value& content) { exchangeReply_ = content; })
      .onFailed([this, spend](int, const std::string&) { exchanging_.giveBack(spend); })
      .run([this, spend] {
        // Given back before the rewards show, since the exchange itself is done. The refresh
        // follows only when the rewards window calls its handler, and it is dropped with the page.
        exchanging_.giveBack(spend);
        controllerContainer->rewardsController->showWindowAll(exchangeReply_, view_.page().own(rt::Handler([this] {
          controllerContainer->mainController->updateBaseValues(
              view_.page().own(rt::Handler(this, &LearnFightController::afterExchange)));
        })));
      });
}

void LearnFightController::packTapped(ulvar::ListClickEvent* click) {
  if (exchanging_.busy() || !click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<LearnFightIntegralItemVo>();
  if (!vo) return;
  // A locked pack explains itself and sends nothing. This test precedes the one on enable, so a
  // locked pack shows its tip whether or not the points would reach.
  if (vo->isLocked) {
    if (const char* tip = lockedPackTip(vo->backFrame)) controllerContainer->alertController->showAlert(tip);
    return;
  }
  // The model leaves enable false on new entries, so a pack cannot be exchanged before it has been
  // drawn against the shown points.
  if (!vo->enable) return;
  // Held weakly: the item may be gone by the time the reply comes, and packExchanged checks for
  // that.
  lastPackView_ = click->currentTarget;
  const SpendGuard::Spend spend = exchanging_.take();
  // Unlike the card exchange, this chain is given no loader controller, so the failure handler
  // hides the loader itself.
  RequestChain(command, nullptr, alive_)
      .then(GameCommand::FREEDOM_LEARN_INTEGRALEXCHANGE, rt::Value::object({{"id", vo->configId}}),
            [this](const rt::Value& content) { exchangeReply_ = content; })
      .onFailed([this, spend](int, const std::string&) {
        exchanging_.giveBack(spend);
        controllerContainer->loaderController->hide();
      })
      .run([this, spend] { packExchanged(exchangeReply_, spend); });
}

// Builds one card per id in the reply, repeats included: ids 7, 7 and 12 give three cards. A reply
// without an id array gives an empty list.
void LearnFightController::packExchanged(const rt::Value& content, SpendGuard::Spend spend) {
  exchangeCards_ = std::make_shared<CardItemVoArray>();
  const rt::Value ids = content["rewards"]["cardConfigId"];
  for (size_t i = 0; ids.isArray() && i < ids.length(); ++i)
    exchangeCards_->push_back(ModelManager::getCardModel(ids[i].toInt32()));
  auto item = lastPackView_.lock();
  LearnFightUI* ui = view_.page().ui();
  // The animation needs the pack's item on stage. Without it the guard is given back at once, as
  // no animation end would come to do it.
  if (ui && item && item->stage()) {
    // The callback keeps its own pointer to this list, so a later exchange that replaces
    // exchangeCards_ cannot change which cards show.
    CardItemVoList cards = exchangeCards_;
    inputOff();
    // The pack stays taken until its cards show: the animation is shared, and a refresh's overlay on the
    // way gives input back before its end.
    playOver(ui->frame_exchange, item.get(), LearnFightConfig::EXCHANGE_X, LearnFightConfig::EXCHANGE_Y,
             [this, cards, spend] {
               exchanging_.giveBack(spend);
               inputOn();
               controllerContainer->cardInfoController->showList(cards);
             });
  } else {
    exchanging_.giveBack(spend);
  }
  // Starts alongside the animation instead of after it, so the refresh and its unlock check may
  // run while the pack still plays. That is why holds on input are counted.
  controllerContainer->mainController->updateBaseValues(
      view_.page().own(rt::Handler(this, &LearnFightController::afterExchange)));
}

// Both snapshots must be taken before the info request: its reply may change the locks, and the
// old state in cards_ and packs_ is what the new one is compared with.
void LearnFightController::afterExchange() {
  model_.shot(cards_);
  model_.shotUp(packs_);
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::FREEDOM_LEARN_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { afterExchangeInfo(); });
}

void LearnFightController::afterExchangeInfo() {
  LearnFightUI* ui = view_.page().ui();
  if (!ui) return;
  writeCounters();
  fillCards();
  // Compares the fresh cards with the snapshot. A negative result means no card was unlocked, and
  // the packs are looked at straight away.
  const int32_t k = model_.getJustUnlock(cards_);
  if (k < 0) {
    packCheck();
    return;
  }
  // Input is held from before the scroll, so the player cannot move the list away from the card.
  // cardUnlockStep releases this hold on its way out.
  inputOff();
  const int32_t p = ui->list_cards->pageIndex();
  auto step = view_.page().own(rt::Handler([this, k] { cardUnlockStep(k); }));
  // Scrolls just far enough to show the card. With four in view from index 2, card 1 moves the
  // start to 1 and card 6 moves it to 3, as the last one shown. Card 4 is already visible; no
  // scroll would end, so the step is called directly.
  if (k < p) {
    ui->list_cards->setMoveEndHandler(step);
    ui->list_cards->moveToIndex(k);
  } else if (k >= p + LearnFightConfig::CARDS_IN_VIEW) {
    ui->list_cards->setMoveEndHandler(step);
    ui->list_cards->moveToIndex(k - LearnFightConfig::CARDS_IN_VIEW + 1);
  } else {
    ui->list_cards->update();
    cardUnlockStep(k);
  }
}

// Runs once the unlocked card is in view. The index is checked again because cards_ may have been
// refilled during the scroll.
void LearnFightController::cardUnlockStep(int32_t k) {
  LearnFightUI* ui = view_.page().ui();
  if (!ui || k >= static_cast<int32_t>(cards_.size())) return;
  // The one-time handler is replaced at once; otherwise the player's next scroll would play the
  // unlock again.
  ui->list_cards->setMoveEndHandler(rt::Handler([this] { view_.updateArrows(); }));
  view_.updateArrows();
  ui->list_cards->update();
  LearnFightIntegralItemVoPtr vo = cards_[static_cast<size_t>(k)];
  auto* item = dynamic_cast<LearnFightCardItemRendererUI*>(cardItemFor(vo));
  // Without a drawn item the hold taken by afterExchangeInfo still has to be released, and the
  // packs still have their turn.
  if (!item) {
    rt::trace("learn fight: no drawn item shows the unlocked card; it unlocks without its animation");
    inputOn();
    packCheck();
    return;
  }
  // The store already has the card unlocked. It is drawn locked once more so that the lock is
  // there for the animation to open, and the flag is turned back at the end.
  vo->isLocked = true;
  LearnFightView::drawCard(*item, *vo);
  std::weak_ptr<ulvar::Component> weak = std::static_pointer_cast<ulvar::Component>(item->shared_from_this());
  playOver(ui->frame_unlock, item, LearnFightConfig::UNLOCK_X, LearnFightConfig::UNLOCK_Y, [this, vo, weak] {
    vo->isLocked = false;
    if (auto shown = std::dynamic_pointer_cast<LearnFightCardItemRendererUI>(weak.lock()))
      shown->image_lock->setVisible(false);
    // The card's hold ends before packCheck, which takes a hold of its own if a pack was unlocked
    // too. The two animations therefore play one after the other.
    inputOn();
    packCheck();
  });
}

void LearnFightController::packCheck() {
  LearnFightUI* ui = view_.page().ui();
  if (!ui) return;
  // Kept apart from packs_ until an unlock is found, so that the comparison works on fresh entries
  // without disturbing the drawn ones.
  LearnFightIntegralList packs = model_.getIntegralUpList();
  const int32_t j = model_.getUpJustUnlock(packs);
  if (j < 0) return;
  LearnFightIntegralItemVoPtr vo = packs[static_cast<size_t>(j)];
  // Set before setArray, so the list draws the pack still locked. The entry is shared with the
  // list, which lets the handler below unlock it later.
  vo->isLocked = true;
  packs_ = std::move(packs);
  ui->list_up->setArray(listOf(packs_));
  auto* item = packItemFor(vo);
  if (!item) {
    vo->isLocked = false;
    return;
  }
  std::weak_ptr<ulvar::Component> weak = std::static_pointer_cast<ulvar::Component>(item->shared_from_this());
  inputOff();
  playOver(ui->frame_unlock_up, item, LearnFightConfig::UNLOCK_UP_X, LearnFightConfig::UNLOCK_UP_Y, [this, vo, weak] {
    vo->isLocked = false;
    if (auto shown = std::dynamic_pointer_cast<LearnFightUpItemRendererUI>(weak.lock())) shown->image_lock->setVisible(false);
    inputOn();
  });
}

// The clip moves into the item's container so that both share coordinates: an item at 100, 40 with
// offsets 5 and -10 puts it at 105, 30. When there is nothing to play over, done runs at once, so
// callers can rely on it to release input and guards.
void LearnFightController::playOver(ulvar::FrameClip* clip, ulvar::Component* item, double dx, double dy,
                                    std::function<void()> done) {
  LearnFightUI* ui = view_.page().ui();
  rt::Container* container = item->parent();
  if (!ui || !clip || !container) {
    if (done) done();
    return;
  }
  auto keep = std::static_pointer_cast<ulvar::FrameClip>(clip->shared_from_this());
  // The parent has to be noted before addChild below moves the clip, or the way back to the window
  // would be lost.
  std::weak_ptr<ulvar::Component> home = clip->parent() ? std::dynamic_pointer_cast<ulvar::Component>(clip->parent()->shared_from_this()) : nullptr;
  container->addChild(keep);
  keep->setX(item->x() + dx);
  keep->setY(item->y() + dy);
  keep->setVisible(true);
  // The busy overlay of the refresh before may have let input through again since the caller held it off.
  controllerContainer->mainController->setMouseEnable(false);
  // The clip keeps its end handler: holding itself there would keep it, and the page it lies in, alive for good
  // when the page goes before the end.
  std::weak_ptr<ulvar::FrameClip> weakClip = keep;
  keep->playFromTo(rt::Value(0), rt::Value(), view_.page().own(rt::Handler([weakClip, home, done] {
    if (auto played = weakClip.lock()) {
      played->stop();
      played->setVisible(false);
      // Put back so the clip does not stay among the list's items; the next playOver takes it from
      // the window again.
      if (auto h = home.lock()) h->addChild(played);
    }
    if (done) done();
  })));
}

// Matches by pointer, so the entry must come from the list last given to setArray. Items without a
// parent or hidden are passed over, as they may still hold data but show nothing.
ulvar::Component* LearnFightController::cardItemFor(const LearnFightIntegralItemVoPtr& vo) const {
  LearnFightUI* ui = view_.page().ui();
  if (!ui) return nullptr;
  for (const auto& item : ui->list_cards->items())
    if (item->parent() && item->visible() && item->data.as<LearnFightIntegralItemVo>() == vo) return item.get();
  return nullptr;
}

// Null when no attached item holds the entry; packCheck then unlocks the pack without an
// animation.
ulvar::Component* LearnFightController::packItemFor(const LearnFightIntegralItemVoPtr& vo) const {
  LearnFightUI* ui = view_.page().ui();
  if (!ui) return nullptr;
  for (const auto& item : ui->list_up->items())
    if (item->parent() && item->data.as<LearnFightIntegralItemVo>() == vo) return item.get();
  return nullptr;
}

// Holds may overlap, such as a pack animation and a card unlock, so they are counted and each
// needs one inputOn.
void LearnFightController::inputOff() {
  ++unlocking_;
  controllerContainer->mainController->setMouseEnable(false);
  // Input comes back even when an animation never ends: a scroll that reports no end, a page dropped meanwhile.
  rt::Loop::current().setTimeout(LearnFightConfig::UNLOCK_SAFETY_MS, [this, alive = alive_.ref(), n = ++inputOffs_] {
    // The lifetime is tested first, before any member is touched, since the controller may be
    // gone. If a second hold starts before the first times out, the first timer sees 1 against 2
    // and does nothing; only the second can act.
    if (alive.expired() || n != inputOffs_ || unlocking_ == 0) return;
    rt::trace("learn fight: an unlock or exchange animation did not end in time; input comes back");
    unlocking_ = 0;
    // A pack whose animation never ended would otherwise keep the guard, and card and pack taps
    // would stay ignored.
    exchanging_.reset();
    controllerContainer->mainController->setMouseEnable(true);
  });
}

// Only the last release gives the mouse back. The count stops at zero, so an animation ending
// after the time-out cannot drive it negative and upset later holds.
void LearnFightController::inputOn() {
  if (unlocking_ > 0) --unlocking_;
  if (unlocking_ == 0) controllerContainer->mainController->setMouseEnable(true);
}

}  // namespace tarvek
