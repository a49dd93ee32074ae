/*
 * Runs the deck overview and a read-only lineup pop-up, which share one window; _isPop tells which
 * form is wanted. The overview fetches from the server into the stores, and buildPage then fills
 * the view from them, while the pop-up draws the data handed to showBattleArray. Switching tabs
 * shows the group at once and, if it holds anything, asks the server to make it current. Apart
 * from the page, level-ups are announced by a queue of alerts shown one at a time, after which the
 * waiting handlers run. recordLevels has to come before checkLevelChange, which reads the levels
 * it stored.
 */
#include "module/cardGroup/CardGroupController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/UList.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/beauty/BeautyController.h"
#include "module/cardGroup/CardGroupConfig.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/loader/LoadType.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "module/util/UrlManager.h"
#include "module/vip/VipController.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/FrameClip.h"
#include "util/ModelManager.h"

namespace tarvek {

using UI = CardGroupView::UI;

namespace {

const rt::Value kAllIds = rt::Value::object({{"ids", rt::Value::null()}});

// A button ring that plays goes on top of the page, one that does not leaves it.
void buttonRing(UI& ui, ulvar::FrameClip* ring, bool plays) {
  if (plays) {
    ring->setVisible(true);
    ui.addChild(ring->shared_from_this());
    ring->gotoAndPlay(0);
  } else {
    ring->removeFromContainer();
    ring->stop();
  }
}

// Unlike the button rings, a tab's ring stays in the page and is only hidden, so it keeps its
// place among the other children.
void tabRing(ulvar::FrameClip* ring, bool plays) {
  ring->setVisible(plays);
  if (plays) ring->gotoAndPlay(0);
  else ring->stop();
}

}  // namespace

CardGroupController::CardGroupController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.tabHandler = rt::Handler(this, &CardGroupController::tabChanged);
  view_.slotHandler = rt::Handler(this, &CardGroupController::slotTapped);
  // The listener is bound to the window's life, not the controller's, because the wiring is
  // repeated for each window that is built.
  view_.built = [this](UI& ui) { ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &CardGroupController::onTap); };
}

void CardGroupController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

// ---- The page

void CardGroupController::showWindow() {
  // Clearing the flag here also calls off a lineup whose resources are still loading: its callback
  // shows the pop-up only while _isPop is set.
  _isPop = false;
  // The fetch goes on whatever each reply's errno: the page shows what the stores hold.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::CARD_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::BEAUTY_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::RUNE_GET_INFO, kAllIds, {}, false)
      .then(GameCommand::HERO_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::TROOP_GET_INFO, kAllIds, {}, false)
      .run([this] { buildPage(); });
}

void CardGroupController::buildPage() {
  // An open pop-up holds the shared window inside its holder, so it is taken down before the
  // window is shown as a page.
  if (holder_) closePopUp();
  _isPop = false;
  UI& ui = view_.window().show();
  ui.box_title->setVisible(false);
  ui.btn_help->setVisible(true);
  controllerContainer->loaderController->hide();
  guide(GuideEvent::CLICK_HERO_BUTTON);
  ui.box_lock->setVisible(false);
  ui.image_back->setVisible(false);
  ui.box_buttons->setVisible(true);
  ui.box_labels->setVisible(true);
  ui.label_click_return->setVisible(false);
  view_.showTabs(model_.openGroupCount());
  const int current = model_.currentGroup();
  if (current < 0 || current >= CardGroupConfig::kGroups)
    rt::trace("card group: the current group " + std::to_string(current) + " is no group 0-3, no tab is selected");
  view_.selectTab(current);
  fillGroup(-1);
  MainController* main = controllerContainer->mainController;
  // Groups count from 0 but their names from 1: group 0 is shown as 卡组1 and group 3 as 卡组4.
  main->setCurrentGroupName(CardGroupConfig::GROUP_NAME + std::to_string(current + 1));
  view_.window().push(main, "HERO_INFO", rt::Handler(this, &CardGroupController::showWindow));
  setRings();
}

// The index goes unchanged to all three getters, so cards, runes and beauty belong to the same
// group. buildPage passes -1, while setGroup passes the index of the tapped tab.
void CardGroupController::fillGroup(int index) {
  view_.fill(ModelManager::getCurrentCardList(index), ModelManager::getCurrentRuneList(index),
             ModelManager::getCurrentBeautyVo(index));
  controllerContainer->mainController->updateHeroTextData();
}

