/*
 * Runs the tower's three screens: the list of towers, the layer page of the tower in _towerId and
 * the turntable of an opened chest. Each screen is filled from the stores after its requests, and
 * opening_ ties those requests to the visit that asked, so late replies draw nothing for a player
 * who has left. On the layer page a chest or guard tap takes the _itemClicked lock, sends its
 * step, then refreshes the page beneath the turntable or the battle. layerRefresh closes the
 * circle: it leaves a passed tower and fills the page again for any other.
 */
#include "module/magicTower/MagicTowerController.h"

#include <algorithm>
#include <memory>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/magicTower/MagicTowerItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerMainUI.h"
#include "layouts/module/magicTower/MagicTowerPageItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerTurnplateUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "layouts/module/publicComponents/StoreValueItemUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/magicTower/MagicTowerConfig.h"
#include "module/rewards/RewardsController.h"
#include "module/sound/SoundController.h"
#include "module/sound/SoundType.h"
#include "module/store/StoreController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/Screen.h"
#include "module/util/UrlManager.h"
#include "module/vip/VipConfig.h"
#include "module/vip/VipController.h"
#include "module/vip/VipType.h"
#include "runtime/core/Trace.h"
#include "runtime/tween/Tween.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::magicTower::MagicTowerItemRendererUI;
using module::magicTower::MagicTowerMainUI;
using module::magicTower::MagicTowerPageItemRendererUI;
using module::magicTower::MagicTowerTurnplateUI;
using module::magicTower::MagicTowerUI;

namespace {

rt::Value allTowers() { return rt::Value::object({{"ids", rt::Value::null()}}); }

rt::Value stepArgs(const MagicTowerStageItemVo& vo) {
  return rt::Value::object({{"towerId", vo.towerId}, {"layerId", vo.layerId}});
}

/// A tap on the component or anything inside it.
bool within(const rt::DisplayObject* target, const rt::DisplayObject* component) {
  // Compares the target itself first, then its parents up to the root; a null target is within
  // nothing.
  for (const rt::DisplayObject* d = target; d; d = d->parent())
    if (d == component) return true;
  return false;
}

}  // namespace

MagicTowerController::MagicTowerController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                           ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.listPage().onBuilt([this](MagicTowerMainUI& ui) {
    ui.list_towers->renderHandler = rt::Handler(this, &MagicTowerController::renderTower);
    ui.list_towers->clickHandler = rt::Handler(this, &MagicTowerController::towerTapped);
  });
  view_.layerPage().onBuilt([this](MagicTowerUI& ui) {
    // The set holds bare cell pointers. A new window's cell may get the address of a dropped one,
    // and would then count as wired and never receive its listeners.
    wired_.clear();
    ui.list_tower->renderHandler = rt::Handler(this, &MagicTowerController::renderCell);
    ui.btn_shop->setClickHandler(rt::Handler(this, &MagicTowerController::shopTapped));
    ui.btn_config_card_group->setClickHandler(rt::Handler(this, &MagicTowerController::deckTapped));
  });
  view_.turnplate().onBuilt([this](MagicTowerTurnplateUI& ui) {
    ui.box_all->addEventListener("click", view_.turnplate().life(), this, &MagicTowerController::turnplateTapped);
  });
}

// ---- The tower list

void MagicTowerController::showWindow() {
  // openLayer frees this mark only at its chain's end, and that chain hangs on the opening
  // replaced below. Without the release here, a chain cut short would leave the towers untappable.
  layerAsked_.release();
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load("TYPE_MAGIC_TOWER")
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) refillList();
      });
}

// Continues the current opening and does not begin one, so the caller must have done that, as
// showWindow and sendReset do.
void MagicTowerController::refillList() {
  controllerContainer->mainController->updateBaseValues();
  // The page fills from what the stores hold, whatever each reply said.
  RequestChain(command, controllerContainer->loaderController, opening_.life())
      .then(GameCommand::TOWER_GET_INFO, allTowers(), {}, false)
      .then(GameCommand::TOWER_GET_TOWERCONTAINER_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::CLOCK_GET_TIME, rt::Value::null(), {}, false)
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) listReplied();
      });
}

