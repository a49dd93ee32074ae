/*
 * Runs the events window with its sign-in, activities, level-reward and charge tabs, plus the
 * sign-in calendar and the gift-code pop-up. An entry operation stores the wanted tab in
 * _selectedIndex and calls show(), which refreshes the stores by a chain of requests; opened()
 * then shows the page and picks the tab. Each tab is filled from the model's rows, which the
 * render handlers draw and the click handlers read back. Requests, the clock and the stamp
 * animation are tied to the life of the window they serve, so fills and handlers check that their
 * window is still there.
 */
#include "module/news/NewsController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/HeroData.h"
#include "data/NewsData.h"
#include "data/TimeData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsActivesItemRendererUI.h"
#include "layouts/module/news/NewsActivesUI.h"
#include "layouts/module/news/NewsChargeItemRendererUI.h"
#include "layouts/module/news/NewsChargeUI.h"
#include "layouts/module/news/NewsCoinItemRendererUI.h"
#include "layouts/module/news/NewsInputUI.h"
#include "layouts/module/news/NewsSignItemRendererUI.h"
#include "layouts/module/news/NewsSignRewardsItemRendererUI.h"
#include "layouts/module/news/NewsSignRewardsUI.h"
#include "layouts/module/news/NewsSignUI.h"
#include "layouts/module/news/NewsUI.h"
#include "layouts/module/news/NewsWelfareItemRendererUI.h"
#include "layouts/module/news/NewsWelfareUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/news/NewsConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "module/util/UrlManager.h"
#include "module/vip/VipController.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/TextInput.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/DateUtils.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::news::NewsActivesItemRendererUI;
using module::news::NewsChargeItemRendererUI;
using module::news::NewsInputUI;
using module::news::NewsSignItemRendererUI;
using module::news::NewsSignRewardsItemRendererUI;
using module::news::NewsSignRewardsUI;
using module::news::NewsUI;
using module::news::NewsWelfareItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

namespace {
constexpr int kSignFeature = 4;
constexpr int kStampDelayMs = 200;
constexpr int kStampFrameMs = 100;

/// A reward's head: the card or rune without its name, else the big icon of the currency on a plain back.
void drawRewardHead(HeadItemRendererUI* head, const CardItemVoPtr& card, int32_t rewardType) {
  // The coin picture and the card exclude each other, so its visibility is set on both paths.
  head->clip_coins->setVisible(!card);
  if (card) {
    RendererManager::headRenderNoNameHandler(head, card.get());
    return;
  }
  // The parts that belong to a card are hidden one by one, since the same head may have drawn a
  // card before this reward.
  head->box_lock->setVisible(false);
  head->label_name->setVisible(false);
  head->clip_coins->setFrame(ModelManager::getBigCoinClipIndex(rewardType));
  head->image_head->setVisible(false);
  head->list_stars->setVisible(false);
  head->clip_back->setFrame(0);
}

template <class Vo>
rt::Value listOf(const std::vector<std::shared_ptr<Vo>>& rows) {
  // The order is kept, so a row's index in the vector is also its index in the list. The calendar
  // relies on this when pendingStamp_, counted over the model's rows, is used to find a cell.
  rt::Value out = rt::Value::array();
  for (const auto& vo : rows) out.push(rt::Value(vo));
  return out;
}
}  // namespace

NewsController::NewsController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().setStackHide(rt::Handler(this, &NewsController::hideHandler));
  // The handlers are attached when a window reports that it is built, because its controls do not
  // exist before that.
  view_.page().onBuilt([this](NewsUI&) { bindOnce(); });
  view_.selectChangeHandler = rt::Handler(this, &NewsController::selectChanged);
  view_.showWelfareHandler = rt::Handler(this, &NewsController::showWelfare);
  view_.sign().onBuilt([this](NewsSignRewardsUI& ui) {
    ui.list_rewards->renderHandler = rt::Handler(this, &NewsController::pageSignRenderHandler);
    ui.addEventListener(rt::MouseEvent::CLICK, view_.sign().life(), this, &NewsController::signWindowClickHandler);
    ui.frame_sign->setInterval(kStampFrameMs);
    // The layout's own position of the stamp is kept as the base for every later placing. sign()
    // moves the control, so adding a cell's offset to the current position instead would add up
    // from one show to the next.
    stampX_ = ui.frame_sign->x();
    stampY_ = ui.frame_sign->y();
  });
  view_.input().onBuilt([this](NewsInputUI& ui) {
    ui.btn_confirm->setClickHandler(rt::Handler(this, &NewsController::inputConfirmed));
    ui.btn_cancel->setClickHandler(rt::Handler(this, &NewsController::clearInput));
  });
}

