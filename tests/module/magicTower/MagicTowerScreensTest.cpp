// The tower as a player uses it from the home page's tower button against the fixture world: the tower list
// and its resets, the layer page's stair, a chest's turntable and rewards, the guard battles and the
// countdowns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/AlertUI.h"
#include "module/fight/BattleRun.h"
#include "module/alert/AlertView.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/magicTower/MagicTowerItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerMainUI.h"
#include "layouts/module/magicTower/MagicTowerPageItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerTurnplateUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "layouts/module/publicComponents/StoreValueItemUI.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/sound/SoundController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "runtime/tween/Tween.h"
#include "support/FakeBattleServer.h"
#include "util/ModelManager.h"
#include "ulvar/core/components/Label.h"

namespace {

using tarvek::MagicTowerController;
using tarvek::MagicTowerItemRendererVo;
using tarvek::MagicTowerStageItemVo;
using tarvek::module::magicTower::MagicTowerItemRendererUI;
using tarvek::module::magicTower::MagicTowerPageItemRendererUI;

// Drives the real pages through taps and reads them back. Tests change the fake server's tower
// state first, then open or reopen the list so that the pages load it. openLayer needs the list on
// top, and cell and states need the layer page open.
class TowerScreens : public maintest::MainWorld {
protected:
  // The replies are set here so that they stand before a test calls openMain. A test that wants
  // another reply, such as a different VIP level, sets it again before it opens the list.
  TowerScreens() {
    // The tower (feature 30) and automatic play (12) open at the fixture hero's level 3.
    rt::Value open = testsupport::loadJsonFixture("2200.json");
    open.push(testsupport::json(R"({"type": 30, "level": 3, "describe": "魔塔"})"));
    open.push(testsupport::json(R"({"type": 12, "level": 3, "describe": "自动战斗"})"));
    server.answer(2200, open);
    // VIP 1, the fixture player's level, allows two bought resets a day.
    server.answer(3600, testsupport::json(R"([
        {"level": 0, "maxBuyPhysicalStrengthCount": 2, "maxResetTowerCount": 0},
        {"level": 1, "maxBuyPhysicalStrengthCount": 5, "maxResetTowerCount": 2}])"));
    // Ownership moves to the installed backend; sounds only borrows it and is valid until another
    // backend is installed, which the destructor does.
    auto backend = std::make_unique<rt::RecordingSoundBackend>();
    sounds = backend.get();
    rt::SoundBackend::install(std::move(backend));
  }
  ~TowerScreens() override { rt::SoundBackend::install(nullptr); }