void MagicTowerController::listReplied() {
  auto& page = view_.listPage();
  MagicTowerMainUI& ui = page.show();
  view_.isLimitCd = model_.getIsEnableClimbTower();
  view_.updateMainWindowCDTime(model_.getCd());
  ui.label_reset_times->setText(std::to_string(model_.getResetCount()) + MagicTowerConfig::TIME_UNIT);
  // A freshly filled list also lifts the lock that chest and guard taps share.
  _itemClicked = false;
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getTowerList()) rows.push(rt::Value(vo));
  ui.list_towers->setArray(rows);
  // Going back to the list runs showWindow, so the towers are asked for again and not shown as
  // they were left.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MagicTowerController::showWindow));
}

void MagicTowerController::renderTower(MagicTowerItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // Stored before the check, since towerTapped takes the row's tower from here.
  row->data = item;
  auto vo = item.as<MagicTowerItemRendererVo>();
  if (!vo) return;
  row->image_selected->setVisible(vo->enable);
  row->image_disable->setVisible(!vo->enable);
  row->image_icon->setUrl(vo->asset.empty() ? std::string() : UrlManager::getUrl(vo->asset));
  row->label_name->setText(vo->name);
  row->label_current_level->setText(vo->hasDone ? std::string(MagicTowerConfig::HAS_PASSED)
                                                : MagicTowerConfig::CURRENT_LAYER1 + std::to_string(vo->currentLayer) +
                                                      MagicTowerConfig::CURRENT_LAYER2);
  row->label_reset->setText(vo->describe);
  // towerTapped takes this visibility as the sign that a reset is on offer, so both conditions
  // hold there too.
  row->btn_reset->setVisible(vo->isAbleReset && vo->enable);
}

// The order of the checks decides what a tap means. A locked tower only tells its level, whatever
// part was hit; then the reset button counts; an unfinished tower opens its layers; a finished one
// is offered a reset. On the button a free reset is sent at once, while on the row of a finished
// tower it is confirmed first.
void MagicTowerController::towerTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<MagicTowerItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<MagicTowerItemRendererVo>();
  if (!row || !vo) return;
  if (!vo->enableJoin) {
    levelAlert(*vo);
    return;
  }
  const bool onReset = row->btn_reset->visible() && within(click->target.get(), row->btn_reset);
  if (onReset) {
    if (vo->isAbleToFreeReset) sendReset(vo->configId);
    else paidReset(*vo);
    return;
  }
  if (!vo->hasDone) {
    // Its chain has no overlay: a second tap while it is out would only ask the same again.
    if (layerAsked_.busy()) return;
    // Must be set before openLayer, because fillLayer and layerRefresh take the tower from this
    // field and not from an argument.
    _towerId = vo->configId;
    opening_.begin(controllerContainer->mainController);
    layerAsked_.takeUnshaded();
    openLayer();
    return;
  }
  if (!vo->isAbleToFreeReset) {
    paidReset(*vo);
    return;
  }
  const int32_t id = vo->configId;
  controllerContainer->alertController->showAlert(RichText().text(MagicTowerConfig::RESET_1).text(vo->name),
                                                  rt::Handler([this, id] { sendReset(id); }).ownedBy(alive_),
                                                  rt::Handler([] {}));
}

void MagicTowerController::levelAlert(const MagicTowerItemRendererVo& vo) {
  controllerContainer->alertController->showAlert(MagicTowerConfig::LEVEL_NOT_ARRIVED + std::to_string(vo.enableLevel) +
                                                  MagicTowerConfig::LEVEL_NOT_ARRIVED_1);
}

void MagicTowerController::paidReset(const MagicTowerItemRendererVo& vo) {
  auto* alert = controllerContainer->alertController;
  if (!ModelManager::getVipCurrentLevelVo()) {
    // Without a known VIP level no reset may be bought: its cap counts as 0.
    rt::trace("magic tower: no VIP level is known; the paid reset is refused");
    alert->showVipAlert(VipConfig::ALERT5, 1, 0, 0, vo.resetCost);
    return;
  }
  // Passing this check buys nothing yet: the reset is sent only from the charge alert's handler
  // below.
  if (!controllerContainer->vipController->checkVipLevelEnableBuy(VipType::TYPE_MAGIC_TOWER, vo.resetCount, 0, 0,
                                                                  vo.resetCost))
    return;
  // Copied out because vo is a reference, and the handler runs after this method has returned.
  const int32_t id = vo.configId;
  // The price text is the game's own currency wording.
  alert->showChargeAlert(MagicTowerConfig::BUY_TIP + vo.resetCostText + MagicTowerConfig::BUY_TIP_UNIT,
                         rt::Handler([this, id] { sendReset(id); }).ownedBy(alive_));
}