// ---- Entry operations

void NewsController::showSignWindow() {
  auto* unlock = controllerContainer->unlockController;
  // A refused check ends the call before the tab choice is touched. Without an unlock controller
  // the window opens unchecked.
  if (unlock && !unlock->clickCheckUnlock(kSignFeature)) return;
  // Chosen before the requests go out, because opened() reads it when they are finished. A choice
  // made in between therefore decides the tab that appears.
  _selectedIndex = NewsConfig::TAB_SIGN;
  show();
}

bool NewsController::showSignWindowOncePerDay() {
  // Whole division turns the time into a day number: 172799 gives 1 and 172800 gives 2, so the day
  // changes at a multiple of 86400 and not 24 hours after the last opening.
  const int64_t day = ModelManager::getTime() / 86400;
  if (day == signOpenedDay_) {
    rt::trace("news: the sign-in tab opened by itself once today already; the home page goes on");
    return false;
  }
  signOpenedDay_ = day;
  showSignWindow();
  return true;
}

void NewsController::showActivityWindow() {
  _selectedIndex = NewsConfig::TAB_ACTIVES;
  show();
}

void NewsController::showWelfareWindow() {
  _selectedIndex = NewsConfig::TAB_WELFARE;
  show();
}

void NewsController::showChargeWindow() {
  _selectedIndex = NewsConfig::TAB_CHARGE;
  show();
}

bool NewsController::getHasNewWelfares() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  if (!hero) return false;
  const rt::Value& rows = hero->rewardsConfig;
  // Only an exact match counts: a row needing level 10 answers true at level 10 and no longer at
  // 11. Whether the reward was already claimed plays no part here, unlike in
  // MenuModel::getHasHeroLevelWelfare().
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["needLevel"].toInt32() == hero->level) return true;
  return false;
}

void NewsController::setNewsListDisDrag() {
  NewsUI* ui = view_.page().ui();
  if (!ui) {
    rt::trace("news: no level-reward list to freeze; the events window is not open");
    return;
  }
  auto* list = ui->item_welfare->list_welfares;
  list->setEnableMove(false);
  list->setRedundancyMove(false);
}

// ---- The open chain

void NewsController::show() {
  // No step looks at errno: a failed request has shown its text, and the tabs show what the stores hold.
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  chain.load("TYPE_NEWS");
  // Asked only while the invitation is active, so the chain has two or three requests after the
  // load. The order they are added in is the order of the chain, and opened() comes after the last
  // of them.
  if (model_.isInviteActive()) chain.then(GameCommand::FRIENDINVITE_GET_INFO, rt::Value::null(), {}, false);
  chain.then(GameCommand::RECHARGE_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::MONTHCARD_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { opened(); });
}

void NewsController::opened() {
  if (auto* guide = controllerContainer->guideContriller) guide->dispatchGuideEvent(GuideEvent::CLICK_ACTIVITY_CONTENT);
  auto& page = view_.page();
  page.show();
  // Pushed again from inside the window (the activities tab's charge row), the page only renews itself.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &NewsController::show));
  // The tab is picked only after page.show(). The fill methods return at once while the page has
  // no controls, and startClock() does nothing until the page counts as shown.
  view_.setSelectedIndex(_selectedIndex);
  if (_selectedIndex == NewsConfig::TAB_SIGN) showSign();
  // Comes after the tab is settled, since the glow is treated differently when the welfare tab is
  // the open one.
  setRing();
}