  MagicTowerController& tower() { return *controllers().magicTowerController; }
  // Null while the list window does not exist, as under an open layer page, so the tests fetch it
  // anew after each change of page and do not keep the pointer.
  tarvek::module::magicTower::MagicTowerMainUI* list() { return tower().view().listPage().ui(); }
  tarvek::module::magicTower::MagicTowerUI* layer() { return tower().view().layerPage().ui(); }
  /// Home → the tower button → the tower list.
  void openList() {
    openMain();
    bool loaded = false;
    // The sounds are loaded and switched on before the button is tapped, since towerPlays can
    // count only what reaches the backend.
    controllers().soundController->load(rt::Handler([&loaded] { loaded = true; }));
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    controllers().soundController->setBackSoundEnable(true);
    // Taken after the home page and the sounds have loaded and just before the tap, so
    // codesFrom(listFrom) holds what opening the list asked for and not what came earlier.
    listFrom = server.requests().size();
    ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_magic_tower));
    ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
    driver.frame(3);
  }
  /// The list's fill behind the header refresh: the overlay goes off before its 30 has come back.
  void waitRefilled(size_t clocks) {
    // clocks must be the number of 30 requests counted before the action that causes the refresh.
    // One request more shows that the refresh has begun; onTop and settled alone could already
    // hold for the old page.
    ASSERT_TRUE(waitFor([&] { return server.requestsOf(30).size() > clocks && onTop(list()) && settled(); }));
    driver.frame(3);
  }
  // Asks the controller directly instead of going through the home page; this is how a test brings
  // changed server state into the list.
  void reopenList() {
    const size_t clocks = server.requestsOf(30).size();
    tower().showWindow();
    waitRefilled(clocks);
  }
  // The row must be in view, unpassed and within the hero's level: a passed tower's name asks
  // about a reset instead, and one above the level answers with an alert, so the wait for the
  // layer page would fail.
  void openLayer(int32_t towerId) {
    ASSERT_NE(row(towerId), nullptr);
    ASSERT_TRUE(driver.tap(*row(towerId)->label_name));
    ASSERT_TRUE(waitFor([&] { return onTop(layer()) && settled(); }));
    driver.frame(6);
  }
  MagicTowerItemRendererUI* row(int32_t id) {
    if (!list()) return nullptr;
    for (const auto& r : list()->list_towers->items()) {
      auto vo = r->data.as<MagicTowerItemRendererVo>();
      // A renderer without a parent or hidden is skipped, so one that is off the list but still
      // holds a tower's data is not taken for its row.
      if (vo && vo->configId == id && r->parent() && r->visible()) return dynamic_cast<MagicTowerItemRendererUI*>(r.get());
    }
    return nullptr;
  }
  /// The cell view showing stair row index (0 the roof), when it is in view.
  MagicTowerPageItemRendererUI* cell(size_t index) {
    // Matches by the row's data, not by position among the renderers, because the list shows about
    // four rows of the stair at a time and index counts over the whole stair. A row scrolled out
    // of view gives null.
    const rt::Value wanted = layer()->list_tower->array()[index];
    for (const auto& c : layer()->list_tower->items()) {
      if (c->parent() && c->visible() && c->data == wanted) return dynamic_cast<MagicTowerPageItemRendererUI*>(c.get());
    }
    return nullptr;
  }
  // Reads the list's data and not its renderers, so rows outside the view are covered as well.
  std::vector<int> states() {
    std::vector<int> out;
    const rt::Value rows = layer()->list_tower->array();
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows[i].as<MagicTowerStageItemVo>()->state);
    return out;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  std::string alertShown() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }
  // Counts from the last clearLog, or from the start of the test when the log was not cleared.
  int towerPlays() {
    int n = 0;
    for (const auto& l : sounds->log())
      if (l.rfind("play ", 0) == 0 && l.find("/cMagicTower.mp3 from") != std::string::npos) ++n;
    return n;
  }
  /// Tower 1 with its layers' opened chests and beaten guards.
  void tower1(int opened0, bool pass0, int opened1, bool pass1) {
    rt::Value layers = fake->towerStates()[2]["magicTowerLayers"];
    layers[0].set("turntableIndex", opened0);
    layers[0].set("magicTowerLayerPass", pass0);
    layers[1].set("turntableIndex", opened1);
    layers[1].set("magicTowerLayerPass", pass1);
    // The tower counts as passed only when both guards are beaten, which keeps the flag in step
    // with the layers written above. This changes the server's side alone: pages already open keep
    // the old state until they ask again.
    fake->towerStates()[2].set("magicTowerPass", pass0 && pass1);
  }
  /// Taps through every reward card showing until the reward pop-ups end.
  void tapThroughRewards() {
    // Gives up after 30 rounds without failing, so a caller that depends on the end checks
    // rewardsDone itself.
    for (int i = 0; i < 30 && !tower().rewardsDone(); ++i) {
      driver.advance(300);
      driver.frame(3);
      driver.tapAt(320, 800);
    }
  }
  /// Plays the open battle out on automatic play and taps away its result and reward windows.
  bool playBattleOut(const std::function<bool()>& back) {
    // BattleRun gets the fixture's waitFor wrapped in a function. back tells which page the battle
    // must return to, and the result is false when the battle reaches no result or that page does
    // not come up settled.
    maintest::BattleRun run(*controllers().fightController, loader(), driver,
                            [this](const std::function<bool()>& f) { return waitFor(f); });
    if (!run.toResult(true)) return false;
    run.closeResult();
    for (int i = 0; i < 40 && !(back() && settled()); ++i) {
      driver.frame(3);
      driver.advance(200);
      // Taps only while the target page is not back, or the tap would land on a row or chest of
      // that page and start something new.
      if (!back()) driver.tapAt(320, 480);
    }
    return waitFor([&] { return back() && settled(); });
  }

  rt::RecordingSoundBackend* sounds = nullptr;
  size_t listFrom = 0;
};