void CardGroupController::setRings() {
  UI* ui = view_.window().ui();
  auto* unlock = controllerContainer->unlockController;
  if (!ui || !unlock) return;
  // Two causes can play the beauty ring: an enabled click state, or feature state 2 while the
  // current group has no beauty set. Once a beauty is set, only the click state counts.
  const bool beauty = unlock->getClickStateEnableClick(UnlockType::BTN_BEAUTY) ||
                      (unlock->getUnlockState(CardGroupConfig::kBeautyFeature) == 2 && !ModelManager::isCurrentBeautyConfiged());
  buttonRing(*ui, ui->frame_config_beauty, beauty);
  buttonRing(*ui, ui->frame_general, !ModelManager::isGroupFull());
  buttonRing(*ui, ui->frame_rune, !ModelManager::isCurrentRunesAllConfiged());
  ulvar::FrameClip* rings[] = {ui->frame_group_2, ui->frame_group_3, ui->frame_group_4};
  // The first tab has neither a ring nor a highlight key, so the loop starts at 1 and tab i uses
  // rings[i - 1]: tab 3 takes frame_group_4.
  for (int i = 1; i < CardGroupConfig::kGroups; ++i)
    tabRing(rings[i - 1], unlock->getClickStateEnableClick(CardGroupConfig::groupKey(i)));
}

// ---- Switching groups

void CardGroupController::tabChanged(int index) { setGroup(index); }

void CardGroupController::setGroup(int groupIndex) {
  // Filling from the stores first shows the tapped group without waiting for a reply. An empty
  // group gets no further than this: it is displayed, but the server is not asked to make it
  // current.
  fillGroup(groupIndex);
  if (!ModelManager::isGroupEmpty(groupIndex)) {
    // The rebuild selects the tab of whatever group the server keeps current, also after a refused 402.
    RequestChain(command, controllerContainer->loaderController, view_.window().life())
        .then(GameCommand::TROOP_GROUP_ENABLE, rt::Value::object({{"index", groupIndex}}), {}, false)
        .then(GameCommand::TROOP_GET_INFO, kAllIds, {}, false)
        .run([this] { buildPage(); });
  }
  // The null key of group 0 also guards the array below: only indexes 1 to 3 get through, which
  // become ring positions 0 to 2.
  if (const char* key = CardGroupConfig::groupKey(groupIndex)) {
    // setRings reads the state under this same key, so the click is recorded as well as the ring
    // stopped; stopping alone would not last past the next rebuild.
    if (auto* unlock = controllerContainer->unlockController) unlock->setClickStateClicked(key);
    if (UI* ui = view_.window().ui()) {
      ulvar::FrameClip* rings[] = {ui->frame_group_2, ui->frame_group_3, ui->frame_group_4};
      tabRing(rings[groupIndex - 1], false);
    }
  }
}

// ---- Taps

void CardGroupController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  // In the pop-up form a tap anywhere on the page closes it, so none of the overview's buttons
  // below can act on a lineup.
  if (_isPop) return closePopUp();
  // The configuration windows open for the tab selected in the view, which can be an empty group
  // that the server does not keep as current.
  const int tab = view_.selectedIndex();
  if (isWithin(t, ui->btn_help)) {
    controllerContainer->alertController->showAlert(std::string(CardGroupConfig::HELP));
  } else if (isWithin(t, ui->btn_config_cards)) {
    if (auto* g = controllerContainer->guideContriller) g->endGuide();
    controllerContainer->configCardGroupController->showWindow(tab);
  } else if (isWithin(t, ui->btn_config_runes)) {
    controllerContainer->configCardGroupController->showRuneWindow(tab);
  } else if (isWithin(t, ui->btn_config_harem) || isWithin(t, ui->box_beauty)) {
    auto* unlock = controllerContainer->unlockController;
    if (unlock && unlock->clickCheckUnlock(CardGroupConfig::kBeautyFeature))
      controllerContainer->beautyController->showConfigWindow(tab);
  }
}