void MagicTowerController::sendReset(int32_t towerId) {
  // Begins a new opening, so requests of the previous one no longer count. The list is then
  // refilled, which brings the new layer, reset count and price into the rows.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .then(GameCommand::TOWER_RESET, rt::Value::object({{"towerId", towerId}}),
            [this](const rt::Value&) { controllerContainer->alertController->showAlert(MagicTowerConfig::RESET_TIP); })
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) refillList();
      });
}

// ---- The layer page

void MagicTowerController::openLayer() {
  // Without the overlay: the page refreshes under the turntable and the battle. Part of the opening that
  // asked, so a player who has left meanwhile gets no layer page pushed.
  RequestChain(command, nullptr, opening_.life())
      .then(GameCommand::CLOCK_GET_TIME, rt::Value::null(), {}, false)
      .then(GameCommand::TOWER_GET_TOWERCONTAINER_INFO, rt::Value::null(), {}, false)
      .run([this] {
        // Released before the check, so the mark is also freed when the player has moved on and
        // the page is not filled.
        layerAsked_.release();
        if (opening_.holds(controllerContainer->mainController)) fillLayer();
      });
}

void MagicTowerController::fillLayer() {
  auto& page = view_.layerPage();
  MagicTowerUI& ui = page.show();
  view_.isLimitCd = model_.getIsEnableClimbTower();
  view_.updateLayerWindowCDTime(model_.getCd());

  const auto cells = model_.getTowerLayerList(_towerId);
  rt::Value rows = rt::Value::array();
  for (const auto& vo : cells) rows.push(rt::Value(vo));
  ui.list_tower->setArray(rows);
  // The first row of the last full view: 10 rows give 6, so a minimum index of 8 asks for 7 and
  // gets 6. With fewer than 4 rows the maximum keeps this at 0, as std::clamp needs an upper bound
  // not below the lower one.
  const int32_t last = std::max(0, static_cast<int32_t>(cells.size()) - MagicTowerConfig::ROWS_IN_VIEW);
  ui.list_tower->setPageIndex(std::clamp(model_.getMinIndex() - 1, 0, last));
  ui.list_tower->update();
  // The cells present after the update are wired here as well as in renderCell; for one already
  // wired the call does nothing.
  for (const auto& item : ui.list_tower->items())
    wireCell(dynamic_cast<MagicTowerPageItemRendererUI*>(item.get()));

  const rt::Value pass = model_.passRewards;
  if (pass.isObject()) {
    ui.label_card_num->setText(pass["card"].isArray() ? "X 1" : "");
    const rt::Value currency = pass["currency"];
    // Just the first currency is shown. Without one, the value and its coin keep what they showed.
    if (currency.isArray() && currency.length() > 0) {
      ui.item_value->label_value->setText(std::to_string(currency[0]["min"].toInt32()));
      ui.item_value->clip_coin->setFrame(ModelManager::getSmallCoinClipIndex(currency[0]["configId"].toInt32()));
    }
  }

  // Coming back from another screen refreshes the layer, which may also leave the tower if it has
  // been passed meanwhile.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MagicTowerController::layerRefresh));

  auto* unlock = controllerContainer->unlockController;
  // Without the unlock controller the ring stays off. A hidden ring is stopped too, so it does not
  // play on unseen.
  const bool ring = unlock && unlock->getClickStateEnableClick(MagicTowerConfig::BTN_MAIN_GENERAL);
  ui.frame_general->setVisible(ring);
  if (ring) ui.frame_general->gotoAndPlay(0);
  else ui.frame_general->stop();
}

