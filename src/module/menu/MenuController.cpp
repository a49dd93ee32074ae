/*
 * Runs the home page: it requests the stores' data in a chain, pushes the page, refreshes the
 * header values and then applies the sign-in rule or goes on to the guide callback. Control passes
 * from reShow to chainDone, through two header refreshes tracked by refreshing_, and ends in
 * finishShow. Pushes may arrive with no window built, so they keep their state in flags which the
 * next show applies. Taps open other modules, some behind an unlock gate, and a per-frame listener
 * moves clouds and birds until the page hides.
 */
#include "module/menu/MenuController.h"

#include <random>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/alert/AlertController.h"
#include "module/beauty/BeautyController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/chat/ChatPanel.h"
#include "module/competition/CompetitionController.h"
#include "module/devilGod/DevilGodController.h"
#include "module/friend/FriendController.h"
#include "module/gift/GiftBox.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/luckyTable/LuckyTableController.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/main/MainController.h"
#include "module/map/MapController.h"
#include "module/news/NewsController.h"
#include "module/notice/NoticeController.h"
#include "module/orderForArrest/OrderForArrestController.h"
#include "module/setting/SettingController.h"
#include "module/sound/SoundController.h"
#include "module/sound/SoundType.h"
#include "module/store/StoreController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "module/temple/TempleController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/RequestChain.h"
#include "module/util/UrlManager.h"
#include "module/vip/VipController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "util/ModelManager.h"
#include "module/util/ReplyFields.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

using module::menu::MenuUI;
using reply::contentOf;

namespace {
// The engine is held by a shared pointer so that copies of the function continue one sequence
// instead of each repeating it. Results are at least 0 and below 1, which the bird delay relies
// on.
MenuController::Random defaultRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}
}  // namespace

MenuController::MenuController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers),
      model_(gameData),
      view_(&config_),
      random_(defaultRandom()),
      chat_(std::make_unique<ChatPanel>(cmd, gameData, controllers)),
      gift_(std::make_unique<GiftBox>(cmd, gameData, controllers)) {
  model_.config = &config_;
}

MenuController::~MenuController() = default;

// ---- The show chain

void MenuController::showWindow(const rt::Handler& guideCallback) {
  ++windowOpens;
  // Kept in a member because it is needed only at the end of the show, in signInRule, several
  // replies later.
  _guideCallback = guideCallback;
  if (auto* sound = controllerContainer->soundController) {
    sound->switchBackgroundSound(SoundType::BACKGROUND_NORMAL);
    sound->switchButtonClickSound(SoundType::BUTTON_CLICK_NORMAL);
  }
  reShow();
}

