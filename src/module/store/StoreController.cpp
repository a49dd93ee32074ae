#include "module/store/StoreController.h"

#include <algorithm>
#include <cmath>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/ShopData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/StoreItemRendererUI.h"
#include "layouts/module/store/StoreBoughtCardsUI.h"
#include "layouts/module/store/StoreBuyFrameUI.h"
#include "layouts/module/store/StoreUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/loader/LoadType.h"
#include "module/news/NewsController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/store/StoreConfig.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/App.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::publicComponents::CardItemRendererUI;
using module::publicComponents::StoreItemRendererUI;
using module::store::StoreBoughtCardsUI;
using module::store::StoreBuyFrameUI;
using module::store::StoreUI;

namespace {

constexpr int kShopFeature = 40;
constexpr int kLimitReached = 1000;
/// A class of the shop's package: defined once the package is loaded.
constexpr const char* kBorderClass = "frame_card_border";

void report(ControllerContainer* k, const char* event) {
  if (auto* guide = k ? k->guideContriller : nullptr) guide->dispatchGuideEvent(event);
}

}  // namespace

StoreController::StoreController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                 ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().setStackHide(rt::Handler(this, &StoreController::pageHidden));
  view_.page().onBuilt([this](StoreUI& ui) {
    ui.list_items->renderHandler = rt::Handler(&RendererManager::storeItemRenderHandler);
    ui.list_items->clickHandler = rt::Handler(this, &StoreController::rowTapped);
    ui.btn_charge->setClickHandler(rt::Handler(this, &StoreController::chargeTapped));
  });
  // Wired when built, so the window always has its way out, whatever the currency refresh does.
  view_.bought().onBuilt([this](StoreBoughtCardsUI& ui) {
    ui.list_cards->initHandler = rt::Handler(&RendererManager::cardItemInitRenderHandler);
    ui.list_cards->renderHandler = rt::Handler(&RendererManager::cardItemNoLockRenderHandler);
    ui.list_cards->clickHandler = rt::Handler(this, &StoreController::cardTapped);
    const rt::Lifetime& life = view_.bought().life();
    ui.btn_buy->addEventListener(rt::MouseEvent::CLICK, life, this, &StoreController::continueTapped);
    ui.btn_top_page->addEventListener(rt::MouseEvent::CLICK, life, this, &StoreController::homeTapped);
    ui.btn_back->addEventListener(rt::MouseEvent::CLICK, life, this, &StoreController::backTapped);
  });
  view_.frame().onBuilt([this](StoreBuyFrameUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.frame().life(), this, &StoreController::frameTapped);
    ui.addEventListener(rt::Event::REMOVED_FROM_STAGE, view_.frame().life(), this, &StoreController::frameDropped);
  });
}

StoreController::~StoreController() { releaseInput(); }

// ---- The page

void StoreController::showWindow() {
  auto* unlock = controllerContainer->unlockController;
  if (unlock && !unlock->clickCheckUnlock(kShopFeature)) return;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load("TYPE_STORE")
      .then(GameCommand::SHOP_GET_INFO)
      .run([this] { opened(); });
}

void StoreController::opened() {
  report(controllerContainer, GuideEvent::CLICK_SHOP_BTN);
  MainController* main = controllerContainer->mainController;
  main->setMagicVisible(true);
  auto& page = view_.page();
  page.show();
  fillList();
  page.push(main, "PANEL", rt::Handler(this, &StoreController::showWindow));
}

void StoreController::fillList() {
  StoreUI* ui = view_.page().ui();
  if (!ui) return;
  items_ = model_.getList();
  rt::Value rows = rt::Value::array();
  for (const auto& vo : items_) rows.push(rt::Value(vo));
  ui->list_items->setArray(rows);
  // One timer for every row, covered by the next refill's; each tick reads the rows' ends, so a restart
  // loses nothing.
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &StoreController::tick), std::nullopt, true, view_.page().life());
}