void NewsController::bindOnce() {
  // Dereferenced without a check because this runs from the page's onBuilt callback, when the
  // controls are there.
  NewsUI& ui = *view_.page().ui();
  for (auto* tab : {ui.btn_sign, ui.btn_actives, ui.btn_welfare, ui.btn_charge})
    tab->addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &NewsController::tabTapped);
  // A second listener on the same button: tabTapped() changes the tab, while this one ends the
  // glow and records the tap.
  ui.btn_welfare->addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &NewsController::welfareTapped);
  auto* charge = ui.item_charge;
  charge->list_diamonds->initHandler = rt::Handler(this, &NewsController::initCharge);
  charge->list_diamonds->renderHandler = rt::Handler(this, &NewsController::renderCharge);
  charge->list_diamonds->selectHandler = rt::Handler(this, &NewsController::selectCharge);
  charge->btn_buy->setClickHandler(rt::Handler(this, &NewsController::buyTapped));
  auto* sign = ui.item_sign;
  sign->list_signs->renderHandler = rt::Handler(this, &NewsController::itemSignRenderHandler);
  sign->list_signs->clickHandler = rt::Handler(this, &NewsController::signClickHandler);
  sign->item_card->addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &NewsController::finalCardTapped);
  ui.item_actives->list_actives->renderHandler = rt::Handler(this, &NewsController::activesItemRenderHandler);
  ui.item_welfare->list_welfares->renderHandler = rt::Handler(this, &NewsController::welfareRenderHandler);
}

void NewsController::hideHandler(double showing) {
  // The clock is owned by the page's life and stops with it; the pop-ups over the window go with it. A late
  // hide of an older showing leaves the window and its pop-ups alone.
  const bool current = static_cast<PageLife::Showing>(showing) == view_.page().showing();
  view_.page().hide(static_cast<PageLife::Showing>(showing));
  if (!current) return;
  clearSign();
  clearInput();
}

// ---- Tabs

void NewsController::tabTapped(rt::Event& e) {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  // The order must match the TAB_ constants, because the loop index is used as the tab number: a
  // tap on btn_charge is found at 3, which is TAB_CHARGE.
  ulvar::UMenuButton* buttons[] = {ui->btn_sign, ui->btn_actives, ui->btn_welfare, ui->btn_charge};
  for (int i = 0; i < 4; ++i) {
    // The event's target can be a part inside the button, so it is tested for lying within the
    // button and not for being equal to it.
    if (!isWithin(e.target(), buttons[i])) continue;
    if (i == NewsConfig::TAB_SIGN)
      if (auto* unlock = controllerContainer->unlockController; unlock && !unlock->clickCheckUnlock(kSignFeature))
        return;
    view_.setSelectedIndex(i);
    return;
  }
}

void NewsController::selectChanged(int index) {
  // Remembered here so that a later show(), such as the one the page stack was given in opened(),
  // comes back to the tab last chosen.
  _selectedIndex = index;
  // The welfare tab has no branch here: it is served by showWelfare(), which asks the server first
  // and fills the list when the chain ends.
  if (index == NewsConfig::TAB_SIGN) fillSign();
  if (index == NewsConfig::TAB_ACTIVES) {
    startClock();
    fillActives();
  }
  if (index == NewsConfig::TAB_CHARGE) fillCharge();
}

void NewsController::setRing() {
  NewsUI* ui = view_.page().ui();
  auto* unlock = controllerContainer->unlockController;
  if (!ui || !unlock) return;
  // State 2 of the welfare button's key is the one that glows; any other state falls through to
  // the lines that stop and hide the ring.
  const bool glowing = unlock->getClickState(UnlockType::BTN_NEWS_WELFARE) == 2;
  if (glowing && _selectedIndex != NewsConfig::TAB_WELFARE) {
    ui->frame_welfare->setVisible(true);
    ui->frame_welfare->play();
    return;
  }
  // Opened on the welfare tab, the glow ends as a tap on it would end it.
  if (glowing) return welfareTapped();
  ui->frame_welfare->stop();
  ui->frame_welfare->setVisible(false);
}