void CardGroupController::slotTapped(ulvar::ListClickEvent* click) {
  // Slots do nothing in the pop-up form; the tap is left to the listeners that close it.
  if (_isPop || !click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  if (!vo) return;
  // A filled, unlocked slot opens the item's detail, and a locked rune slot tells which VIP level
  // opens it. An empty unlocked slot and a locked card slot do nothing.
  if (vo->hasContent && !vo->isLocked) {
    controllerContainer->cardInfoController->showWindow(vo, true, CardInfoState::NO_DISBOARD_BUTTON);
  } else if (vo->isLocked && !vo->isCard) {
    if (auto* vip = controllerContainer->vipController) vip->showVipRuneOpenAlert(vo->vipOpenLevel);
  }
}

// ---- The lineup pop-up

void CardGroupController::showBattleArray(const std::string& name, int level, const std::string& icon,
                                          const rt::Value& cards, const rt::Value& runes, const rt::Value& beautys) {
  // The flag and the data are set before loading starts, since the pop-up is built later in the
  // callback. If a second call comes before the first load ends, both callbacks draw the newer
  // lineup.
  _isPop = true;
  _lineup = rt::Value::object(
      {{"name", name}, {"level", level}, {"icon", icon}, {"cards", cards}, {"runes", runes}, {"beautys", beautys}});
  std::vector<std::string> paths = LoadType::getResURlByType(kResourceType);
  controllerContainer->loaderController->loadUrlList(paths, rt::Handler([this, alive = rt::LifetimeRef(alive_)] {
    // The lifetime is tested first because _isPop is a member and may be read only while the
    // controller exists. An overview opened in the meantime has cleared the flag, and then nothing
    // is shown.
    if (!alive.expired() && _isPop) showPopUp();
  }));
}

void CardGroupController::showPopUp() {
  if (holder_) closePopUp();
  // closePopUp clears the flag, so it is set again here; otherwise taps in the new pop-up would be
  // handled as taps on the overview.
  _isPop = true;
  // A page of the overview under the pop-up is dropped: the two forms share one window.
  view_.window().hide();
  UI& ui = view_.window().show();
  ui.label_name->setText(_lineup["name"].toString());
  const std::string icon = _lineup["icon"].toString();
  ui.item_head->image_head->setUrl(icon.empty() ? std::string() : UrlManager::getUrl(icon));
  ui.label_level->setText(std::to_string(_lineup["level"].toInt32()));
  ui.btn_help->setVisible(false);
  ui.box_title->setVisible(true);
  auto holder = ulvar::make<ulvar::Box>();
  holder->setSize(MainController::kPageWidth, 960);
  holder->setBackGroud(true);
  ui.setY(MainController::kPageTop);
  holder->addChild(view_.window().window());
  // The holder listens too, so a tap beside the page but within the holder also closes the pop-up.
  holder->addEventListener(rt::MouseEvent::CLICK, view_.window().life(), [this](rt::Event&) { closePopUp(); });
  holder_ = holder;
  controllerContainer->mainController->popUp(holder_);
  ui.image_back->setVisible(true);
  const int level = _lineup["level"].toInt32();
  const rt::Value beautys = _lineup["beautys"];
  // The level goes to both list builders along with the lineup's own data, so the player's groups
  // are not used here. Only the first beauty is shown, and an empty list gives null.
  view_.fill(ModelManager::getCardListWithDataArray(level, _lineup["cards"]),
             ModelManager::getRuneListWithDataArray(level, _lineup["runes"]),
             beautys.length() > 0 ? ModelManager::getBeautyVoWithData(beautys[0]) : nullptr);
  ui.box_lock->setVisible(false);
  ui.box_buttons->setVisible(false);
  ui.box_labels->setVisible(false);
  // setRings runs only for the overview, so the tab rings have to be stopped separately for a
  // lineup.
  for (ulvar::FrameClip* ring : {ui.frame_group_2, ui.frame_group_3, ui.frame_group_4}) tabRing(ring, false);
  ui.label_click_return->setVisible(true);
}

void CardGroupController::closePopUp() {
  // The holder is moved out and the flag cleared before anything is removed, so a close that
  // arrives during the removal finds no holder and does not remove it twice. The window is hidden
  // even when there was no holder.
  ulvar::ComponentPtr holder = std::move(holder_);
  holder_.reset();
  _isPop = false;
  if (holder) controllerContainer->mainController->removePopUp(holder);
  view_.window().hide();
  controllerContainer->loaderController->dispose(kResourceType);
}

// ---- Level-ups

std::vector<int32_t> CardGroupController::openedCards() const { return ModelManager::getUnlockCardSet(_oldLevel, _newLevel); }
std::vector<int32_t> CardGroupController::openedGroups() const {
  return ModelManager::getUnlockCardGroupSet(_oldLevel, _newLevel);
}
std::vector<int32_t> CardGroupController::openedRunes() const { return ModelManager::getUnlockRuneSet(_oldLevel, _newLevel); }

void CardGroupController::recordLevels() {
  MainController* main = controllerContainer->mainController;
  auto* unlock = controllerContainer->unlockController;
  if (!main || !unlock) return;
  // The three opened… lists are worked out from these two members, so both levels are stored
  // before any list is asked for. They stay stored for checkLevelChange, which asks again.
  _newLevel = main->getNowLevel();
  _oldLevel = main->getOldLevel();
  const auto cards = openedCards(), groups = openedGroups(), runes = openedRunes();
  if (!cards.empty() || !groups.empty() || !runes.empty()) unlock->setClickState(UnlockType::BTN_MAIN_GENERAL, 2, false);
  // Opened group 1 marks BTN_GENERAL_GROUP_2, the key setRings reads for the second tab; an index
  // outside 1 to 3 has no key and is skipped.
  for (int32_t g : groups)
    if (const char* key = CardGroupConfig::groupKey(g)) unlock->setClickState(key, 2, false);
  // All marks are saved together in one call, and only if the level-up opened something.
  if (!cards.empty() || !groups.empty() || !runes.empty()) unlock->saveData();
}

void CardGroupController::checkLevelChange(const rt::Handler& doneHandler) {
  // The handler is queued even when no level changed: with no texts waiting and no alert showing,
  // showQueue runs it right away.
  _doneHandlers.push_back(doneHandler);
  MainController* main = controllerContainer->mainController;
  if (main && main->getIsLevelChange()) {
    _levelChanged = true;
    // showQueue takes texts from the back, so if all three are added the rune text shows first,
    // then the group text and last the card text.
    if (!openedCards().empty()) _unlockAlertQueue.emplace_back(CardGroupConfig::CARD_CELL_OPENED);
    if (!openedGroups().empty()) _unlockAlertQueue.emplace_back(CardGroupConfig::GROUP_OPENED);
    if (!openedRunes().empty()) _unlockAlertQueue.emplace_back(CardGroupConfig::RUNE_CELL_OPENED);
  }
  // Alerts of an earlier call still showing take these texts along; its end runs this call's done too.
  if (!_alerting) showQueue();
}

void CardGroupController::showQueue() {
  if (!_unlockAlertQueue.empty()) {
    _alerting = true;
    std::string text = std::move(_unlockAlertQueue.back());
    _unlockAlertQueue.pop_back();
    auto* alerts = controllerContainer->alertController;
    // Each alert gets its own number, which its hide callback carries. If alert 5 is showing and
    // the callback of alert 4 comes late or twice, alertEnded ignores it and the queue does not
    // skip a text.
    const uint64_t token = ++_alertToken;
    // The handler is kept in a member because alertAlive finds this alert in the alert queue by
    // comparing handlers.
    _alertHide = rt::Handler([this, token] { alertEnded(token); }).ownedBy(alive_.ref());
    alerts->showAlert(text, {}, {}, _alertHide);
    // One listener serves all alerts, and the flag keeps a second from being added. If the alert
    // window is not usable yet, the next alert tries again.
    if (!_watchingAlerts && alerts->view().alertUsable()) {
      _watchingAlerts = true;
      alerts->view().alert().addEventListener(rt::Event::REMOVED_FROM_STAGE, alive_,
                                              [this, alerts](rt::Event& e) {
                                                // The target is compared so that only the removal of
                                                // the alert window itself counts, not that of
                                                // something inside it.
                                                if (e.target() == &alerts->view().alert()) alertWindowLeft();
                                              });
    }
    return;
  }
  // All state is reset and the handlers are moved to a local list before any of them runs. A
  // handler may call checkLevelChange again; that call then starts a round of its own and cannot
  // change the list being looped over.
  _alerting = false;
  _alertHide = {};
  const bool changed = _levelChanged;
  _levelChanged = false;
  std::vector<rt::Handler> done = std::move(_doneHandlers);
  _doneHandlers.clear();
  for (const rt::Handler& h : done) h.execute();
  if (!changed) return;
  // The tutorial plays a list only on its own screen with nothing over it, so new-feature announcements
  // or a feature tried from one only put the list off until the stage list shows again.
  auto* g = controllerContainer->guideContriller;
  // The second guide is tried only when the first does not start and the hero is at least level 3;
  // at level 2 a refused first guide is the end of it.
  if (g && !g->startGuide("firstFightOver") && ModelManager::getHeroLevel() >= 3) g->startGuide("secondLevelOver");
}

void CardGroupController::alertEnded(uint64_t token) {
  if (_alerting && token == _alertToken) showQueue();
}

void CardGroupController::alertWindowLeft() {
  // With no level-up alert pending, the removal concerns someone else's alert and is ignored.
  if (!_alerting) return;
  // Looked at once the queue has moved on: a close shows the next alert (or ours ended by its callback).
  rt::Loop::current().post([this, alive = alive_.ref(), token = _alertToken] {
    // The lifetime comes first because the other tests read members. A changed token means the
    // next alert is already up, and a live alert means the window was only taken off for a while;
    // in both cases the queue must not advance.
    if (alive.expired() || !_alerting || token != _alertToken || alertAlive()) return;
    rt::trace("deck: a level-up alert was taken away without its close; the alerts go on");
    showQueue();
  });
}

// A showing alert window is not enough, since it may hold another caller's alert. Ours counts as
// alive only if an entry in the alert queue also carries the current hide handler.
bool CardGroupController::alertAlive() const {
  auto* alerts = controllerContainer->alertController;
  if (!alerts || !alerts->alertShowing()) return false;
  for (const auto& r : alerts->queue())
    if (r.hide == _alertHide) return true;
  return false;
}

}  // namespace tarvek