void StoreController::pageHidden(double showing) {
  // A purchase never answered (the connection went) must not lock the shop's next showing.
  purchasing_.reset();
  if (!boughtShowing_) controllerContainer->mainController->setMagicVisible(false);
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

void StoreController::tick() {
  StoreUI* ui = view_.page().ui();
  if (!ui) return;
  // What is left is read from each row's end, so a tick late after the background shows the real wait.
  const double now = ModelManager::getTime();
  for (const auto& vo : items_)
    if (vo->leftTime > 0) vo->leftTime = static_cast<int32_t>(std::max(0.0, std::ceil(vo->freeAt - now)));
  for (const auto& row : ui->list_items->items()) {
    auto* cell = dynamic_cast<StoreItemRendererUI*>(row.get());
    auto vo = row->data.as<StoreItemVo>();
    if (!cell || !vo || !row->parent() || vo->leftTime < 0) continue;
    RendererManager::storeItemTimerRenderHandler(cell, vo.get());
  }
}

void StoreController::setShopListDisDrag() {
  if (StoreUI* ui = view_.page().ui()) {
    ui->list_items->setEnableMove(false);
    ui->list_items->setRedundancyMove(false);
  }
}

void StoreController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<StoreItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<StoreItemVo>();
  if (!row || !vo) return;
  const auto* target = click->target.get();
  if (isWithin(target, row->btn_buy1) || isWithin(target, row->btn_buy_once) || isWithin(target, row->btn_free_buy))
    buy(vo, 1);
  else if (isWithin(target, row->btn_buy2))
    buy(vo, StoreConfig::TEN);
  else if (isWithin(target, row->btn_instruction))
    controllerContainer->alertController->showAlert(vo->detail, {}, {}, {}, "left");
}

void StoreController::chargeTapped() {
  if (auto* news = controllerContainer->newsController) news->showChargeWindow();
}

// ---- Purchases

void StoreController::buy(const StoreItemVoPtr& item, int times) {
  if (purchasing_.busy()) return;
  buying_ = item;
  rt::Value ids = rt::Value::array();
  for (int i = 0; i < times; ++i) ids.push(item->configId);
  ids_ = rt::Value::object({{"ids", ids}});
  purchase();
}

void StoreController::purchase() {
  // It spends crystals or coins: one purchase at a time, even once the overlay's limit gave the input back.
  if (purchasing_.busy()) return;
  const SpendGuard::Spend spend = purchasing_.take();
  report(controllerContainer, GuideEvent::CLICK_BUY_CARDS);
  // The 1001 after a purchase goes on whatever its errno: the packs are paid for, so they are shown.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::SHOP_BUY, ids_)
      .then(GameCommand::SHOP_GET_INFO, rt::Value::null(), {}, false)
      .onFailed([this, spend](int errorNo, const std::string&) {
        purchasing_.giveBack(spend);
        purchaseRefused(errorNo);
      })
      .run([this, spend] {
        purchasing_.giveBack(spend);
        purchased();
      });
}

void StoreController::purchaseRefused(int errorNo) {
  if (errorNo != kLimitReached || !buying_) return;
  if (buying_->alert.empty()) {
    rt::trace("store: pack " + std::to_string(buying_->configId) + " reached a limit it has no period for");
    return;
  }
  controllerContainer->alertController->showAlert(buying_->alert);
}

void StoreController::purchased() {
  MainController* main = controllerContainer->mainController;
  StoreBoughtCardsUI& bought = view_.bought().show();
  if (!boughtShowing_) {
    bought.image_arrow_1->setVisible(false);
    bought.image_arrow_2->setVisible(false);
  }
  // Popped up again it would leave the stage first, and its list empties when it leaves.
  if (!view_.bought().window()->stage()) main->popUp(view_.bought().window());
  holdInput();
  freshFrame();
  StoreBuyFrameUI& frame = view_.frame().show();
  framing_ = true;
  frame.box_get_card->removeFromContainer();
  main->popUp(view_.frame().window());
  // An animation without frames (its package missing) would never end and keep the input off.
  if (frame.frame_box->totalFrame() <= 1) {
    rt::trace("store: the purchase animation has no frames; the reveal starts at once");
    animationPlayed();
    return;
  }
  frame.frame_box->playFromTo({}, {}, rt::Handler(this, &StoreController::animationPlayed).ownedBy(view_.frame().life()));
}