void NewsController::welfareTapped() {
  if (auto* unlock = controllerContainer->unlockController) {
    // Both keys change one record: one write.
    UnlockController::WriteBatch oneWrite(unlock);
    unlock->setClickStateClicked(UnlockType::BTN_NEWS_WELFARE);
    unlock->setClickStateClicked(UnlockType::BTN_MAIN_NEWS);
  }
  // The ring is put out even without an unlock controller, in which case no tap is recorded.
  if (NewsUI* ui = view_.page().ui()) {
    ui->frame_welfare->stop();
    ui->frame_welfare->setVisible(false);
  }
}

// ---- The server clock

void NewsController::startClock() {
  auto& page = view_.page();
  // The timer is owned by the page's life, so it is started only while the page is shown.
  if (!page.isShown()) return;
  // Covered by the same method, so starting it while it runs changes nothing.
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &NewsController::clockTick), std::nullopt, true, page.life());
  // Draws the time at once; the loop's first tick would otherwise leave the old text standing for
  // a second.
  clockTick();
}

void NewsController::clockTick() {
  NewsUI* ui = view_.page().ui();
  auto* time = data ? data->getSubData<TimeData>() : nullptr;
  // The text is left as it is when either the page or the time store is absent.
  if (ui && time) ui->item_actives->label_time->setText(NewsModel::clockText(time->time()));
}

// ---- Charge offers

void NewsController::fillCharge() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  ui->item_charge->list_diamonds->setArray(listOf(model_.getChargeList()));
  // The selection is emptied with each new fill, so buyTapped() finds nothing to order until the
  // player picks an offer from the fresh rows.
  ui->item_charge->list_diamonds->setSelectedIndex(std::vector<int>{});
  // An order can still be out when the tab is filled again, so the button's state is taken from
  // orderPending_ each time.
  showOrderWaiting();
}

void NewsController::showOrderWaiting() {
  // The order may take the entry server's whole timeout: the button shows it is out.
  if (NewsUI* ui = view_.page().ui()) ui->item_charge->btn_buy->setDisabled(orderPending_);
}

void NewsController::initCharge(NewsChargeItemRendererUI* row, NewsChargeItemVo* vo) {
  if (!row || !vo) return;
  if (vo->type == NewsChargeItemVo::TYPE_PACK) row->item_coin->clip_coin->setFrame(vo->coinFrame);
  // Both pictures start hidden; renderCharge() then shows the coin for a pack or the icon for a
  // month card.
  row->item_coin->clip_coin->setVisible(false);
  row->item_coin->image_icon->setVisible(false);
}

void NewsController::renderCharge(NewsChargeItemRendererUI* row, NewsChargeItemVo* vo) {
  if (!row || !vo) return;
  row->label_title->setText(vo->name);
  row->label_describe->setText(vo->describe);
  row->label_money->setText(vo->rmbDescribe);
  row->label_left->setColor(vo->leftTextColor);
  row->label_left->setText(vo->leftText);
  row->label_left->setVisible(!vo->leftText.empty());
  auto* coin = row->item_coin;
  if (vo->type == NewsChargeItemVo::TYPE_PACK) {
    coin->clip_coin->setVisible(true);
    coin->clip_coin->setFrame(vo->coinFrame);
    coin->image_icon->setVisible(false);
    // For a pack the recommendation mark follows the description: it shows when there is a text
    // and hides when there is none. Month cards never carry it.
    row->image_recommend->setVisible(!vo->describe.empty());
  } else {
    row->image_recommend->setVisible(false);
    coin->clip_coin->setVisible(false);
    coin->image_icon->setVisible(true);
    if (!vo->icon.empty()) coin->image_icon->setUrl(UrlManager::getUrl(vo->icon));
  }
  // Frame 2 is the selected back and frame 1 the plain one. selectCharge() applies the same rule,
  // so the two must be changed together.
  row->clip_back->setFrame(row->selected() ? 2 : 1);
}

void NewsController::selectCharge(NewsChargeItemRendererUI*, NewsChargeItemVo*) {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  // All rows are repainted, not just the tapped one, because the row that was selected before has
  // to go back to frame 1.
  for (const auto& r : ui->item_charge->list_diamonds->items())
    if (auto* row = dynamic_cast<NewsChargeItemRendererUI*>(r.get())) row->clip_back->setFrame(row->selected() ? 2 : 1);
}

