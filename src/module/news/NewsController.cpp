#include "module/news/NewsController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/HeroData.h"
#include "data/TimeData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsActivesUI.h"
#include "layouts/module/news/NewsChargeItemRendererUI.h"
#include "layouts/module/news/NewsChargeUI.h"
#include "layouts/module/news/NewsCoinItemRendererUI.h"
#include "layouts/module/news/NewsSignUI.h"
#include "layouts/module/news/NewsUI.h"
#include "layouts/module/news/NewsWelfareUI.h"
#include "module/alert/AlertController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/news/NewsConfig.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "module/util/UrlManager.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/App.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::news::NewsChargeItemRendererUI;
using module::news::NewsUI;

namespace {
constexpr int kSignFeature = 4;
}  // namespace

NewsController::NewsController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().setStackHide(rt::Handler(this, &NewsController::hideHandler));
  view_.page().onBuilt([this](NewsUI&) { bindOnce(); });
  view_.selectChangeHandler = rt::Handler(this, &NewsController::selectChanged);
}

// ---- Entry operations

void NewsController::showSignWindow() {
  auto* unlock = controllerContainer->unlockController;
  if (unlock && !unlock->clickCheckUnlock(kSignFeature)) return;
  _selectedIndex = NewsConfig::TAB_SIGN;
  show();
}

bool NewsController::showSignWindowOncePerDay() {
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
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["needLevel"].toInt32() == hero->level) return true;
  return false;
}

// ---- The open chain

void NewsController::show() {
  // No step looks at errno: a failed request has shown its text, and the tabs show what the stores hold.
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  chain.load("TYPE_NEWS");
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
  view_.setSelectedIndex(_selectedIndex);
  setRing();
}

void NewsController::bindOnce() {
  NewsUI& ui = *view_.page().ui();
  for (auto* tab : {ui.btn_sign, ui.btn_actives, ui.btn_welfare, ui.btn_charge})
    tab->addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &NewsController::tabTapped);
  ui.btn_welfare->addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &NewsController::welfareTapped);
  auto* charge = ui.item_charge;
  charge->list_diamonds->initHandler = rt::Handler(this, &NewsController::initCharge);
  charge->list_diamonds->renderHandler = rt::Handler(this, &NewsController::renderCharge);
  charge->list_diamonds->selectHandler = rt::Handler(this, &NewsController::selectCharge);
  charge->btn_buy->setClickHandler(rt::Handler(this, &NewsController::buyTapped));
}

void NewsController::hideHandler(double showing) {
  // The clock is owned by the page's life and stops with it.
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

// ---- Tabs

void NewsController::tabTapped(rt::Event& e) {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  ulvar::UMenuButton* buttons[] = {ui->btn_sign, ui->btn_actives, ui->btn_welfare, ui->btn_charge};
  for (int i = 0; i < 4; ++i) {
    if (!isWithin(e.target(), buttons[i])) continue;
    if (i == NewsConfig::TAB_SIGN)
      if (auto* unlock = controllerContainer->unlockController; unlock && !unlock->clickCheckUnlock(kSignFeature))
        return;
    view_.setSelectedIndex(i);
    return;
  }
}

void NewsController::selectChanged(int index) {
  _selectedIndex = index;
  if (index == NewsConfig::TAB_ACTIVES) startClock();
  if (index == NewsConfig::TAB_CHARGE) fillCharge();
}

void NewsController::setRing() {
  NewsUI* ui = view_.page().ui();
  auto* unlock = controllerContainer->unlockController;
  if (!ui || !unlock) return;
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
    unlock->setClickStateClicked(UnlockType::BTN_NEWS_WELFARE);
    unlock->setClickStateClicked(UnlockType::BTN_MAIN_NEWS);
  }
  if (NewsUI* ui = view_.page().ui()) {
    ui->frame_welfare->stop();
    ui->frame_welfare->setVisible(false);
  }
}

// ---- The server clock

void NewsController::startClock() {
  auto& page = view_.page();
  if (!page.isShown()) return;
  // Covered by the same method, so starting it while it runs changes nothing.
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &NewsController::clockTick), std::nullopt, true, page.life());
  clockTick();
}

void NewsController::clockTick() {
  NewsUI* ui = view_.page().ui();
  auto* time = data ? data->getSubData<TimeData>() : nullptr;
  if (ui && time) ui->item_actives->label_time->setText(NewsModel::clockText(time->time()));
}

// ---- Charge offers

void NewsController::fillCharge() {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getChargeList()) rows.push(rt::Value(vo));
  ui->item_charge->list_diamonds->setArray(rows);
  ui->item_charge->list_diamonds->setSelectedIndex(std::vector<int>{});
}

void NewsController::initCharge(NewsChargeItemRendererUI* row, NewsChargeItemVo* vo) {
  if (!row || !vo) return;
  if (vo->type == NewsChargeItemVo::TYPE_PACK) row->item_coin->clip_coin->setFrame(vo->coinFrame);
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
    row->image_recommend->setVisible(!vo->describe.empty());
  } else {
    row->image_recommend->setVisible(false);
    coin->clip_coin->setVisible(false);
    coin->image_icon->setVisible(true);
    if (!vo->icon.empty()) coin->image_icon->setUrl(UrlManager::getUrl(vo->icon));
  }
  row->clip_back->setFrame(row->selected() ? 2 : 1);
}

void NewsController::selectCharge(NewsChargeItemRendererUI*, NewsChargeItemVo*) {
  NewsUI* ui = view_.page().ui();
  if (!ui) return;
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
  orderPending_ = true;
  payingItem = item;
  UserServerProxy::createOrder(std::to_string(item->configId),
                               rt::Handler([this, item](const rt::Value& reply) { orderPlaced(item, reply); }),
                               rt::Handler([this] { orderFailed(); }));
}

void NewsController::orderPlaced(const NewsChargeItemVoPtr& item, const rt::Value& reply) {
  orderPending_ = false;
  const rt::Value orderId = reply["data"];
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
  orderPending_ = false;
  if (auto* alert = controllerContainer->alertController) alert->showAlert(std::string(NewsConfig::BUY_FAILED));
}

}  // namespace tarvek