TEST_F(TowerScreens, TheTowerButtonOpensTheListOfOfferedTowersLastFirst) {
  openList();
  std::vector<int> codes = codesFrom(listFrom);
  std::vector<int> tower;
  // Other requests may fall in between, so only the three codes of the list are kept; their order
  // is what is checked.
  for (int c : codes)
    if (c == 1502 || c == 1508 || c == 30) tower.push_back(c);
  EXPECT_EQ(tower, (std::vector<int>{1502, 1508, 30}));
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  std::vector<int32_t> ids;
  for (size_t i = 0; i < list()->list_towers->array().length(); ++i)
    ids.push_back(list()->list_towers->array()[i].as<MagicTowerItemRendererVo>()->configId);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2})) << "tower 3 is not offered";
  EXPECT_EQ(row(1)->label_name->text(), "青龙塔");
  EXPECT_EQ(row(1)->label_current_level->text(), "(当前第1层)");
  EXPECT_TRUE(row(1)->btn_reset->visible());
  EXPECT_TRUE(row(1)->image_selected->visible());
  EXPECT_FALSE(row(1)->image_disable->visible());
  EXPECT_EQ(list()->label_reset_times->text(), "2次");
  EXPECT_EQ(list()->label_left_time->text(), "00:00:00");
  // The icon arrives some frames after the list, so the condition draws a frame at each try until
  // the picture has a width.
  EXPECT_TRUE(waitFor([&] { driver.frame(); return row(1)->image_icon->width() > 0; })) << "the tower's icon";
  driver.screenshot("magic_tower_list");
}