void NewsController::buyTapped() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  const auto chosen = ui->item_charge->list_diamonds->getSelectionsData();
  if (chosen.empty()) return;
  auto item = std::dynamic_pointer_cast<NewsChargeItemVo>(chosen.front().asNative());
  if (!item) return;
  // One order at a time: a second tap before the entry server answers would pay twice.
  if (orderPending_) return;
  // Raised before the order is sent, so a reply that came back during the call itself would still
  // be the last to change it. Both reply handlers lower it again.
  orderPending_ = true;
  showOrderWaiting();
  payingItem = item;
  UserServerProxy::createOrder(std::to_string(item->configId),
                               rt::Handler([this, item](const rt::Value& reply) { orderPlaced(item, reply); }),
                               rt::Handler([this] { orderFailed(); }));
}

void NewsController::orderPlaced(const NewsChargeItemVoPtr& item, const rt::Value& reply) {
  // Lowered before the reply is examined, so the button comes back on every path, including the
  // return for a missing platform.
  orderPending_ = false;
  showOrderWaiting();
  const rt::Value orderId = reply["data"];
  // An order counts as placed only with error 0 and a non-empty string in data; anything else
  // takes the same path as a failed call. The price is then handed to the platform times 100, so
  // an rmb of 6 is passed as 600.
  if (reply["error"].toInt32() != 0 || !orderId.isString() || orderId.toString().empty()) return orderFailed();
  auto& platform = PlatformInterfaceManager::platformInterface;
  if (!platform) {
    rt::trace("news: no platform to pay through; the order is left unpaid");
    return;
  }
  // Paid as the offer this order was placed for, whatever was tapped since.
  platform->pay(orderId.toString(), std::to_string(item->configId), item->name, item->rmb * 100, item->count,
                NewsConfig::PAY_FAILED, rt::Handler([](bool) {}));
}

void NewsController::orderFailed() {
  // Reached both from a failed call and from orderPlaced(), which has already lowered the flag;
  // lowering it twice changes nothing.
  orderPending_ = false;
  showOrderWaiting();
  if (auto* alert = controllerContainer->alertController) alert->showAlert(std::string(NewsConfig::BUY_FAILED));
}

// ---- Sign-in: the tab

void NewsController::fillSign() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  const auto rows = model_.getSignList();
  auto* tab = ui->item_sign;
  tab->list_signs->setArray(listOf(rows));
  // The large card shows the last row's reward. With no rows, or a last row that carries no card,
  // the control is left as it stands.
  if (rows.empty() || !rows.back()->cardVo) return;
  // The card is stored on the control as well as drawn, because finalCardTapped() reads it back
  // from there.
  tab->item_card->data = rt::Value(std::static_pointer_cast<rt::Native>(rows.back()->cardVo));
  tab->item_card->setVisible(true);
  RendererManager::cardItemNoLockRenderHandler(tab->item_card, rows.back()->cardVo.get());
}

void NewsController::itemSignRenderHandler(NewsSignItemRendererUI* row, NewsSignRewardsItemVo* vo) {
  if (!row || !vo) return;
  // Day 3 reads 签到3天. Below it, a card reward shows the reward's name, a blank and the card's
  // name, while an amount of 500 is written as the name followed by X500.
  row->label_sign_days->setText(NewsConfig::SIGN + std::to_string(vo->day) + NewsConfig::DAY);
  drawRewardHead(row->item_head, vo->cardVo, vo->rewardType);
  row->label_describe->setText(vo->cardVo ? vo->rewardName + " " + vo->cardVo->name()
                                          : vo->rewardName + "X" + std::to_string(vo->value));
}

void NewsController::signClickHandler(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<NewsSignItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<NewsSignRewardsItemVo>();
  // Only a tap on the head of a row that holds a card opens the card window; taps elsewhere on the
  // row and on currency rewards do nothing.
  if (row && vo && vo->cardVo && isWithin(click->target.get(), row->item_head)) showCard(vo->cardVo);
}

void NewsController::finalCardTapped() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  // A control without a card in its data gives a null pointer here, which showCard() ignores.
  showCard(std::dynamic_pointer_cast<CardItemVo>(ui->item_sign->item_card->data.asNative()));
}