void MagicTowerController::wireCell(MagicTowerPageItemRendererUI* cell) {
  // The insert fails for a cell already wired. Lists render the same cell many times, and each
  // extra listener would make one tap act again.
  if (!cell || !wired_.insert(cell).second) return;
  const rt::Lifetime& life = view_.layerPage().life();
  // The cell is found again at the tap, so a recycled cell acts for the row it shows then.
  auto weak = cell->weak_from_this();
  // Holding the cell weakly keeps the listeners on its images from keeping it alive. A cell that
  // is gone comes out as null, which both tap methods check.
  auto cellOf = [weak] { return dynamic_cast<MagicTowerPageItemRendererUI*>(weak.lock().get()); };
  for (auto* image : {cell->image_left_close_box, cell->image_right_close_box})
    image->addEventListener("click", life, [this, cellOf](rt::Event&) { chestTapped(cellOf()); });
  for (auto* image : {cell->image_left_boss, cell->image_right_boss})
    image->addEventListener("click", life, [this, cellOf](rt::Event&) { guardTapped(cellOf()); });
}

void MagicTowerController::renderCell(MagicTowerPageItemRendererUI* cell, const rt::Value& item) {
  if (!cell) return;
  wireCell(cell);
  // The tap methods read the row's stage from here, which is how a reused cell acts for its
  // present row.
  cell->data = item;
  auto vo = item.as<MagicTowerStageItemVo>();
  if (!vo) return;
  MagicTowerView::drawCell(*cell, *vo);
  // The cost label belongs to the page, not to the cell, so only the current stage may write it;
  // otherwise the last cell drawn would decide the number.
  if (vo->state == MagicTowerStageItemVo::CURRENT)
    if (MagicTowerUI* ui = view_.layerPage().ui()) ui->label_cost_musle->setText(std::to_string(vo->costMusle));
}

void MagicTowerController::layerRefresh() {
  // The tower's state is asked for first because getTowerHasPass below depends on it. openLayer
  // then runs inside the opening begun here.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .then(GameCommand::TOWER_GET_INFO, allTowers(), {}, false)
      .run([this] {
        if (!opening_.holds(controllerContainer->mainController)) return;
        // A passed tower has no stage left to play, so the page goes back and is not filled again.
        if (model_.getTowerHasPass(_towerId)) controllerContainer->mainController->goBack(true);
        else openLayer();
      });
}

void MagicTowerController::chestTapped(MagicTowerPageItemRendererUI* cell) {
  if (_itemClicked || !cell) return;
  if (auto* sound = controllerContainer->soundController) sound->play(SoundType::BUTTON_CLICK_MAGIC_TOWER);
  auto vo = cell->data.as<MagicTowerStageItemVo>();
  if (!vo || vo->state != MagicTowerStageItemVo::CURRENT) return;
  // Taken before the request and given back on failure or at the chain's end, so a second tap
  // cannot send the same step twice. Every way out has to clear it, or chests and guards stay dead
  // until the list is filled again.
  _itemClicked = true;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::TOWER_TURN_TABLE, stepArgs(*vo), [this](const rt::Value& c) { chestReply_ = c; })
      .onFailed([this](int, const std::string&) { _itemClicked = false; })
      .run([this] {
        _itemClicked = false;
        // The refresh is sent first and the turntable opens without waiting for it. The turntable
        // lives on chestReply_ alone, so the page may change beneath it.
        layerRefresh();
        spin();
      });
}

void MagicTowerController::guardTapped(MagicTowerPageItemRendererUI* cell) {
  if (_itemClicked || !cell) return;
  auto vo = cell->data.as<MagicTowerStageItemVo>();
  // Stricter than the chest: the stage must be current and also hold a boss, so a tap on another
  // picture of a guard sends nothing.
  if (!vo || vo->state != MagicTowerStageItemVo::CURRENT || !vo->isBoss) return;
  _itemClicked = true;
  // Emptied so that an id from an earlier fight cannot start a battle; startGuardBattle takes an
  // empty id as no fight.
  fightId_.clear();
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::TOWER_FIGHT_WITH_GUARD, stepArgs(*vo),
            [this](const rt::Value& c) { fightId_ = c["fightId"].isUndefined() ? "" : store::textOf(c["fightId"]); })
      .onFailed([this](int, const std::string&) { _itemClicked = false; })
      .run([this] {
        _itemClicked = false;
        layerRefresh();
        startGuardBattle();
      });
}