// The record's resetCount picks the path: 0 is free, 1 costs 50, and at 2 the VIP allowance of two
// is used up. The label shows 2 less the count. Each part sets the count itself, since the reset
// before it has raised it.
TEST_F(TowerScreens, ResetsFreeAtOnceFreeAskedPaidThroughTheVipGateAndTheChargeAlert) {
  openList();
  // The reset button of a tower not passed, free: 1506 at once, then the list refills.
  size_t from = server.requests().size();
  size_t clocks = server.requestsOf(30).size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_reset));
  waitRefilled(clocks);
  std::vector<int> codes = codesFrom(from);
  ASSERT_FALSE(codes.empty());
  // The reset goes out ahead of the refresh, so the list that follows already shows the tower
  // started afresh.
  EXPECT_EQ(codes.front(), 1506);
  EXPECT_EQ(rt::toJson(server.requestsOf(1506).back().args), R"({"towerId":1})");
  EXPECT_EQ(alertShown(), "已重置!");
  alerts().tap();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1502), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 30), 1);
  driver.frame(3);
  EXPECT_EQ(list()->label_reset_times->text(), "1次");
  EXPECT_TRUE(onTop(list())) << "the same page stays";

  // A passed tower with a free reset asks first; confirming resets it.
  fake->towerRecord().set("resetCount", 0);
  tower1(4, true, 4, true);
  reopenList();
  EXPECT_EQ(row(1)->label_current_level->text(), "(已通关!)");
  from = server.requests().size();
  // On a passed tower the name itself leads to the reset question, where on an unpassed one it
  // opens the layer page. Nothing is sent before the confirm button is tapped.
  ASSERT_TRUE(driver.tap(*row(1)->label_name));
  driver.frame(2);
  EXPECT_EQ(alertShown(), "是否重置：青龙塔");
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  clocks = server.requestsOf(30).size();
  ASSERT_TRUE(driver.tap(*alerts().view().alert().btn_confirm));
  waitRefilled(clocks);
  EXPECT_EQ(alertShown(), "已重置!");
  alerts().tap();
  EXPECT_EQ(codesFrom(from).front(), 1506);
  driver.frame(3);
  EXPECT_EQ(row(1)->label_current_level->text(), "(当前第1层)");

  // Paid at the VIP cap: the gate's alert, nothing sent.
  fake->towerRecord().set("resetCount", 2);
  reopenList();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_reset));
  driver.frame(2);
  // 2 − 2 leaves no resets, so the VIP alert comes instead of the price; the charge alert must not
  // show beside it.
  EXPECT_TRUE(alerts().view().vipAlert.showing());
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  alerts().view().vipAlert.takeOff();

  // Paid under the cap: the charge alert with the price, its confirm resets.
  fake->towerRecord().set("resetCount", 1);
  reopenList();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_reset));
  driver.frame(2);
  ASSERT_TRUE(alerts().view().chargeAlert.showing());
  EXPECT_EQ(alerts().view().chargeAlert().label_content->text(), "重置需要花费\n[晶钻50枚]");
  driver.screenshot("magic_tower_paid_reset");
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  clocks = server.requestsOf(30).size();
  ASSERT_TRUE(driver.tap(*alerts().view().chargeAlert().btn_confirm));
  waitRefilled(clocks);
  EXPECT_EQ(alertShown(), "已重置!");
  codes = codesFrom(from);
  EXPECT_EQ(codes.front(), 1506);
  std::vector<int> refill;
  for (int c : codes)
    if (c == 1502 || c == 1508 || c == 30) refill.push_back(c);
  EXPECT_EQ(refill, (std::vector<int>{1502, 1508, 30}));
  alerts().tap();
  driver.frame(3);
  EXPECT_EQ(list()->label_reset_times->text(), "0次");

  // More resets used than the VIP level allows.
  fake->towerRecord().set("resetCount", 3);
  reopenList();
  EXPECT_EQ(list()->label_reset_times->text(), "-1次");
}

TEST_F(TowerScreens, ATowerAboveTheHerosLevelAnswersItsRowAndItsButtonWithTheLevel) {
  openList();
  const size_t from = server.requests().size();
  // The casts give both targets one type, which the braced list needs. The alert is tapped away in
  // each round so that the second target has to raise its own.
  for (auto* target : {static_cast<rt::DisplayObject*>(row(2)->label_name), static_cast<rt::DisplayObject*>(row(2)->btn_reset)}) {
    ASSERT_TRUE(driver.tap(*target));
    driver.frame(2);
    EXPECT_EQ(alertShown(), "未开启,30级解锁!");
    alerts().tap();
    driver.frame(2);
  }
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  EXPECT_TRUE(onTop(list()));
}

TEST_F(TowerScreens, TheLayerPageShowsTheStairWithTheCurrentChestThirdInView) {
  openList();
  const size_t from = server.requests().size();
  openLayer(1);
  // No 1502 is sent: the stair is built from the states the list has already loaded.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{30, 1508}));
  EXPECT_EQ(tower().towerId(), 1);
  EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  // Rows 7 to 10 are then in view, and the current chest in row 10 stands last of the four,
  // because the limit at the bottom of the stair takes effect.
  EXPECT_EQ(layer()->list_tower->pageIndex(), 7) << "index 9 less one, at most 11 − 4";
  EXPECT_EQ(layer()->label_cost_musle->text(), "2");
  EXPECT_EQ(layer()->label_card_num->text(), "X 1");
  EXPECT_EQ(layer()->item_value->label_value->text(), "2000");
  auto* current = cell(10);
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->box_left->visible()) << "image 7 stands left";
  EXPECT_FALSE(current->box_right->visible());
  EXPECT_TRUE(current->image_left_close_box->visible());
  EXPECT_TRUE(current->frame_glow->visible());
  EXPECT_FALSE(cell(9)->frame_glow->visible());
  EXPECT_TRUE(cell(9)->box_right->visible()) << "image 6 stands right";
  EXPECT_EQ(cell(7)->clip_back->frame(), 2);
  EXPECT_TRUE(cell(7)->box_right->visible());
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  driver.screenshot("magic_tower_layer");
}