void NewsController::showCard(const CardItemVoPtr& vo) {
  if (auto* cards = controllerContainer->cardInfoController; cards && vo) cards->showWindow(vo, false);
}

// ---- Sign-in: signing and the calendar

void NewsController::showSign() {
  auto* unlock = controllerContainer->unlockController;
  if (unlock) {
    // State 0 ends the step before any sign-in request is sent.
    if (unlock->getUnlockState(kSignFeature) == 0) return;
    unlock->clickCheckUnlock(kSignFeature);
  }
  auto* news = data ? data->getSubData<NewsData>() : nullptr;
  // Despite the name, true means that today is already signed. It is false when the store is
  // absent, which leads to a sign-in request.
  _isFirstSign = news && news->getInfo["todaySignFlag"].toBoolean();
  if (!_isFirstSign) {
    // A failed sign-in has shown its text; the calendar shows the record as the server has it.
    RequestChain(command, controllerContainer->loaderController, view_.page().life())
        .then(GameCommand::SIGN_SIGN, rt::Value::null(), {}, false)
        .then(GameCommand::SIGN_GET_INFO, rt::Value::null(), {}, false)
        .run([this] { signDoneHandler2(); });
    return;
  }
  // With today already signed no request is needed, and the calendar opens only if the sign-in tab
  // is really the one selected.
  if (view_.selectedIndex() == NewsConfig::TAB_SIGN) signDoneHandler2();
}

void NewsController::signDoneHandler2() {
  controllerContainer->loaderController->hide();
  auto& calendar = view_.sign();
  NewsSignRewardsUI& ui = calendar.show();
  auto* time = data ? data->getSubData<TimeData>() : nullptr;
  ui.label_month->setText(std::to_string(DateUtils::utcFields(time ? time->time() : 0).month));
  const auto rows = model_.getSignList();
  ui.list_rewards->setArray(listOf(rows));
  // The last signed row wins: with rows 0, 1 and 2 signed the index ends at 2, and the stamp is
  // played on that cell.
  pendingStamp_ = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->isShowSigned) pendingStamp_ = static_cast<int>(i);
  // Restarted on every show, on the loop's own clock so that it counts from the show itself rather than
  // from the last frame; owned by the calendar, so a close drops it uncalled.
  rt::Loop& loop = rt::Loop::current();
  // A timer left from an earlier show is dropped first, so that two stamps cannot be due for one
  // calendar.
  loop.clearTimer(stampTimer_);
  stampTimer_ = 0;
  if (!rows.empty())
    stampTimer_ = loop.setTimeout(kStampDelayMs, [stamp = calendar.own(rt::Handler(this, &NewsController::sign))] {
      stamp.execute();
    });
  controllerContainer->mainController->popUp(calendar.window());
}

void NewsController::pageSignRenderHandler(NewsSignRewardsItemRendererUI* cell, NewsSignRewardsItemVo* vo) {
  if (!cell || !vo) return;
  // A card cell uses the head and a currency cell the coin picture with its amount; both are set
  // each time so that a cell can change from one kind to the other.
  cell->item_head->setVisible(vo->cardVo != nullptr);
  cell->clip_coins->setVisible(!vo->cardVo);
  if (vo->cardVo) {
    RendererManager::headRenderNoNameHandler(cell->item_head, vo->cardVo.get());
    cell->label_num->setText("");
  } else {
    cell->item_head->list_stars->setVisible(false);
    cell->clip_coins->setFrame(ModelManager::getBigCoinClipIndex(vo->rewardType));
    cell->label_num->setText(NewsModel::calendarAmount(vo->value));
  }
  // This is the still mark. For the cell at pendingStamp_, sign() hides it while the animation
  // runs and completeHandler() puts it back.
  cell->image_sign->setVisible(vo->isShowSigned);
}

