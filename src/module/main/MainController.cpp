#include "module/main/MainController.h"

#include <algorithm>
#include <optional>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameCommand.h"
#include "data/BaseValueData.h"
#include "data/HeroData.h"
#include "funComponents/pool/LPoolFactory.h"
#include "layouts/module/main/MainWindowUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainConfig.h"
#include "module/main/MainWindowStyle.h"
#include "module/menu/MenuController.h"
#include "module/notice/NoticeController.h"
#include "module/player/PlayerController.h"
#include "module/rewards/RewardsType.h"
#include "module/unlock/UnlockController.h"
#include "module/util/RequestChain.h"
#include "module/util/ScreenUtil.h"
#include "module/util/UpdateController.h"
#include "module/util/UrlManager.h"
#include "module/vip/VipController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::main::MainWindowUI;

namespace {

/// A field of the value push that changes something: present and not negative.
std::optional<int32_t> pushed(const rt::Value& p, const char* field) {
  if (!p.has(field)) return std::nullopt;
  const rt::Value v = p[field];
  if (!v.isNumber() || v.toNumber() < 0) return std::nullopt;
  return v.toInt32();
}

}  // namespace

MainController::MainController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

MainController::~MainController() {
  if (popUpWatch_ && rt::Loop::hasCurrent()) rt::Loop::current().removeFrameListener(popUpWatch_);
}

// ---- showWindow

void MainController::showWindow(const rt::Handler& guideCallback) {
  windowShown_ = true;
  guideCallback_ = guideCallback;
  auto paths = LoadType::getResURlByType("TYPE_MAIN");
  controllerContainer->loaderController->loadUrlList(paths, rt::Handler(this, &MainController::mainGroupLoaded));
}

void MainController::mainGroupLoaded() {
  reset();
  showRetries_ = 0;
  refreshForShow(GameCommand::HERO_GET_INFO);
}

void MainController::refreshForShow(int code) {
  // One wait from the first refresh to the home page's start, however many refreshes are sent again.
  LoaderController* loader = controllerContainer->loaderController;
  // A wait the overlay's limit dropped is held anew: the refresh sent again is behind the overlay too.
  if (!loader->holds(openWait_)) {
    openWait_ = loader->hold();
    // A reply that never comes: when the overlay gives up the window opens with the values held, as after
    // the last failed refresh, and the late replies are dropped.
    loader->life().whenEnded(opening_, [this] { mainDataReady(); });
  }
  command->call(code, rt::Handler(this, &MainController::showRefreshReplied).ownedBy(opening_));
}

void MainController::showRefreshReplied(const rt::Value& reply, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc) return;
  if (rc->errno_ != 0) {
    // The error text is queued already; a bad moment of the link should not leave the player without a window.
    if (showRetries_ < kShowRetries) {
      ++showRetries_;
      rt::trace("main window: refresh " + std::to_string(rc->code) + " failed with errno " +
                std::to_string(rc->errno_) + ", sending it again");
      return refreshForShow(rc->code);
    }
    rt::trace("main window: refresh " + std::to_string(rc->code) + " failed " + std::to_string(kShowRetries + 1) +
              " times; opening with the values held");
  }
  showRetries_ = 0;
  if (rc->code == GameCommand::HERO_GET_INFO) return refreshForShow(GameCommand::CURRENCY_GET_INFO);
  // Cards, the own role record and the VIP state; each goes on whatever its reply.
  auto names = rt::Value::array();
  names.push(rt::Value(model_.hero()->name));
  RequestChain(command, controllerContainer->loaderController, opening_)
      .then(GameCommand::CARD_GET_INFO, rt::Value::object({{"ids", rt::Value::null()}}), {}, false)
      .then(GameCommand::ROLE_GET_INFO, rt::Value::object({{"names", names}}), {}, false)
      .then(GameCommand::VIP_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { mainDataReady(); });
}

void MainController::mainDataReady() {
  opening_.end();
  fillBaseValues();
  updateHeroTextData();
  if (!_hasInit) wireOnce();
  openMain();
}