void StoreController::animationPlayed() {
  if (StoreBuyFrameUI* frame = view_.frame().ui()) frame->frame_box->removeFromContainer();
  auto* shop = data->getSubData<ShopData>();
  bought_ = StoreModel::getBoughtList(shop ? shop->shopBuyData["rewardsList"] : rt::Value());
  auto reveal = std::make_shared<CardItemVoArray>(StoreModel::getRevealList(bought_));
  starFrameShow(reveal, rt::Handler(this, &StoreController::revealed).ownedBy(alive_));
}

void StoreController::revealed() {
  // Filled before the refresh: a failed 500 must not leave the player with an empty window.
  fillBought();
  controllerContainer->mainController->updateBaseValues();
}

void StoreController::fillBought() {
  boughtShowing_ = true;
  StoreBoughtCardsUI& ui = view_.bought().show();
  rt::Value rows = rt::Value::array();
  for (const auto& vo : bought_) rows.push(rt::Value(vo));
  ui.list_cards->setArray(rows);
  ui.list_cards->setPageIndex(0);
  const bool arrows = bought_.size() >= static_cast<size_t>(StoreConfig::ARROWS_FROM);
  ui.image_arrow_1->setVisible(arrows);
  ui.image_arrow_2->setVisible(arrows);
}

void StoreController::cardTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  if (vo && controllerContainer->cardInfoController) controllerContainer->cardInfoController->showWindow(vo, false);
}

void StoreController::continueTapped() { purchase(); }

void StoreController::homeTapped() {
  controllerContainer->mainController->goToTop();
  closeBought();
}

void StoreController::backTapped() {
  auto window = view_.bought().window();
  view_.bought().hide();
  controllerContainer->mainController->removePopUp(window);
  report(controllerContainer, GuideEvent::CLICK_BACK_SHOP);
  boughtShowing_ = false;
  RequestChain(command, nullptr, view_.page().life()).then(GameCommand::SHOP_GET_INFO).run([this] { fillList(); });
}

void StoreController::closeBought() {
  auto window = view_.bought().window();
  view_.bought().hide();
  controllerContainer->mainController->removePopUp(window);
  boughtShowing_ = false;
}

// ---- The reveal

void StoreController::freshFrame() {
  // A frame window someone else took off the screen is not used again.
  auto& frame = view_.frame();
  if (frame.isShown() && !frame.window()->stage()) frame.hide();
}

void StoreController::starFrameShow(const CardItemVoList& list, const rt::Handler& doneHandler) {
  revealList_.clear();
  if (list) revealList_.assign(list->begin(), list->end());
  revealDone_ = doneHandler;
  if (revealList_.empty()) {
    endReveal();
    return;
  }
  // The reward pop-up reveals from screens that never loaded the shop's art. Loaded already, no group load
  // is started, so one that runs for another screen keeps its own completion.
  if (rt::ClassDomain::program().hasDefinition(kBorderClass)) {
    showFrame();
    return;
  }
  std::vector<std::string> group = LoadType::getResURlByType("TYPE_STORE");
  controllerContainer->loaderController->loadUrlList(
      group, rt::Handler(this, &StoreController::showFrame).ownedBy(alive_));
}

void StoreController::showFrame() {
  freshFrame();
  StoreBuyFrameUI& frame = view_.frame().show();
  framing_ = true;
  frame.frame_box->stop();
  frame.frame_box->removeFromContainer();
  // After the purchase animation it is up already; popping it up again would take it off the stage first.
  if (!view_.frame().window()->stage()) controllerContainer->mainController->popUp(view_.frame().window());
  nextCard();
}