NewsSignRewardsItemRendererUI* NewsController::calendarCell(int index) const {
  // The cast is needed because sign() is not callable on a const view; nothing is changed through
  // it here.
  auto* ui = const_cast<NewsView&>(view_).sign().ui();
  if (!ui || index < 0) return nullptr;
  const auto& items = ui->list_rewards->items();
  // With 30 cells index 29 is the last valid one and 30 gives null. A cell that has no parent is
  // not on display and is refused below as well.
  if (static_cast<size_t>(index) >= items.size()) return nullptr;
  auto* cell = dynamic_cast<NewsSignRewardsItemRendererUI*>(items[index].get());
  return cell && cell->parent() ? cell : nullptr;
}

void NewsController::sign() {
  auto& calendar = view_.sign();
  NewsSignRewardsUI* ui = calendar.ui();
  NewsSignRewardsItemRendererUI* cell = calendarCell(pendingStamp_);
  if (!ui || !cell) return;
  // The still mark is hidden first, otherwise it would show beneath the animated stamp.
  cell->image_sign->setVisible(false);
  auto* stamp = ui->frame_sign;
  // The cell's offset is added to the stored base: a base of 10 and a cell at 80 put the stamp at
  // 90.
  stamp->setX(stampX_ + cell->x());
  stamp->setY(stampY_ + cell->y());
  stamp->setVisible(true);
  stamp->playFromTo({}, {}, calendar.own(rt::Handler(this, &NewsController::completeHandler)));
}

void NewsController::completeHandler() {
  NewsSignRewardsUI* ui = view_.sign().ui();
  if (!ui) return;
  // The cell is looked up again, since the list may have changed during the animation. The stamp
  // is hidden whether or not the cell is found.
  if (auto* cell = calendarCell(pendingStamp_)) cell->image_sign->setVisible(true);
  ui->frame_sign->setVisible(false);
}

// A click anywhere in the calendar closes it; there is no separate button to hit.
void NewsController::signWindowClickHandler() { clearSign(); }

void NewsController::clearSign() {
  auto& calendar = view_.sign();
  // The timer goes before the check below, so it is cleared even when the calendar is not shown.
  // That check also makes a second call, for example from the page's hide after a tap, do nothing
  // more.
  rt::Loop::current().clearTimer(stampTimer_);
  stampTimer_ = 0;
  if (!calendar.isShown()) return;
  controllerContainer->mainController->removePopUp(calendar.window());
  calendar.hide();
}

// ---- Activities and gift codes

void NewsController::fillActives() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  auto* list = ui->item_actives->list_actives;
  list->clickHandler = rt::Handler(this, &NewsController::activesClickHandler);
  list->setArray(listOf(model_.getActiveList()));
  // Goes back to the first page, so a refilled list does not open where the player had left it.
  list->setPageIndex(0);
}

void NewsController::activesItemRenderHandler(NewsActivesItemRendererUI* row, NewsActivesItemVo* vo) {
  if (!row || !vo) return;
  // The picture of each kind, by type 1 to 4.
  static constexpr int kBackFrames[] = {1, 0, 2, 3};
  row->btn_charge->setVisible(vo->type == NewsActivesItemVo::TYPE_CHARGE);
  row->btn_vip->setVisible(vo->type == NewsActivesItemVo::TYPE_VIP);
  row->box_invite->setVisible(vo->type == NewsActivesItemVo::TYPE_INVITE);
  row->btn_input->setVisible(vo->type == NewsActivesItemVo::TYPE_GIFT_CODE);
  // The type counts from 1 and the table from 0: type 2 reads entry 1 and gets frame 0. The range
  // check keeps other types from reading outside the table.
  if (vo->type >= 1 && vo->type <= 4) row->clip_back->setFrame(kBackFrames[vo->type - 1]);
  // The invitation texts live in box_invite, which is hidden for the other kinds, so they need no
  // clearing there.
  if (vo->type != NewsActivesItemVo::TYPE_INVITE) return;
  row->label_invite_content->setText(vo->content);
  row->label_invite_friend_num->setText(std::to_string(vo->friendNum));
  row->label_invite_key->setText(vo->key);
}