// Every return to the home page starts here: the page stack holds this as the re-show function.
void MenuController::reShow() {
  // Every step goes on whatever its reply, and so does a reply that never comes: when the overlay gives up
  // on the chain the page opens with what the stores hold, and the chain's late replies are dropped.
  opening_.end();
  LoaderController* loader = controllerContainer->loaderController;
  // The chain's end or the overlay's limit, whichever comes first: ending the opening drops the other.
  const auto done = [this] {
    opening_.end();
    chainDone();
  };
  // Loads the chat resource group first, then asks for the four stores that the red points and
  // marks are drawn from, none of them with a parameter.
  RequestChain(command, loader, opening_)
      .load(MenuConfig::TYPE_CHAT)
      .then(GameCommand::HERO_LEVEL_REWARD_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::SHOP_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::SIGN_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .run(done);
  if (loader) loader->life().whenEnded(opening_, done);
}

// The order matters: the parts get their host before chat limits are applied, and red points are
// set before the page is pushed. The push registers reShow and hideHandler, so coming back to the
// page repeats the whole chain.
void MenuController::chainDone() {
  MenuUI* ui = view_.window();
  if (!ui) {
    // With no window there is no finishShow to take the overlay down, so it is hidden here.
    controllerContainer->loaderController->hide();
    return;
  }
  hostParts(*ui);
  setRedPoints();
  setChatLimits();
  controllerContainer->mainController->addPageWindow(view_.windowPtr(), "MAIN", rt::Handler(this, &MenuController::reShow),
                                                     rt::Handler(this, &MenuController::hideHandler));
  // Wired now rather than after the header refresh: a failed 500 or 901 must not leave a page without taps.
  wire();
  // Once per controller, not per show; otherwise each return to the home page would write the
  // welcome again.
  if (!_init) {
    chat_->writeWelcome();
    _init = true;
  }
  setBeauty();
  applyInvasionBoxes();
  refreshHeader();
  showMarks();
}

// A feature counts as open here only in unlock state 2. The general mark lights for any one of
// three reasons: runes not all set, a beauty not set while that feature is open, or a group that
// is not full. A locked beauty feature therefore cannot light it by itself.
void MenuController::setRedPoints() {
  MenuUI& ui = *view_.window();
  auto* unlock = controllerContainer->unlockController;
  const bool shopOpen = unlock && unlock->getUnlockState(MenuConfig::SHOP) == 2;
  ui.image_shop_red_point->setVisible(shopOpen && model_.hasFreeBuyItems());
  const bool beautyOpen = unlock && unlock->getUnlockState(MenuConfig::BEAUTY) == 2;
  ui.image_general_red_point->setVisible(!ModelManager::isCurrentRunesAllConfiged() ||
                                         (beautyOpen && !ModelManager::isCurrentBeautyConfiged()) ||
                                         !ModelManager::isGroupFull());
}

// Runs its body once, as the chat panel and the gift box keep their host across shows.
void MenuController::hostParts(MenuUI& ui) {
  if (hosted_) return;
  hosted_ = true;
  chat_->setHost(&ui, ui.btn_msg);
  gift_->setButton(ui.box_box);
}

void MenuController::setChatLimits() {
  chat_->applyShowState(model_.hasGroup(), ModelManager::getMaxLenData()["chatContentMaxLen"].toInt32());
}

// Visibility follows the current beauty's id, while the picture needs a set beauty with a picture
// path. Without one the button keeps the picture it has.
void MenuController::setBeauty() {
  MenuUI& ui = *view_.window();
  ui.btn_beauty->setVisible(ModelManager::getCurrentBeautyId() > 0);
  if (BeautyItemVoPtr beauty = ModelManager::getSetBeautyVo(); beauty && !beauty->assetMiddle().empty())
    ui.btn_beauty->setUrl(UrlManager::getUrl(beauty->assetMiddle()));
}

// Shows what the last pushes reported, including those that came while no window existed.
void MenuController::applyInvasionBoxes() {
  MenuUI& ui = *view_.window();
  showBox(ui.box_devil_god, ui.frame_devil_god, devilSignShown);
  showBox(ui.box_thief, ui.frame_thieves, robberSignShown);
}

void MenuController::showBox(ulvar::Component* box, ulvar::FrameClip* clip, bool shown) {
  box->setVisible(shown);
  if (shown) clip->playFromTo();
}

// Starts the first of two refreshes that run one after the other under the overlay. A success
// continues through the handler passed along, a failure through the observers, and both ways end
// in finishShow. The observers are added on the first show only.
void MenuController::refreshHeader() {
  if (!observing_) {
    // Success goes on through the refreshes' own continuations; a failure only reaches the observers.
    observing_ = true;
    command->addObserver(GameCommand::CURRENCY_GET_INFO, rt::Handler(this, &MenuController::headerRefreshFailed));
    command->addObserver(GameCommand::HERO_GET_INFO, rt::Handler(this, &MenuController::headerRefreshFailed));
  }
  controllerContainer->loaderController->show();
  // Set before the request goes out, so that a reply arriving at once is already recognised as the
  // awaited one.
  refreshing_ = GameCommand::CURRENCY_GET_INFO;
  controllerContainer->mainController->updateBaseValues(rt::Handler(this, &MenuController::baseValuesRefreshed));
}

// A continuation is accepted only while its own code is awaited. If the refresh has already ended
// by failure, refreshing_ is 0 and a late call does nothing.
void MenuController::baseValuesRefreshed() {
  if (refreshing_ != GameCommand::CURRENCY_GET_INFO) return;
  refreshing_ = GameCommand::HERO_GET_INFO;
  controllerContainer->mainController->updateHeroData(rt::Handler(this, &MenuController::heroRefreshed));
}

void MenuController::heroRefreshed() {
  if (refreshing_ != GameCommand::HERO_GET_INFO) return;
  finishShow();
}

// The observers hear replies to these codes whoever asked for them. Replies that cannot be read,
// successes, and codes other than the one now awaited are ignored, so a failed hero request during
// the currency refresh does not end the show.
void MenuController::headerRefreshFailed(const rt::Value& reply, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ == 0 || rc->code != refreshing_) return;
  rt::trace("menu: header refresh " + std::to_string(rc->code) + " failed with errno " + std::to_string(rc->errno_) +
            "; the page goes on with the values held");
  finishShow();
}