void MainController::wireOnce() {
  if (auto* alert = controllerContainer->alertController) alert->init();
  _hasInit = true;
  if (!view_.window()) return;
  MainWindowUI& ui = *view_.window();
  ui.btn_add_muscle->addEventListener("click", this, &MainController::onAddMuscleClick);
  ui.btn_back->addEventListener("click", this, &MainController::onBackClick);
  const std::pair<module::publicComponents::ValueItemRendererUI*, int> icons[] = {
      {ui.item_1, 2}, {ui.item_2, 1}, {ui.item_3, 3}, {ui.item_4, 4}};
  for (auto [item, term] : icons) item->clip_coins->setFrame(ModelManager::getSmallCoinClipIndex(term));
  if (auto* notice = controllerContainer->noticeController) notice->init(ui.item_notice);
}

void MainController::openMain() {
  view_.setStyle(MainWindowStyle::MAIN);
  if (auto w = view_.windowPtr()) windowContainer->addOnSystemLayer(w);
  if (auto* player = controllerContainer->playerController) player->cleanView();
  if (auto* guide = controllerContainer->guideContriller) guide->endGuide();
  if (auto* menu = controllerContainer->menuController) menu->showWindow(guideCallback_);
  controllerContainer->loaderController->release(openWait_);
}

void MainController::onBackClick() { goBack(); }

void MainController::onAddMuscleClick() { showBuyMuscle(); }

// ---- The page stack

void MainController::addPageWindow(ulvar::ComponentPtr window, const std::string& style, const rt::Handler& showFun,
                                   const rt::Handler& hideFun, bool isShowBackButton) {
  WindowData record;
  record.window = std::move(window);
  record.style = style;
  record.showFun = showFun;
  record.hideFun = hideFun;
  pushPage(std::move(record), isShowBackButton);
}

void MainController::pushPage(WindowData page, bool isShowBackButton) {
  // Held here: the caller's window may be the one a hide function below drops.
  const ulvar::ComponentPtr window = page.window;
  const bool home = page.style == MainWindowStyle::MAIN;
  // Pages pushed before the home page existed (a tap while it loads) are not the root: the home page is.
  std::vector<WindowDataPtr> early;
  WindowDataPtr leaving;
  if (_hideVo) {
    // Only a real match refreshes in place: two pages without re-show functions are two pages, unless it is
    // the same window again.
    const bool sameFun = page.showFun && _hideVo->showFun && _hideVo->showFun.sameAs(page.showFun);
    const bool sameBareWindow = !page.showFun && !_hideVo->showFun && _hideVo->window == window;
    if (sameFun || sameBareWindow) {
      _hideVo->hideFun = page.hideFun;
      _hideVo->style = page.style;
      _hideVo->dropFun = page.dropFun;
      if (home) setBackVisible(false);
      return;
    }
    if (home && _menuVo && _menuVo->style != MainWindowStyle::MAIN) {
      early = std::move(_windowList);
      _windowList.clear();
      _menuVo.reset();
    }
    leaving = std::move(_hideVo);
    _hideVo.reset();
    // The same window under another re-show function (a tab switch) is a new record over its old one: the
    // window stays on screen and its hide function is not run, which would drop the window being pushed.
    if (leaving->window != window) {
      if (leaving->window)
        if (auto* parent = leaving->window->parent()) parent->removeChild(leaving->window.get());
      // Covered when its record stays on the stack under the new page; popped otherwise.
      hidingCovered_ = std::find(_windowList.begin(), _windowList.end(), leaving) != _windowList.end();
      covering_ = window.get();
      leaving->hideFun.execute();
      hidingCovered_ = false;
      covering_ = nullptr;
    }
  }
  std::erase(early, leaving);
  dropRecords(early);
  _showVo = _windowList.empty() ? _menuVo : _windowList.back();
  // Over the home page in whichever record it shows again: over the first one only, the caches would
  // fill for good once the player had come back home once.
  if (_showVo == _menuVo || _showVo->style == MainWindowStyle::MAIN) {
    ulvar::App::asset().clearCache();
    ulvar::LPoolFactory::getInstance().recycleAll();
  }
  auto record = std::make_shared<WindowData>(std::move(page));
  _hideVo = record;
  if (!_menuVo) _menuVo = record;

  if (MainWindowUI* ui = view_.window(); ui && window) {
    window->setWidth(kPageWidth);
    window->setHeight(kPageHeight);
    window->setY(kPageTop);
    ui->addChild(window);
    ui->setChildIndex(ui->btn_back, ui->numChildren() - 1);
  }
  view_.setStyle(record->style);

  _windowList.push_back(record);
  if (_windowList.size() >= kTrimAt) {
    std::vector<WindowDataPtr> dropped(_windowList.begin(),
                                       _windowList.begin() + static_cast<long>(_windowList.size() - kTrimTo));
    _windowList.erase(_windowList.begin(), _windowList.begin() + static_cast<long>(dropped.size()));
    dropRecords(dropped);
  }
  if (!isShowBackButton) setBackVisible(false);
}