void StoreController::nextCard() {
  releaseInput();
  controllerContainer->mainController->setMouseEnable(true);
  borderLife_.end();
  tapsOn_ = false;
  border_ = 0;
  StoreBuyFrameUI* frame = view_.frame().ui();
  if (revealList_.empty() || !frame) {
    endReveal();
    return;
  }
  CardItemVoPtr vo = revealList_.front();
  revealList_.pop_front();
  RendererManager::cardItemNoLockRenderHandler(frame->item_card, vo.get());
  frame->addChild(frame->box_get_card->self());
  frame->frame_stars->stop();
  frame->frame_stars->setVisible(false);
  frame->item_card->setAlpha(0);
  frame->frame_border->gotoAndStop(0);
  border_ = 1;
  if (frame->frame_border->totalFrame() <= 1) {
    borderPlayed();
    return;
  }
  // Stepped by the display frames, not the kit's clip timer, so the fade never skips a frame.
  frame->addEventListener(rt::Event::ENTER_FRAME, borderLife_, this, &StoreController::borderStep);
}

void StoreController::borderStep() {
  StoreBuyFrameUI* frame = view_.frame().ui();
  if (!frame || border_ == 0) return;
  ++border_;
  frame->frame_border->gotoAndStop(border_ - 1);
  if (border_ >= StoreConfig::FADE_FIRST_FRAME)
    frame->item_card->setAlpha(
        std::min(1.0, static_cast<double>(border_ - StoreConfig::FADE_FIRST_FRAME) / StoreConfig::FADE_FRAMES));
  if (border_ >= frame->frame_border->totalFrame()) borderPlayed();
}

void StoreController::borderPlayed() {
  borderLife_.end();
  StoreBuyFrameUI* frame = view_.frame().ui();
  if (!frame) return;
  frame->item_card->setAlpha(1);
  frame->frame_stars->setVisible(true);
  frame->frame_stars->gotoAndPlay(0);
  tapsOn_ = true;
}

void StoreController::frameTapped() {
  if (tapsOn_) nextCard();
}

void StoreController::endReveal() {
  releaseInput();
  controllerContainer->mainController->setMouseEnable(true);
  borderLife_.end();
  tapsOn_ = false;
  border_ = 0;
  framing_ = false;
  auto window = view_.frame().window();
  view_.frame().hide();
  controllerContainer->mainController->removePopUp(window);
  runOnce(revealDone_);
}

void StoreController::frameDropped(rt::Event& e) {
  StoreBuyFrameUI* frame = view_.frame().ui();
  if (!framing_ || !frame || e.target() != frame) return;
  // Taken off by someone else mid-animation: input comes back and whatever waits on the reveal goes on.
  rt::trace("store: the frame window left the screen while it played; the reveal ends there");
  framing_ = false;
  borderLife_.end();
  tapsOn_ = false;
  border_ = 0;
  revealList_.clear();
  releaseInput();
  controllerContainer->mainController->setMouseEnable(true);
  runOnce(revealDone_);
}

void StoreController::holdInput() {
  controllerContainer->mainController->setMouseEnable(false);
  if (inputHold_ || !rt::Loop::hasCurrent()) return;
  // The purchase's overlay closes a frame after its reply and gives the input back then; a frame listener
  // added now runs after the overlay's in every frame, so no tap gets in before the first card.
  inputHold_ = rt::Loop::current().addFrameListener([this] { controllerContainer->mainController->setMouseEnable(false); });
}

void StoreController::releaseInput() {
  if (!inputHold_) return;
  if (rt::Loop::hasCurrent()) rt::Loop::current().removeFrameListener(inputHold_);
  inputHold_ = 0;
}

}  // namespace tarvek