// Called straight after refreshHeader without waiting for its replies, so the marks appear from
// the values already held even if a refresh fails.
void MenuController::showMarks() {
  MenuUI& ui = *view_.window();
  setGlow(ui.frame_general_glow, MenuConfig::BTN_BEAUTY);
  setGlow(ui.frame_shop_glow, MenuConfig::BTN_MAIN_SHOP);
  startAmbient();
  // The store's answer replaces the flag a push may have left, so the two agree from each show on.
  friendApplySignShown = model_.hasNewApply();
  ui.image_friend_alert->setVisible(friendApplySignShown);
  ui.image_welfare_alert->setVisible(model_.getHasHeroLevelWelfare());
  vipLevelChange();
}

// The ring is attached to or detached from the button box, not merely hidden. The parent is tested
// before removal because onShop may have detached the shop ring already.
void MenuController::setGlow(ulvar::FrameClip* ring, const char* key) {
  auto* unlock = controllerContainer->unlockController;
  MenuUI& ui = *view_.window();
  if (unlock && unlock->getClickStateEnableClick(key)) {
    ring->setVisible(true);
    ui.box_buttons1->addChild(ring->shared_from_this());
    ring->gotoAndPlay(0);
  } else {
    if (ring->parent()) ring->parent()->removeChild(ring);
    ring->stop();
  }
}

// Clearing refreshing_ first makes any late continuation or failure of the two refreshes fall
// through, so one show does not finish twice.
void MenuController::finishShow() {
  refreshing_ = 0;
  controllerContainer->loaderController->hide();
  wire();
  // The chat panel: a pending private chat opens it; otherwise it is put away on its "all" tab.
  chat_->pageShown();
  signInRule();
}

// The tests run left to right and the news call stands last, because it opens the sign-in window
// and must not run when an earlier test fails. When it reports true the method stops there:
// neither the INIT_GET_INFO request nor the guide callback goes out from this pass.
void MenuController::signInRule() {
  auto* unlock = controllerContainer->unlockController;
  // Once a server day at most: a sign-in that keeps failing goes on as a signed day.
  auto* news = controllerContainer->newsController;
  if (!model_.getIsFirstTimeSign() && unlock && unlock->getUnlockState(MenuConfig::SIGN) != 0 && news &&
      news->showSignWindowOncePerDay())
    return;
  command->call(GameCommand::INIT_GET_INFO);
  runOnce(_guideCallback);
}

// Ends the frame listener before detaching the window, so nothing animates a page that is off the
// display list.
void MenuController::hideHandler() {
  stopAmbient();
  if (MenuUI* ui = view_.window())
    if (auto* parent = ui->parent()) parent->removeChild(ui);
}

// True only if the main controller's shown record holds this very window; a window that is built
// but covered by another page's record does not count. The cast is needed because window() is
// called from a const method.
bool MenuController::pageShown() const {
  auto* main = controllerContainer->mainController;
  auto* ui = const_cast<MenuView&>(view_).window();
  return main && ui && main->shownRecord() && main->shownRecord()->window.get() == ui;
}

// ---- Wiring and taps