void MainController::dropRecords(const std::vector<WindowDataPtr>& records) {
  for (const auto& r : records)
    if (r && r != _hideVo) r->dropFun.execute();
}

bool MainController::goBack(bool) {
  if (windowContainer->getPopWindowChildrenNum() == 0) setBackVisible(true);
  if (_windowList.size() < 2) {
    _showVo = _menuVo;
    if (_menuVo) _menuVo->showFun.execute();
    return true;
  }
  if (_windowList.back() == _hideVo) {
    leavingByBack(*_hideVo);
    _windowList.pop_back();
  }
  if (!_windowList.empty() && _windowList.back() == _showVo) _windowList.pop_back();
  // A record that cannot show itself again is passed over, down to one that can or to the home page.
  std::vector<WindowDataPtr> passed;
  while (_showVo && !_showVo->showFun && _showVo != _menuVo) {
    passed.push_back(_showVo);
    if (_windowList.empty()) {
      _showVo = _menuVo;
      break;
    }
    _showVo = _windowList.back();
    _windowList.pop_back();
  }
  dropRecords(passed);
  const bool home = _showVo == _menuVo;
  if (_showVo) _showVo->showFun.execute();
  return home;
}

bool MainController::goBackTo(const WindowDataPtr& page) {
  const auto it = std::find(_windowList.begin(), _windowList.end(), page);
  if (!page || it == _windowList.end() || page == _windowList.back()) return goBack();
  // The page and whatever was pushed over it since leave together; the one it came from shows again.
  std::vector<WindowDataPtr> off(it, _windowList.end());
  _windowList.erase(it, _windowList.end());
  _showVo = _windowList.empty() ? _menuVo : _windowList.back();
  std::erase(off, _hideVo);
  dropRecords(off);
  return goBack();
}

void MainController::leavingByBack(const WindowData& shown) {
  auto* guide = controllerContainer ? controllerContainer->guideContriller : nullptr;
  if (!guide) return;
  if (shown.tag == "CardGroupUI") {
    guide->endGuide();
    guide->dispatchGuideEvent(GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN);
  } else if (shown.tag == "MapUI" || shown.tag == "MapStagesUI") {
    guide->endGuide();
  }
}

bool MainController::backKey() {
  MainWindowUI* ui = view_.window();
  rt::Stage* stage = ui ? ui->stage() : nullptr;
  if (!stage || _windowList.size() < 2) return false;
  auto& back = *ui->btn_back;
  if (!back.visible() || !back.stage()) return true;
  const rt::Point centre = back.localToGlobal({back.width() / 2, back.height() / 2});
  const rt::InteractiveObject* hit = stage->hitTarget(centre.x, centre.y);
  if (hit && (hit == &back || back.contains(hit))) onBackClick();
  return true;
}

void MainController::goToTop() {
  std::vector<WindowDataPtr> dropped = std::move(_windowList);
  _windowList.clear();
  dropRecords(dropped);
  if (_menuVo) _menuVo->showFun.execute();
  if (auto* guide = controllerContainer->guideContriller) {
    guide->endGuide();
    guide->dispatchGuideEvent(GuideEvent::RETURN_MAIN);
  }
}

void MainController::popUp(const ulvar::ComponentPtr& view) {
  if (!view) return;
  prunePopUps();
  if (popUps_.empty()) {
    // The first pop-up over the page: what the page had is what its last close gives back.
    backUnderPopUps_ = backVisible();
    pageUnderPopUps_ = _hideVo;
    holdPageInput(true);
    watchPopUps();
  }
  if (std::none_of(popUps_.begin(), popUps_.end(), [&](const auto& p) { return p.lock() == view; }))
    popUps_.push_back(view);
  windowContainer->addOnTopLayer(view);
}

void MainController::removePopUp(const ulvar::ComponentPtr& view) {
  if (view)
    if (auto* parent = view->parent()) parent->removeChild(view.get());
  if (popUps_.empty()) return;
  prunePopUps();
  if (popUps_.empty()) popUpsGone();
}