void MagicTowerController::startGuardBattle() {
  if (fightId_.empty()) {
    rt::trace("magic tower: the guard fight reply names no fight; no battle starts");
    return;
  }
  controllerContainer->fightController->showView(FightType::MAGIC_TOWER, fightId_, {},
                                                 rt::Handler(this, &MagicTowerController::layerRefresh));
}

void MagicTowerController::shopTapped() { controllerContainer->storeController->showWindow(); }

void MagicTowerController::deckTapped() {
  // Marks the same key that fillLayer asks about. The ring is hidden right here as well, since
  // fillLayer would do so only at the next fill.
  if (auto* unlock = controllerContainer->unlockController)
    unlock->setClickStateClicked(MagicTowerConfig::BTN_MAIN_GENERAL);
  if (MagicTowerUI* ui = view_.layerPage().ui()) {
    ui->frame_general->setVisible(false);
    ui->frame_general->stop();
  }
  controllerContainer->cardGroupController->showWindow();
}

// ---- The turntable

double MagicTowerController::pointerAngle(const rt::Value& rewardIndex) {
  // Anything but a number becomes -1, which no sector matches, and so ends in the trace below.
  const double i = rewardIndex.isNumber() ? rewardIndex.toNumber() : -1;
  // Three whole turns plus the sector: index 2 gives 1080 + 90 * 2 = 1260. Comparing with exact
  // values also turns away fractions such as 1.5.
  if (i == 0 || i == 1 || i == 2 || i == 3) return MagicTowerConfig::POINTER_TURNS + MagicTowerConfig::POINTER_SECTOR * i;
  rt::trace("magic tower: the turntable reply's sector is outside 0 to 3; the pointer stops at the start");
  return MagicTowerConfig::POINTER_TURNS;
}

void MagicTowerController::spin() {
  // Locks the turntable against taps until its rewards have been shown; rewardsShown opens it
  // again.
  _rewardsDone = false;
  auto& plate = view_.turnplate();
  plate.hide();  // a new turntable for each chest
  MagicTowerTurnplateUI& ui = plate.show();
  ui.box_pointer->setRotation(MagicTowerConfig::POINTER_REST);
  rt::TweenVars vars;
  vars.to = {{"rotation", pointerAngle(chestReply_["rewardIndex"])}};
  vars.ease = rt::Ease::QuadOut;
  // Owned by the turntable, so the tween and its completion handler go with it and no rewards
  // appear for a plate already dropped.
  vars.owner = plate.life();
  vars.onComplete = rt::Handler(this, &MagicTowerController::showChestRewards);
  rt::Tween::to(rt::tweenTarget(ui.box_pointer->shared_from_this()), MagicTowerConfig::SPIN_SECONDS, std::move(vars));
  controllerContainer->mainController->popUp(plate.window());
}

void MagicTowerController::showChestRewards() {
  // The chest's own rewards come first, then those for passing the tower, all in one window.
  // chestReply_ must stay untouched from the reply until here, as the spin lies in between.
  RewardsItemVoList list = RewardsController::getList(chestReply_["rewards"], true);
  RewardsItemVoList pass = RewardsController::getList(chestReply_["passRewards"], true);
  list.insert(list.end(), pass.begin(), pass.end());
  // Owned by this turntable's life, so a late close cannot unlock the turntable of a later chest.
  controllerContainer->rewardsController->showWindow(
      list, rt::Handler(this, &MagicTowerController::rewardsShown).ownedBy(view_.turnplate().life()));
}

void MagicTowerController::rewardsShown() { _rewardsDone = true; }

void MagicTowerController::turnplateTapped() {
  if (!_rewardsDone) return;
  auto& plate = view_.turnplate();
  // Only the tower's own tweens stop; other screens' run on.
  for (const PageLife* p : {static_cast<const PageLife*>(&view_.listPage()), static_cast<const PageLife*>(&view_.layerPage()),
                            static_cast<const PageLife*>(&plate)})
    rt::Tween::killOwner(p->life());
  // Taken off the screen before hide drops the window that this call needs.
  controllerContainer->mainController->removePopUp(plate.window());
  plate.hide();
}

}  // namespace tarvek