void MenuController::wire() {
  // Pairs each control with its tap method so that one loop can register them all. Both VIP
  // buttons share a method, as vipLevelChange shows one or the other by the number of digits.
  MenuUI& ui = *view_.window();
  const std::pair<ulvar::Component*, void (MenuController::*)()> taps[] = {
      {ui.btn_sign, &MenuController::onSign},
      {ui.btn_charge, &MenuController::onCharge},
      {ui.btn_welfare, &MenuController::onWelfare},
      {ui.box_news, &MenuController::onNews},
      {ui.btn_vip_1, &MenuController::onVip},
      {ui.btn_vip_2, &MenuController::onVip},
      {ui.btn_lucky_table, &MenuController::onLuckyTable},
      {ui.btn_menu, &MenuController::onMenu},
      {ui.btn_fight, &MenuController::onFight},
      {ui.btn_competition, &MenuController::onCompetition},
      {ui.btn_learn_fight, &MenuController::onLearnFight},
      {ui.btn_army_battle, &MenuController::onArmyBattle},
      {ui.btn_magic_tower, &MenuController::onMagicTower},
      {ui.btn_general, &MenuController::onGeneral},
      {ui.btn_beauty, &MenuController::onBeauty},
      {ui.btn_strength, &MenuController::onStrength},
      {ui.btn_shop, &MenuController::onShop},
      {ui.btn_temple, &MenuController::onTemple},
      {ui.btn_society, &MenuController::onSociety},
      {ui.box_thief, &MenuController::onThief},
      {ui.box_devil_god, &MenuController::onDevilGod},
      {ui.box_box, &MenuController::onGiftBox},
  };
  // The same listener twice is one listener: wiring again at every show adds nothing.
  for (auto [control, tap] : taps) control->addEventListener(rt::MouseEvent::CLICK, this, tap);
}

// Without an unlock controller the gate is open. Otherwise the tap goes on only when
// clickCheckUnlock returns true, and callers simply do nothing on false.
bool MenuController::gate(int feature) {
  auto* unlock = controllerContainer->unlockController;
  return !unlock || unlock->clickCheckUnlock(feature);
}

void MenuController::onSign() { controllerContainer->newsController->showSignWindow(); }
void MenuController::onCharge() { controllerContainer->newsController->showChargeWindow(); }
void MenuController::onWelfare() { controllerContainer->newsController->showWelfareWindow(); }
void MenuController::onNews() {
  // Records the click and stops the news animation on its first frame before the window opens.
  if (auto* unlock = controllerContainer->unlockController) unlock->setClickStateClicked(MenuConfig::BTN_MAIN_NEWS);
  if (MenuUI* ui = view_.window()) ui->frame_news->gotoAndStop(0);
  controllerContainer->newsController->showActivityWindow();
}
void MenuController::onVip() { controllerContainer->vipController->showWindow(); }
void MenuController::onLuckyTable() {
  if (gate(4)) controllerContainer->luckyTableController->showWindow();
}
void MenuController::onMenu() { controllerContainer->settingController->showWindow(); }
void MenuController::onFight() { controllerContainer->mapController->showWindow(); }
void MenuController::onCompetition() {
  if (gate(7)) controllerContainer->competitionController->showWindow("TYPE_RANK_FIGHT");
}
void MenuController::onLearnFight() {
  if (gate(6)) controllerContainer->competitionController->showWindow("TYPE_LEARN_FIGHT");
}
void MenuController::onArmyBattle() {
  if (gate(10)) controllerContainer->competitionController->showWindow("TYPE_ARMY_BATTLE");
}
void MenuController::onMagicTower() {
  if (gate(30)) controllerContainer->magicTowerController->showWindow();
}
void MenuController::onGeneral() {
  // The guide is ended before the card group page opens; the null test lets the tap work without a
  // guide controller.
  if (auto* guide = controllerContainer->guideContriller) guide->endGuide();
  controllerContainer->cardGroupController->showWindow();
}
void MenuController::onBeauty() {
  if (auto* guide = controllerContainer->guideContriller) guide->endGuide();
  controllerContainer->beautyController->showWindow();
}
void MenuController::onStrength() {
  if (gate(1)) controllerContainer->strengthenLaboratoryController->showWindow();
}
void MenuController::onShop() {
  auto* unlock = controllerContainer->unlockController;
  // Calls the check directly instead of gate() because the button's key has to go along with the
  // feature id.
  if (unlock && !unlock->clickCheckUnlock(40, MenuConfig::BTN_MAIN_SHOP)) return;
  if (MenuUI* ui = view_.window()) {
    // Takes the glow off at once rather than at the next show, where setGlow decides afresh
    // whether to attach it. The parent test covers a ring that is already detached.
    if (ui->frame_shop_glow->parent()) ui->frame_shop_glow->parent()->removeChild(ui->frame_shop_glow);
    ui->frame_shop_glow->stop();
  }
  controllerContainer->storeController->showWindow();
}
void MenuController::onTemple() {
  if (gate(20)) controllerContainer->templeController->showWindow();
}
void MenuController::onSociety() { controllerContainer->friendController->showWindow(); }
void MenuController::onThief() { controllerContainer->orderForArrestController->showWindow(); }
void MenuController::onDevilGod() { controllerContainer->devilWarTrophiesController->showWindow(); }
void MenuController::onGiftBox() { gift_->open(); }