void MainController::popUpsGone() {
  holdPageInput(false);
  // A page pushed while the pop-up was up set the button itself; the page it covered gets its own back.
  const bool samePage = pageUnderPopUps_.lock() == _hideVo;
  pageUnderPopUps_.reset();
  if (samePage) setBackVisible(backUnderPopUps_);
}

void MainController::holdPageInput(bool hold) {
  // While a pop-up is up (waiting for its reply, say) the page beneath takes no tap that could push another.
  if (windowContainer) windowContainer->getSystemLayer()->setMouseChildren(!hold);
}

void MainController::watchPopUps() {
  if (popUpWatch_ || !rt::Loop::hasCurrent()) return;
  // A pop-up taken off its layer some other way (its page's hide, a direct removal) ends as a close does.
  popUpWatch_ = rt::Loop::current().addFrameListener([this] {
    if (popUps_.empty()) return;
    prunePopUps();
    if (popUps_.empty()) popUpsGone();
  });
}

void MainController::prunePopUps() {
  std::erase_if(popUps_, [](const std::weak_ptr<ulvar::Component>& p) {
    auto v = p.lock();
    return !v || !v->parent();
  });
}

bool MainController::backVisible() {
  auto* ui = view_.window();
  return ui && ui->btn_back->visible();
}

void MainController::setBackVisible(bool b) {
  if (auto* ui = view_.window()) ui->btn_back->setVisible(b);
}

void MainController::setMouseEnable(bool on) {
  if (!windowContainer) return;
  windowContainer->setMouseEnabled(on);
  windowContainer->setMouseChildren(on);
}

void MainController::removeLowerLayers() { windowContainer->removeLowerLayers(); }

void MainController::recoverLowerLayers() { windowContainer->recoverLowerLayers(); }

void MainController::reset() {
  setMouseEnable(true);
  setBackVisible(false);
}

// ---- Header values

void MainController::updateBaseValues(const rt::Handler& doneHandler) {
  // Each call's follow-up rides on its own refresh, so a second call never drops the first's.
  controllerContainer->updateController->updateBaseValues(rt::Handler([this, doneHandler] {
    fillBaseValues();
    doneHandler.execute();
  }));
}

void MainController::updateHeroData(const rt::Handler& doneHandler) {
  controllerContainer->updateController->updateHeroValues(rt::Handler([this, doneHandler] {
    updateHeroTextData();
    doneHandler.execute();
  }));
}

void MainController::setValueItem(module::publicComponents::ValueItemRendererUI* item, const std::string& text) {
  if (item) item->label_value->setText(text);
}

void MainController::fillBaseValues() {
  if (!view_.window()) return;
  MainWindowUI& ui = *view_.window();
  const BaseValueData& v = *model_.baseValues();
  setValueItem(ui.item_1, std::to_string(v.diamond));
  setValueItem(ui.item_2, std::to_string(v.money));
  setValueItem(ui.item_3, std::to_string(v.muscle) + "/" + std::to_string(model_.maxMuscle()));
  setValueItem(ui.item_4, std::to_string(v.magicTickets));
}

void MainController::setExperience(int32_t experience, int32_t maxExp) {
  if (!view_.window()) return;
  MainWindowUI& ui = *view_.window();
  if (maxExp <= 0) {
    // The top level: nothing more to earn, so the bar stays full and nothing is still needed.
    ui.label_exprience_left->setText("0");
    ui.progress_experience_left->setValue(1);
    return;
  }
  ui.label_exprience_left->setText(std::to_string(maxExp - experience));
  ui.progress_experience_left->setValue(static_cast<double>(experience) / maxExp);
}

void MainController::updateHeroTextData() {
  if (!view_.window()) return;
  MainWindowUI& ui = *view_.window();
  const HeroData& hero = *model_.hero();
  ui.label_name->setText(hero.name);
  ui.label_level->setText(std::to_string(hero.level));
  ui.item_head->image_head->setUrl(UrlManager::getUrl(ModelManager::getHeroHeadUrl()));
  const int32_t runeCost = ModelManager::getCurrencGroupRuneTotalCost();
  std::string cost = std::to_string(hero.maxCost());
  if (runeCost > 0) cost += "<font color='#46ff01'>+" + std::to_string(runeCost) + "</font>";
  ui.label_cost->setText(cost);
  ui.label_hp->setText(std::to_string(hero.maxBlood()));
  ui.label_priority_card->setText(std::to_string(model_.priorityCardCount(hero.level)));
  setExperience(hero.experience, hero.maxExp());
}