void NewsController::activesClickHandler(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<NewsActivesItemRendererUI*>(click->currentTarget.get());
  if (!row) return;
  const rt::EventDispatcher* hit = click->target.get();
  // Every row has all the buttons and shows just those of its kind, so a button must be visible as
  // well as hit. The charge button calls show() again from inside the open window.
  if (row->btn_charge->visible() && isWithin(hit, row->btn_charge)) showChargeWindow();
  else if (row->btn_vip->visible() && isWithin(hit, row->btn_vip)) controllerContainer->vipController->showWindow();
  else if (row->btn_input->visible() && isWithin(hit, row->btn_input)) showInput();
}

void NewsController::showInput() {
  auto& input = view_.input();
  input.show();
  controllerContainer->mainController->popUp(input.window());
}

void NewsController::inputConfirmed() {
  NewsInputUI* ui = view_.input().ui();
  if (!ui) return;
  const std::string code = ui->input_key->text();
  // An empty field is answered with an alert and no request. Spaces alone are not empty and would
  // be sent.
  if (code.empty()) {
    if (auto* alert = controllerContainer->alertController) alert->showAlert(std::string(NewsConfig::GIFT_CODE_EMPTY));
    return;
  }
  // Sent as typed. A refused code has shown its text; the pop-up stays with it for another try.
  RequestChain(command, controllerContainer->loaderController, view_.input().life())
      .then(GameCommand::CDKEY_EXCHANGE, rt::Value::object({{"code", code}}), [this](const rt::Value& c) { exChangeHandler(c); })
      .run();
}

void NewsController::exChangeHandler(const rt::Value&) {
  if (auto* alert = controllerContainer->alertController) alert->showAlert(std::string(NewsConfig::GIFT_CODE_DONE));
  clearInput();
}

void NewsController::clearInput() {
  auto& input = view_.input();
  // Called by the cancel button, after an accepted code and when the page hides, so it has to do
  // nothing if the pop-up is already closed.
  if (!input.isShown()) return;
  controllerContainer->mainController->removePopUp(input.window());
  input.hide();
}

// ---- Level rewards

void NewsController::showWelfare() {
  // Built from the stores as they stand whatever either reply says.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::HERO_LEVEL_REWARD_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::RECHARGE_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { fillWelfare(); });
}

void NewsController::fillWelfare() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  auto* list = ui->item_welfare->list_welfares;
  list->clickHandler = rt::Handler(this, &NewsController::welfareClickHandler);
  list->setArray(listOf(model_.getHeroLevelWelfareList()));
  // The list returns to its first page on each fill, including the one that follows a claim.
  list->setPageIndex(0);
}

void NewsController::welfareRenderHandler(NewsWelfareItemRendererUI* row, NewsWelfareItemVo* vo) {
  if (!row || !vo) return;
  drawRewardHead(row->item_head, vo->cardVo, vo->rewardType);
  // Set after drawRewardHead(), so the stars of a card are on here whatever the drawing left them
  // as.
  if (vo->cardVo) row->item_head->list_stars->setVisible(true);
  // Exactly one of the two buttons shows, and welfareClickHandler() takes the visible btn_done as
  // leave to claim.
  row->btn_done->setVisible(vo->isAbleGet);
  row->btn_not_done->setVisible(!vo->isAbleGet);
  row->label_name->setText(vo->name);
  row->label_describe->setText(vo->describe);
}

void NewsController::welfareClickHandler(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<NewsWelfareItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<NewsWelfareItemVo>();
  if (!row || !vo) return;
  const rt::EventDispatcher* hit = click->target.get();
  // The head is tested first: a tap on a card there previews it, and neither claims the reward nor
  // ends the guide.
  if (vo->cardVo && isWithin(hit, row->item_head)) return showCard(vo->cardVo);
  if (!row->btn_done->visible() || !isWithin(hit, row->btn_done)) return;
  controllerContainer->loaderController->show();
  if (auto* guide = controllerContainer->guideContriller) {
    // The running guide is ended before the claim is announced to it, and both happen before the
    // request goes out, so they do not wait for the server.
    guide->endGuide();
    guide->dispatchGuideEvent(GuideEvent::GET_LEVEL_GIFT);
  }
  // Whatever the errno, the list shows the server's state afterwards.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::HERO_LEVEL_REWARD_OBTAIN, rt::Value::object({{"configId", vo->configId}}), {}, false)
      .run([this] { showWelfare(); });
}

}  // namespace tarvek