// ---- Level and VIP

void MenuController::vipLevelChange() {
  ++vipLevelChanges;
  MenuUI* ui = view_.window();
  if (!ui) return;
  // The level is split into decimal digits, each used as a frame number. Level 12 shows the
  // two-digit button with frames 1 and 2; level 7 shows the other with frame 7. Only the first two
  // digits are read.
  const std::string digits = std::to_string(model_.getVipLevel());
  const bool two = digits.size() >= 2;
  ui->btn_vip_2->setVisible(two);
  ui->btn_vip_1->setVisible(!two);
  if (two) {
    ui->clip_vip_num_2_1->setFrame(digits[0] - '0');
    ui->clip_vip_num_2_2->setFrame(digits[1] - '0');
  } else {
    ui->clip_vip_num_1_1->setFrame(digits[0] - '0');
  }
}

void MenuController::levelChange() {
  ++levelChanges;
  auto* news = controllerContainer->newsController;
  auto* unlock = controllerContainer->unlockController;
  // Nothing is marked unless there are new welfares to point at, and both controllers must exist
  // before they are asked.
  if (!news || !unlock || !news->getHasNewWelfares()) return;
  unlock->setClickState(MenuConfig::BTN_MAIN_NEWS, 2, false);
  unlock->setClickState(MenuConfig::BTN_NEWS_WELFARE, 2);
}

// ---- Pushes

void MenuController::robberIsComing(const rt::Value& message, const rt::Value&) {
  // The flag is stored even when no window exists; applyInvasionBoxes reads it at the next show.
  robberSignShown = contentOf(message)["robberAppear"].toBoolean();
  if (MenuUI* ui = view_.window()) showBox(ui->box_thief, ui->frame_thieves, robberSignShown);
}

void MenuController::devilIsComing(const rt::Value& message, const rt::Value&) {
  devilSignShown = contentOf(message)["isInvade"].toBoolean();
  if (MenuUI* ui = view_.window()) showBox(ui->box_devil_god, ui->frame_devil_god, devilSignShown);
}

void MenuController::updateFriendApply(const rt::Value& message, const rt::Value&) {
  // Only the number 1 as the content raises the mark; other content lowers it.
  friendApplySignShown = contentOf(message) == rt::Value(1);
  if (MenuUI* ui = view_.window()) ui->image_friend_alert->setVisible(friendApplySignShown);
}

void MenuController::giftHandler(const rt::Value& message, const rt::Value& param) {
  gift_->giftHandler(message, param);
}

void MenuController::chatHandler(const rt::Value& message, const rt::Value& param) {
  chat_->chatHandler(message, param);
}

void MenuController::showPrivateChat(const std::string& name) { chat_->showPrivateChat(name); }