TEST_F(TowerScreens, AChestSpinsTheTurntableAndItsRewardsThenTheNextTapClosesIt) {
  openList();
  openLayer(1);
  // A locked chest sounds and sends nothing.
  size_t from = server.requests().size();
  // From an empty log the counts below are exact: the locked chest gives 1, the first tap on the
  // current chest makes it 2, and the second tap must leave it at 2.
  sounds->clearLog();
  ASSERT_TRUE(driver.tap(*cell(9)->image_right_close_box));
  driver.frame(2);
  EXPECT_EQ(towerPlays(), 1);
  EXPECT_EQ(codesFrom(from), std::vector<int>{});

  // Two quick taps on the current chest send one 1503; the second, while it is on its way, is silent.
  ASSERT_TRUE(driver.tap(*cell(10)->image_left_close_box));
  rt::MouseEvent click(rt::MouseEvent::CLICK);
  cell(10)->image_left_close_box->dispatchEvent(click);  // under the overlay: only a tap arriving meanwhile
  EXPECT_EQ(towerPlays(), 2);
  // itemClicked holds from the tap until the reply has been dealt with; it is what keeps the
  // second click from sending another 1503.
  EXPECT_TRUE(tower().itemClicked());
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1503).size() == 1 && !tower().itemClicked(); }));
  EXPECT_EQ(rt::toJson(server.requestsOf(1503).back().args), R"({"towerId":1,"layerId":101})");

  // Another screen's tween runs on through the turntable's close.
  auto other = ulvar::make<ulvar::Box>();
  rt::Lifetime otherLife;
  rt::TweenVars vars;
  vars.to = {{"x", 100}};
  vars.owner = otherLife;
  // This tween belongs to its own lifetime and runs long enough to be unfinished at the end.
  // Closing the turntable has to stop its own tweens only; stopping tweens at large would end this
  // one too.
  auto otherTween = rt::Tween::to(rt::tweenTarget(std::static_pointer_cast<rt::DisplayObject>(other)), 60, vars);

  auto& plate = tower().view().turnplate();
  ASSERT_TRUE(waitFor([&] { return plate.ui() && plate.ui()->stage(); }));
  EXPECT_DOUBLE_EQ(plate.ui()->box_pointer->rotation(), 2);
  driver.advance(500);
  driver.frame(2);
  driver.screenshot("magic_tower_turntable");
  ASSERT_TRUE(waitFor([&] { return controllers().rewardsController->view().lastWindow() != nullptr; }));
  // Compared modulo 360, with 360 added first so that a negative rotation works too: three full
  // turns, 1080, and a plain 0 both pass.
  EXPECT_DOUBLE_EQ(std::fmod(plate.ui()->box_pointer->rotation() + 360, 360), 0) << "sector 0: 1080°";
  // The refresh ran meanwhile: the second chest is current.
  ASSERT_TRUE(waitFor([&] { return settled() && layer() && states()[9] == 1; }));
  EXPECT_EQ(states()[10], 2);

  // A tap reaching the turntable during the reward pop-ups leaves it open.
  EXPECT_FALSE(tower().rewardsDone());
  // Sent straight to the turntable's box, since a tap through the driver would meet the reward
  // pop-ups lying over it.
  plate.ui()->box_all->dispatchEvent(click);
  EXPECT_TRUE(plate.ui() && plate.ui()->stage());
  tapThroughRewards();
  ASSERT_TRUE(tower().rewardsDone());
  // The tap ending the pop-ups may close it too; else the next one does.
  if (plate.ui()) driver.tapAt(320, 480);
  driver.frame(2);
  EXPECT_EQ(plate.ui(), nullptr);
  EXPECT_TRUE(otherTween->active());
  otherTween->kill();
}