void MainController::setCurrentGroupName(const std::string& name) {
  if (auto* ui = view_.window()) ui->label_current_group->setText(name);
}

void MainController::setMagicVisible(bool b) {
  if (auto* ui = view_.window()) ui->item_4->setVisible(b);
}

RewardsItemVoPtr MainController::getLevelUpVo() {
  RewardsItemVoPtr vo = std::move(_updateVo);
  _updateVo.reset();
  return vo;
}

void MainController::updateHandler(const rt::Value& message, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(message);
  // A failed push left the stores as they were, and so does the header.
  if (!rc || rc->errno_ != 0 || !rc->content.isObject()) return;
  const rt::Value& p = rc->content;
  HeroData& hero = *model_.hero();
  MainWindowUI* ui = view_.window();

  if (auto level = pushed(p, "level")) {
    if (ui) ui->label_level->setText(std::to_string(*level));
    if (*level > hero.level) {
      auto vo = std::make_shared<RewardsItemVo>();
      vo->type = RewardsType::HERO_LEVEL_UP;
      vo->heroOldLevel = hero.level;
      hero.level = *level;
      vo->name = hero.name;
      vo->heroLevel = *level;
      vo->asset = ModelManager::getHeroHeadUrl();
      vo->heroUpHp = hero.getMaxBlood(vo->heroLevel) - hero.getMaxBlood(vo->heroOldLevel);
      vo->heroUpCost = hero.getMaxCost(vo->heroLevel) - hero.getMaxCost(vo->heroOldLevel);
      _updateVo = vo;
      _oldLevel = std::min(vo->heroOldLevel, _oldLevel);
      _newLevel = vo->heroLevel;
      // The features, the deck keys and the welfare keys the level opened change one record: one write.
      UnlockController::WriteBatch oneWrite(controllerContainer->unlockController);
      if (auto* unlock = controllerContainer->unlockController) unlock->updateLevelChangeList();
      if (auto* decks = controllerContainer->cardGroupController) decks->recordLevels();
      if (auto* menu = controllerContainer->menuController) menu->levelChange();
    }
    updateHeroTextData();
  }
  if (auto experience = pushed(p, "experience")) setExperience(*experience, hero.maxExp());
  if (ui) {
    if (auto muscle = pushed(p, "physicalStrength"))
      setValueItem(ui->item_3, std::to_string(*muscle) + "/" + std::to_string(model_.maxMuscle()));
    if (auto gold = pushed(p, "goldCoin")) setValueItem(ui->item_2, std::to_string(*gold));
    if (auto crystal = pushed(p, "crystal")) setValueItem(ui->item_1, std::to_string(*crystal));
    if (auto tickets = pushed(p, "magicTicket")) setValueItem(ui->item_4, std::to_string(*tickets));
  }
  if (pushed(p, "vipLevel"))
    if (auto* menu = controllerContainer->menuController) menu->vipLevelChange();
  hero.refreshUpdateData();
}

// ---- Stamina purchase

void MainController::showBuyMuscle() {
  const rt::Value cost = model_.muscleCost();
  if (!cost.isObject()) {
    rt::trace("main window: the hero configuration lists no stamina price; no purchase offered");
    return;
  }
  const HeroData& hero = *model_.hero();
  auto* vip = controllerContainer->vipController;
  if (vip && !vip->checkVipLevelEnableBuy("TYPE_MUSSLE", hero.boughtPhysicalStrengthCount, 0, 0,
                                          cost["amount"].toInt32()))
    return;
  const std::string text = std::string(MainConfig::kBuy) + std::to_string(model_.muscleUnit()) +
                           MainConfig::kMuscleCost + ModelManager::getCoinCostText(cost) + MainConfig::kCostEnd;
  controllerContainer->alertController->showChargeAlert(text, rt::Handler(this, &MainController::buyMuscleConfirmed));
}

void MainController::buyMuscleConfirmed() {
  controllerContainer->loaderController->show();
  command->call(GameCommand::HERO_BUY_PHYSICALSTRENGH, rt::Handler(this, &MainController::buyMuscleReplied));
}

void MainController::buyMuscleReplied(const rt::Value& reply, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (rc && rc->errno_ == 0) updateHeroData();
  controllerContainer->loaderController->hide();
}

}  // namespace tarvek