// Hands one message to three receivers in turn. The alert and notice controllers may be absent,
// while the chat panel belongs to this controller and gets each message.
void MenuController::systemHandler(const rt::Value& message, const rt::Value& param) {
  if (auto* alert = controllerContainer->alertController) alert->showAchievementAlert(message, param);
  if (auto* notice = controllerContainer->noticeController) notice->noticeHandler(message, param);
  chat_->systemHandler(message, param);
}

// ---- Clouds and birds

void MenuController::startAmbient() {
  // Guards against a second start when the page is shown again without having been hidden, which
  // would also reset a bird in flight.
  if (ambientOn_) return;
  ambientOn_ = true;
  // Measured once, while upHalf_ is still 0, since the scroll rectangles set later could change
  // the widths reported. A strip 1600 wide gives 800, the distance after which its picture
  // repeats.
  if (MenuUI* ui = view_.window(); ui && upHalf_ == 0) {
    // Measured before the first window is applied: the strips' whole width, two copies of their picture.
    upHalf_ = static_cast<int>(ui->box_top_cloud->width() / 2);
    bigHalf_ = static_cast<int>(ui->box_bottom_big_cloud->width() / 2);
  }
  if (auto* stage = ulvar::App::stage())
    stage->addEventListener(rt::Event::ENTER_FRAME, life_, this, &MenuController::onEnterFrame);
  birdReset();
}

// The cloud positions are left alone, so the next start goes on from where they stopped.
void MenuController::stopAmbient() {
  if (!ambientOn_) return;
  ambientOn_ = false;
  if (auto* stage = ulvar::App::stage())
    stage->removeEventListener(rt::Event::ENTER_FRAME, this, &MenuController::onEnterFrame);
}

// Also the end handler of a bird's flight, so each flight schedules the next. The wait is 100 to
// 249 frames: the random part is cut down to a whole number from 0 to 149. Both birds leave the
// display list, whichever one flew.
void MenuController::birdReset() {
  _birdRunning = false;
  _runBirdCount = 0;
  _runBirdMaxCount = 100 + static_cast<int>(random_() * 150);
  if (MenuUI* ui = view_.window())
    for (ulvar::FrameClip* bird : {ui->frame_birds, ui->frame_bird})
      if (bird->parent()) bird->parent()->removeChild(bird);
}

// The counter goes on rising during a flight, but _birdRunning keeps a second bird from starting
// until birdReset clears both.
void MenuController::onEnterFrame() {
  MenuUI* ui = view_.window();
  if (!ui) return;
  ++_runBirdCount;
  if (!_birdRunning && _runBirdCount >= _runBirdMaxCount) {
    _birdRunning = true;
    // Each clip has an even chance, and it is added to the window only for the length of its
    // flight.
    ulvar::FrameClip* bird = random_() >= 0.5 ? ui->frame_bird : ui->frame_birds;
    ui->addChild(bird->shared_from_this());
    bird->playFromTo({}, {}, rt::Handler(this, &MenuController::birdReset));
  }
  _upCloudRect.x -= _upCloudSpeed;
  // Moving by half the strip's width lands on the same spot of the second copy, so the jump does
  // not show. With a half of 800 and a speed of 2, x goes from 1 to -1 and then to 799.
  if (_upCloudRect.x <= 0) _upCloudRect.x += upHalf_;
  _bigCloudRect.x -= _bigCloudSpeed;
  if (_bigCloudRect.x <= 0) _bigCloudRect.x += bigHalf_;
  ui->box_top_cloud->setScrollRect(_upCloudRect);
  ui->box_bottom_big_cloud->setScrollRect(_bigCloudRect);
  ulvar::Component* small = ui->image_cloud_bottom_small;
  small->setX(small->x() + _smallCloudSpeed);
  // Once past the right edge, the cloud moves back by the view width plus its own, which puts it
  // just outside the left edge. With a view of 1000 and a cloud of 200, x 1000 becomes -200; any
  // overshoot is kept.
  if (small->x() >= _bigCloudRect.width) small->setX(small->x() - (_bigCloudRect.width + small->width()));
}

}  // namespace tarvek