// The first 1503 fails and the next is answered. The failed reply has to clear itemClicked as
// well, or the chest would stay dead; the alert is taken off before the second tap so that it does
// not cover the chest.
TEST_F(TowerScreens, ARefusedChestReplyLetsThePlayerTapAgain) {
  openList();
  openLayer(1);
  server.fail(1503, 5, 1);
  ASSERT_TRUE(driver.tap(*cell(10)->image_left_close_box));
  ASSERT_TRUE(waitFor([&] { return settled() && !tower().itemClicked(); }));
  EXPECT_EQ(tower().view().turnplate().ui(), nullptr);
  alerts().view().alert.takeOff();
  driver.frame(2);
  ASSERT_TRUE(driver.tap(*cell(10)->image_left_close_box));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1503).size() == 2 && tower().view().turnplate().ui(); }));
}

// The lower layer's chests are open and its guard stands, so row 6 is the current step and the tap
// sends 1504. The empty reply must clear the pending tap, leave battleUI null and log one line;
// the lines are cleared first so that it can only come from here.
TEST_F(TowerScreens, AGuardReplyWithoutAFightEndsThePendingTapAndStartsNothing) {
  server.answer(1504, testsupport::json("{}"));
  tower1(4, false, 0, false);
  openList();
  openLayer(1);
  lines.clear();
  ASSERT_TRUE(driver.tap(*cell(6)->image_left_boss));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1504).size() == 1 && settled() && !tower().itemClicked(); }));
  driver.frame(3);
  EXPECT_EQ(controllers().fightController->battleUI, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "magic tower: the guard fight reply names no fight; no battle starts"),
            lines.end());
}

// Level 9 is not in the VIP table, so the allowance is 0 and the label shows 0 − 1 = −1. With the
// fixture's level 1 the same count would lead to the price instead.
TEST_F(TowerScreens, WithoutAKnownVipLevelAPaidResetIsRefused) {
  server.answer(3601, testsupport::json(R"({"level": 9})"));
  fake->towerRecord().set("resetCount", 1);
  openList();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_reset));
  driver.frame(2);
  EXPECT_TRUE(alerts().view().vipAlert.showing());
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  EXPECT_EQ(list()->label_reset_times->text(), "-1次") << "no resets are allowed";
}

TEST_F(TowerScreens, TheDeckButtonsRingGlowsUntilItIsTapped) {
  openList();
  // Set before the layer page opens, so the ring is already there when the page first shows. State
  // 2 makes it glow, and the tap on the deck button moves the state to 3.
  controllers().unlockController->setClickState("BTN_MAIN_GENERAL", 2, false);
  openLayer(1);
  EXPECT_TRUE(layer()->frame_general->visible()) << "the ring while the generals' highlight glows";
  ASSERT_TRUE(driver.tap(*layer()->btn_config_card_group));
  EXPECT_EQ(controllers().unlockController->getClickState("BTN_MAIN_GENERAL"), 3);
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  // Back from the deck overview: the layer page refreshes, without the ring.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(layer()) && settled(); }));
  EXPECT_FALSE(layer()->frame_general->visible());
  EXPECT_EQ(states().back(), 1);
}

// Sectors 0 to 3 turn the pointer three full rounds plus 90° for each sector, so 2 gives 1080 +
// 180 = 1260. An index outside that range, a fraction or a missing value falls back to 1080, the
// angle of sector 0.
TEST_F(TowerScreens, PointerAnglesBySector) {
  const std::pair<rt::Value, double> cases[] = {{rt::Value(0), 1080}, {rt::Value(1), 1170}, {rt::Value(2), 1260},
                                                {rt::Value(3), 1350}, {rt::Value(7), 1080}, {rt::Value(-1), 1080},
                                                {rt::Value(1.5), 1080}, {rt::Value(), 1080}};
  for (const auto& [index, angle] : cases) EXPECT_EQ(MagicTowerController::pointerAngle(index), angle) << rt::toJson(index);
}

TEST_F(TowerScreens, TheGuardIsFoughtAndTheLastOneReturnsToTheListPassed) {
  tower1(4, false, 0, false);
  openList();
  openLayer(1);
  EXPECT_EQ(states()[6], 1) << "the guard of layer 0";
  // The current row is 6, the index one above it is 5, and less one gives 4: rows 4 to 7 are in
  // view and the guard stands third.
  EXPECT_EQ(layer()->list_tower->pageIndex(), 4);
  auto* guard = cell(6);
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->label_left->text(), "第一层");
  ASSERT_TRUE(driver.tap(*guard->image_left_boss));
  // Both parts are needed: the layer page on top and the battle gone, as the next steps tap on
  // that page.
  ASSERT_TRUE(playBattleOut([&] { return onTop(layer()) && !controllers().fightController->battleUI; }));
  EXPECT_EQ(server.requestsOf(1504).size(), 1u);
  EXPECT_EQ(rt::toJson(server.requestsOf(1504).back().args), R"({"towerId":1,"layerId":101})");
  ASSERT_TRUE(waitFor([&] { return settled() && states()[5] == 1; })) << "the next layer's first chest";

  // The last guard: after its battle the refresh finds the tower passed and goes back to the list.
  tower1(4, true, 4, false);
  // The layer page is taken down first so that the list can be opened again and load the state
  // just written.
  tower().view().layerPage().hide();
  reopenList();
  openLayer(1);
  EXPECT_EQ(states()[1], 1);
  ASSERT_TRUE(driver.tap(*cell(1)->image_right_boss));
  ASSERT_TRUE(playBattleOut([&] { return onTop(list()) && !controllers().fightController->battleUI; }));
  driver.frame(3);
  EXPECT_EQ(row(1)->label_current_level->text(), "(已通关!)");
  // The test wrote false here, so the true comes from the server's handling of the won battle and
  // not from the setup.
  EXPECT_TRUE(fake->towerStates()[2]["magicTowerPass"].toBoolean());
}

TEST_F(TowerScreens, TheTwelfthGuardReadsDigitByDigit) {
  rt::Value layers = rt::Value::array();
  // The twelve layers share configuration 101 with four open chests each. The first eleven guards
  // are beaten and the last is not, which makes the top guard in row 1 the current step.
  for (int i = 0; i < 12; ++i)
    layers.push(rt::Value::object({{"configId", 101}, {"turntableIndex", 4}, {"magicTowerLayerPass", i < 11}}));
  fake->towerStates()[2].set("magicTowerLayers", layers);
  openList();
  openLayer(1);
  EXPECT_EQ(layer()->list_tower->pageIndex(), 0) << "the top guard current: index 0, less one, at least 0";
  ASSERT_NE(cell(1), nullptr);
  EXPECT_TRUE(cell(1)->box_right->visible()) << "12 layers: the top image 9 stands right";
  EXPECT_EQ(cell(1)->label_right->text(), "第一二层");
  EXPECT_EQ(list(), nullptr) << "the list window is dropped under the layer page";
}

TEST_F(TowerScreens, CountdownsWhiteWhenClimbingIsAllowedOrNoneRunsElseRedUntilZero) {
  openList();
  const uint32_t white = 0xFFFFFF, red = 0xFF0000;
  EXPECT_FALSE(tower().view().mainCountdown().running()) << "no cool-down";
  EXPECT_EQ(list()->label_left_time->color(), white);
  EXPECT_EQ(list()->label_cd_title->color(), white);

  const int32_t now = tarvek::ModelManager::getTime();
  // The cool-down ends 3 seconds ahead; the five steps of one second below run past it, so the
  // text must stop at zero and both labels turn white again.
  fake->towerRecord().set("markCdTime", now + 3);
  reopenList();
  EXPECT_EQ(list()->label_left_time->color(), red);
  EXPECT_EQ(list()->label_cd_title->color(), red);
  EXPECT_NE(list()->label_left_time->text(), "00:00:00");
  for (int i = 0; i < 5; ++i) {
    driver.advance(1000);
    driver.frame();
  }
  EXPECT_EQ(list()->label_left_time->text(), "00:00:00");
  EXPECT_EQ(list()->label_left_time->color(), white);
  EXPECT_EQ(list()->label_cd_title->color(), white);

  // The list is not reopened, because opening the layer asks for 1508 anew and so brings the
  // changed record. The countdown runs as before, but with climbing allowed it stays white.
  fake->towerRecord().set("markCdTime", tarvek::ModelManager::getTime() + 100);
  fake->towerRecord().set("allowClimbTower", true);
  openLayer(1);
  EXPECT_TRUE(tower().view().layerCountdown().running());
  EXPECT_EQ(layer()->label_left_time->color(), white);
  const std::string before = layer()->label_left_time->text();
  driver.advance(2000);
  driver.frame();
  EXPECT_NE(layer()->label_left_time->text(), before) << "counts down in white";
  EXPECT_EQ(layer()->label_left_time->color(), white);
}

}  // namespace

// The opening asks 30 and then 1508. The 30 goes unanswered, the player leaves, and the answer is
// pushed late: an opening that still went on would send 1508 and put its page under the home page.
TEST_F(TowerScreens, ALayerReplyAfterTheBackToTheHomePagePushesNothing) {
  openList();
  // The layer's opening goes without the overlay, so the back is free while its 30 is out.
  const size_t clocks = server.requestsOf(30).size();
  server.silence(30, 1);
  ASSERT_TRUE(driver.tap(*row(1)->label_name));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(30).size() > clocks; }));
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  // Counted once the home page has settled, so that what follows can only stem from the late
  // reply.
  const size_t left = server.requests().size();
  server.push(30, rt::Value(fake->robberNow()));
  driver.frame(10);
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  const std::vector<int> after = codesFrom(left);
  EXPECT_EQ(std::count(after.begin(), after.end(), 1508), 0) << "the dropped opening went on";
  EXPECT_TRUE(homeShown());
  EXPECT_FALSE(layer());
  EXPECT_EQ(mainWindow().windowList().size(), 1u) << "no layer page under the home page";
}

// The first tap's 30 is never answered. A tap before the limit sends nothing; 100 ms after it the
// row works again, so the total is two requests for three taps.
TEST_F(TowerScreens, ASecondTapWhileTheLayerIsAskedForAsksNothingAgainUntilTheOverlaysLimit) {
  openList();
  const size_t clocks = server.requestsOf(30).size();
  server.silence(30, 1);
  ASSERT_TRUE(driver.tap(*row(1)->label_name));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(30).size() > clocks; }));
  ASSERT_TRUE(driver.tap(*row(1)->label_name));
  driver.frame(3);
  EXPECT_EQ(server.requestsOf(30).size(), clocks + 1) << "the second tap asks nothing while the first is out";
  // Its reply never came: after as long as the overlay would have held the player, the row answers again.
  driver.advance(tarvek::LoaderController::kOverlayLimitMs + 100);
  ASSERT_TRUE(driver.tap(*row(1)->label_name));
  ASSERT_TRUE(waitFor([&] { return layer() && settled(); }));
  EXPECT_EQ(server.requestsOf(30).size(), clocks + 2);
}
