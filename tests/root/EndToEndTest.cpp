// The whole client headless against the local server world on loopback, as a player signs in: start, logos,
// font, SDK, kit and world, preload, sign-in, server list, enter, login, role creation, the start-up fetch,
// the post-start chain and the main window; then the background and back.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "util/ModelManager.h"
#include "extensions/AndroidLib.h"
#include "extensions/ZemraSdk.h"
#include "layouts/module/player/CreateHeroUI.h"
#include "layouts/module/player/LoginUI.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/news/NewsSignRewardsUI.h"
#include "layouts/module/news/NewsUI.h"
#include "layouts/module/news/NewsWelfareItemRendererUI.h"
#include "layouts/module/news/NewsWelfareUI.h"
#include "layouts/module/achievement/AchievementUI.h"
#include "layouts/module/luckyTable/LuckyTableUI.h"
#include "layouts/module/beauty/BeautyUI.h"
#include "module/beauty/BeautyController.h"
#include "layouts/module/publicComponents/StoreItemRendererUI.h"
#include "layouts/module/publicComponents/StoreValueItemUI.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/store/StoreBoughtCardsUI.h"
#include "layouts/module/store/StoreBuyFrameUI.h"
#include "layouts/module/store/StoreUI.h"
#include "module/achievement/AchievementController.h"
#include "module/loader/LoaderController.h"
#include "module/luckyTable/LuckyTableController.h"
#include "module/rewards/RewardsController.h"
#include "module/store/StoreController.h"
#include "layouts/module/setting/SettingUI.h"
#include "layouts/module/systemSet/SystemSetUI.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideScripts.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/component/List.h"
#include "container/WindowContainer.h"
#include "module/guide/GuideDiologue.h"
#include "module/alert/AlertView.h"
#include "layouts/module/alert/NewActiveAlertUI.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/stageInfo/StageInfoController.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "module/chat/ChatPanel.h"
#include "layouts/module/chat/ChatUI.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/menu/MenuController.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/competition/CompetitionController.h"
#include "support/TestSupport.h"
#include "module/news/NewsController.h"
#include "layouts/module/devilGod/DevilGodUI.h"
#include "layouts/module/temple/TempleUI.h"
#include "module/devilGod/DevilGodController.h"
#include "module/fight/FightController.h"
#include "module/temple/TempleController.h"
#include "module/setting/SettingController.h"
#include "module/systemSet/SystemSetController.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "layouts/module/magicTower/MagicTowerItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerMainUI.h"
#include "layouts/module/magicTower/MagicTowerPageItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "module/magicTower/MagicTowerController.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/magicDebris/MagicDebrisUI.h"
#include "layouts/module/sell/SellUI.h"
#include "layouts/module/strengthenLaboratory/StrengthenLaboratoryUI.h"
#include "module/evolution/EvolutionController.h"
#include "module/magicDebris/MagicDebrisController.h"
#include "module/sell/SellController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/learnFight/LearnFightController.h"
#include "module/rankFight/RankFightController.h"
#include "module/map/MapController.h"
#include "layouts/module/orderForArrest/OrderForArrestUI.h"
#include "module/orderForArrest/OrderForArrestController.h"
#include "module/story/StoryController.h"
#include "module/player/PlayerController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/device/RecordingExtension.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/FakeBattleServer.h"
#include "support/Screens.h"
#include "support/devserver/DevWorld.h"
#include "support/devserver/SignInPlayer.h"
#include "tarvek.h"
#include "ulvar/core/components/TextInput.h"

namespace fs = std::filesystem;
using App = tarvek::tarvek;
using testsupport::DevWorld;
using testsupport::FakeEntryServer;

namespace {

// The members are built from the top down, so the loop exists before the server world that refers
// to it. Nothing of the client runs until launch(), which leaves a test free to change the account
// or the world's data first. The SDK recorder stays null until the client creates its extension.
class EndToEnd : public ::testing::Test {
protected:
  EndToEnd() {
    // The process id and the fixture's own address go into the directory name, so test processes
    // running side by side do not share stored records.
    storage = fs::temp_directory_path() / ("tarvek-e2e-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(storage);
    rt::ExtensionContext::registerExtension(tarvek::ZemraSdk::EXTENSION_ID, [this] {
      // A new recorder is made whenever the extension is created, and sdk points at the latest.
      // Starting and logging in answer themselves with code 0, so a test need not play the
      // publisher's part to get through the sign-in.
      sdk = std::make_shared<rt::RecordingExtension>();
      sdk->answerWithStatus("init", "Init", "0");
      sdk->answerWithStatus("login", "Login", "0");
      // sid is read when the SDK is asked and not when this is registered. A test can therefore
      // choose its account at any time before the login.
      sdk->answer("getSessionId", [this](rt::RecordingExtension&, const std::vector<rt::Value>&) { return rt::Value(sid); });
      return sdk;
    });
    rt::ExtensionContext::registerExtension(tarvek::AndroidLib::EXTENSION_ID, [this] { return push; });
    auto backend = std::make_unique<rt::RecordingSoundBackend>();
    // The plain pointer is taken before ownership moves to the sound system. It stays usable until
    // the destructor installs null in the backend's place.
    sounds = backend.get();
    rt::SoundBackend::install(std::move(backend));
    // The exit request is kept outside the fixture, so it is cleared here lest one left by an
    // earlier test be taken for this one's.
    rt::Device::resetExit();
  }
  ~EndToEnd() override {
    // The client leaves the stage and is released while the loop, the server world and the sound
    // backend are still there, and before its storage directory is deleted. A test that never
    // launched has no client to remove.
    if (app) stage->removeChild(app);
    app.reset();
    rt::SoundBackend::install(nullptr);
    std::error_code ec;
    // The overload with an error code is used because this runs in a destructor, where an
    // exception from a failed removal would end the whole test process.
    fs::remove_all(storage, ec);
  }

  // Points the client at the loopback servers and the temporary storage, then puts it on the
  // stage. The sign-in player comes last because it needs both the stage and the client. A test
  // must have its sid and its queued failures ready before this call.
  void launch() {
    auto s = App::Settings::fromBuild();
    s.entryUrl = dev.entry.entryUrl();
    s.updateUrl = dev.entry.updateUrl();
    s.storageDir = storage.string() + "/";
    s.installedDir = std::string(build::binaryDir) + "/";
    app = std::make_shared<App>(s);
    stage->addChild(app);
    player = std::make_unique<testsupport::SignInPlayer>(*stage, *app);
  }
  // Drives the loop until the condition holds and returns false when the time runs out first. The
  // condition is evaluated again and again while the client runs, so it has to cope with pages and
  // windows that do not exist yet.
  bool waitFor(const std::function<bool()>& pred, double realMs = 20000) {
    return loop.runUntil([&] { return pred(); }, realMs);
  }
  // Goes through the game world, which is there once reachServerList() has passed. Calling it
  // straight after launch() would follow a pointer that may still be null.
  tarvek::PlayerController& signIn() { return *app->gameWorld()->controllerContainer->playerController; }
  /// Waits until the login screen shows the server list.
  void reachServerList() {
    // A failed ASSERT leaves this helper but not the test that called it. That is why callers look
    // at HasFatalFailure() and return before they touch the screens.
    ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::SigningIn; }));
    ASSERT_TRUE(waitFor([&] { return player->loginReady(); }));
  }
  /// Starts as the returning player and waits until the home page is up with its show chain over.
  void reachHomeAsVeteran() {
    // The account has to be chosen before launch(), since the sign-in begins by itself once the
    // client runs.
    sid = DevWorld::kVeteranSid;
    launch();
    reachServerList();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return player->poll(); }, 30000));
    auto* home = app->gameWorld()->controllerContainer->menuController;
    // The conditions are checked in order: the window must exist before its parent can be asked
    // for. initDone() comes last because the page can be on screen while its opening steps are
    // still running.
    ASSERT_TRUE(waitFor([&] { return home->window() && home->window()->parent() && home->initDone(); }, 30000));
    loop.advance(500);
  }

  /// The returning player on the home page, the entry calendar closed.
  void reachHomePastCalendar() {
    reachHomeAsVeteran();
    if (HasFatalFailure()) return;
    closeEntryCalendar();
  }

  /// Entering the game on an unsigned day shows the sign-in calendar over the events window: both go.
  void closeEntryCalendar() {
    auto& k = *app->gameWorld()->controllerContainer;
    auto& news = *k.newsController;
    // The calendar's window is null until the page has been built, so it is waited for before
    // anything is tapped.
    ASSERT_TRUE(waitFor([&] { return news.view().sign().ui() != nullptr; }, 30000));
    loop.advance(500);
    // Two taps are needed: the first on the calendar itself closes it, the second on the header's
    // back button leaves the events window below it.
    ASSERT_TRUE(player->tap(*news.view().sign().ui()));
    ASSERT_TRUE(player->tap(*k.mainController->window()->btn_back));
    auto* home = k.menuController;
    ASSERT_TRUE(waitFor([&] {
      // Being on screen is not enough to go on: the loading overlay would take the next tap, and
      // an open request could still change the page. The helper waits until both are over.
      return home->window() && home->window()->parent() && !k.loaderController->isShowing() && dev.game.idle();
    }, 30000));
    loop.advance(200);
  }

  /// The settings hub's item of that index, null when none is drawn.
  tarvek::module::setting::SettingItemRendererUI* hubItem(int index) {
    auto& hub = app->gameWorld()->controllerContainer->settingController->view().page();
    tarvek::module::setting::SettingItemRendererUI* item = nullptr;
    // List items are matched by the number they carry and must have a parent, as an item kept by
    // the list without one is not on screen. The cast gives null for an item of another type, so
    // callers check the result before tapping.
    for (const auto& r : hub.ui()->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == index)
        item = dynamic_cast<tarvek::module::setting::SettingItemRendererUI*>(r.get());
    return item;
  }


  rt::Loop loop;
  rt::StagePtr stage = rt::Stage::create();
  DevWorld dev{loop};
  // The default is the account without a role. Tests of the returning player overwrite it before
  // launching.
  std::string sid = DevWorld::kNewcomerSid;
  std::shared_ptr<rt::RecordingExtension> sdk;
  std::shared_ptr<rt::RecordingExtension> push = std::make_shared<rt::RecordingExtension>();
  rt::RecordingSoundBackend* sounds = nullptr;
  std::shared_ptr<App> app;
  std::unique_ptr<testsupport::SignInPlayer> player;
  fs::path storage;
};

TEST_F(EndToEnd, NewAccountSignsInCreatesARoleAndReachesTheMainWindow) {
  std::vector<std::string> lines;
  // Trace lines are collected from the very start, so the check near the end covers loading as
  // well as the sign-in.
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  launch();
  // The two waits come one after the other, so the platform's logo must have been on screen before
  // the game's. A client that skipped the first would time out here.
  ASSERT_TRUE(waitFor([&] { return app->logoShown() == App::Logo::Platform; }));
  ASSERT_TRUE(waitFor([&] { return app->logoShown() == App::Logo::Game; }));
  reachServerList();
  if (HasFatalFailure()) return;
  screens::save(*stage, "e2e_login_screen_server_list");
  // The list as shown is the entry server's reversed; a new account has no last login.
  ASSERT_EQ(signIn().servers().size(), 3u);
  EXPECT_EQ(signIn().servers()[0]["id"].toString(), "3");
  EXPECT_EQ(signIn().lastLoginPosition(), -1);

  // The player taps start and meets role creation, as a new account does.
  ASSERT_TRUE(player->tap(*signIn().view().loginUI().btn_start));
  ASSERT_TRUE(waitFor([&] { return player->roleCreationOpen(); }));
  loop.advance(100);
  auto& role = signIn().view().createHeroUI();
  EXPECT_EQ(role.input_hero_name->maxChars(), 12) << "the byte limit of the 3700 reply";
  const std::string manName = role.input_hero_name->text();
  ASSERT_TRUE(player->tap(*role.cb_girl));
  loop.advance(100);
  EXPECT_NE(role.input_hero_name->text(), manName) << "the sex switch draws a name";
  EXPECT_FALSE(role.input_hero_name->text().empty());
  screens::save(*stage, "e2e_role_creation_new_account");
  auto& alerts = *app->gameWorld()->controllerContainer->alertController;
  // One character is below the minimum of two. The client must refuse it by itself: an alert
  // appears and no create request is sent, which is why the count of such requests at the end is
  // still 1.
  role.input_hero_name->setText("张");
  ASSERT_TRUE(player->tap(*role.btn_enter_game));
  loop.advance(500);
  ASSERT_FALSE(alerts.queue().empty());
  EXPECT_EQ(alerts.queue().back().text, "名称输入最少不低于2个汉字");
  EXPECT_TRUE(dev.game.requestsOf(tarvek::GameCommand::CREATE_ROLE).empty()) << "a one-character name is refused";
  alerts.tap();
  role.input_hero_name->setText("关羽云长");
  ASSERT_TRUE(player->tap(*role.btn_enter_game));
  // No "guide" record: the prologue plays, tapped where each step points, and its closing text opens the main
  // window.
  auto& guide = *app->gameWorld()->controllerContainer->guideContriller;
  std::vector<int> shot;
  // The hook runs before a tutorial step is tapped, while the step is still on screen, so the
  // numbers collected are the steps that had something to tap.
  player->beforeStepTap = [&](int step) {
    shot.push_back(step);
    screens::save(*stage, "e2e_prologue_step_" + std::to_string(step));
  };
  ASSERT_TRUE(waitFor([&] { return player->poll(); }, 240000)) << guide.stepsPlayed() << " steps played";
  // An exact number, so a start-up request that is added or dropped changes it and this line has
  // to follow.
  EXPECT_EQ(app->gameWorld()->fetchRepliesCounted(), 57);
  EXPECT_EQ(guide.stepsPlayed(), 19);
  // Every step but those that only wait for a count shows what to tap.
  EXPECT_EQ(shot, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  // Read from the server's side of the battle, so it tells which cards arrived and not just which
  // were tapped. The four turns took 3, 3, 2 and 1 cards, nine in all.
  const auto* prologue = dev.game.battles().state(testsupport::FixtureWorld::prologueFightId());
  ASSERT_NE(prologue, nullptr);
  std::vector<size_t> perTurn;
  for (const auto& turn : prologue->chosen) perTurn.push_back(turn.size());
  EXPECT_EQ(perTurn, (std::vector<size_t>{3, 3, 2, 1})) << "the fixed turn, then every card the hand pointed at";
  // The client stores several kinds of record with the same command, so the tutorial's are picked
  // out by type. Each save holds the full list of finished tutorials; here there is one save with
  // one name.
  auto saves = dev.game.requestsOf(tarvek::GameCommand::CLIENT_ADD);
  std::vector<std::string> guideSaves;
  for (const auto& r : saves)
    if (r.args["type"].toString() == "guide") guideSaves.push_back(rt::toJson(r.args["content"]));
  EXPECT_EQ(guideSaves, std::vector<std::string>{R"(["fightguide"])"});
  auto& home = *app->gameWorld()->controllerContainer->menuController;
  ASSERT_TRUE(waitFor([&] { return home.window() && home.window()->parent() && home.initDone(); }, 30000));
  loop.advance(500);
  EXPECT_EQ(guide.stepOverlayCount(), 0u) << "the calendar shows first";
  closeEntryCalendar();
  if (HasFatalFailure()) return;
  // The prologue's overlays are gone; "mapguide" points at the home page's map button.
  EXPECT_EQ(guide.guideType(), "mapguide");
  // The prologue played 19 steps and the first step of the next tutorial has now begun, which
  // makes 20.
  EXPECT_EQ(guide.stepsPlayed(), 20);
  EXPECT_EQ(guide.stepBlocker(), nullptr);
  screens::save(*stage, "e2e_main_window_after_sign_in");
  // The header names the role just created, and a clean start-up has every asset and no refused size.
  auto* header = app->gameWorld()->controllerContainer->mainController->window();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->label_name->text(), "关羽云长");
  // Taken off before the lines are searched, so the list no longer grows under the loop.
  rt::setTraceSink(nullptr);
  for (const auto& l : lines) {
    EXPECT_EQ(l.find("is in none of the asset folders"), std::string::npos) << l;
    EXPECT_EQ(l.find("refused"), std::string::npos) << l;
  }

  // The entry server saw the three sign-in commands in turn, the game server the login values it handed out.
  std::vector<std::string> commands;
  // The update query reaches the same fake server, so requests are filtered by path to leave the
  // sign-in's own.
  for (const auto& r : dev.entry.requests())
    if (r.path == FakeEntryServer::ENTRY_PATH) commands.push_back(r.command);  // the update query goes to its own path
  EXPECT_EQ(commands, (std::vector<std::string>{"login", "getServerInfos", "enterGame"}));
  auto logins = dev.game.requestsOf(tarvek::GameCommand::LOGIN);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].args["name"].toString(), DevWorld::kNewcomerUid);
  EXPECT_EQ(logins[0].args["serverId"].toString(), "3");
  EXPECT_EQ(logins[0].args["platformId"].toString(), "zemra");
  // The game server gets neither the session id nor the entry server's code as such, but the code
  // derived from "auth-dev" for server 3. That ties this login to the enterGame reply for the
  // server that was picked.
  EXPECT_EQ(logins[0].args["authCode"].toString(), FakeEntryServer::gameAuthCode("auth-dev", "3"));
  auto created = dev.game.requestsOf(tarvek::GameCommand::CREATE_ROLE);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].args["roleName"].toString(), "关羽云长");
  // The value that goes with the girl's box tapped earlier.
  EXPECT_EQ(created[0].args["sex"].toInt32(), 2);

  std::vector<std::string> pushCalls;
  for (const auto& c : push->calls()) pushCalls.push_back(c.function + (c.args.empty() ? "" : "(" + c.args[0].toString() + ")"));
  EXPECT_EQ(pushCalls, (std::vector<std::string>{"init", "set_tags(zemra)", "set_alias(dev)"}));
  EXPECT_EQ(tarvek::PlatformInterfaceManager::roleId, DevWorld::kNewcomerUid);
  EXPECT_EQ(tarvek::PlatformInterfaceManager::serverId, "3");

  // Background: 0.01 fps and no music; back: 30 fps and the music as it was.
  const size_t playing = sounds->playingCount();
  stage->setActive(false);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 0.01);
  EXPECT_EQ(sounds->playingCount(), 0u);
  stage->setActive(true);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 30);
  EXPECT_EQ(sounds->playingCount(), playing);
}

TEST_F(EndToEnd, ReturningAccountFindsItsLastServerAndSkipsRoleCreation) {
  sid = DevWorld::kVeteranSid;
  launch();
  reachServerList();
  if (HasFatalFailure()) return;
  // Listed 1, 2, 3 and shown reversed: the last login "2" stands second.
  EXPECT_EQ(signIn().lastLoginPosition(), 1);
  EXPECT_EQ(signIn().positionToEnter(), 1);
  ASSERT_TRUE(waitFor([&] { return player->poll(); }, 30000));
  // The sign-in player notes what it had to do. A single "start" means that it met no role
  // creation on the way, which the absent create request confirms from the server's side.
  EXPECT_EQ(player->actions(), std::vector<std::string>{"start"});
  EXPECT_TRUE(dev.game.requestsOf(tarvek::GameCommand::CREATE_ROLE).empty());
  EXPECT_EQ(dev.game.requestsOf(tarvek::GameCommand::LOGIN)[0].args["serverId"].toString(), "2");
}

TEST_F(EndToEnd, FromProcessStartToTheHomePageAndIntoTheSettings) {
  reachHomeAsVeteran();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  ASSERT_TRUE(waitFor([&] { return home->initDone(); }, 30000));
  // Today is not signed yet: entering the game signs in once and shows the calendar.
  auto& news = *k.newsController;
  ASSERT_TRUE(waitFor([&] { return news.view().sign().ui() != nullptr; }, 30000));
  // Counted here and once more after the round through the welfare page. Coming back to the home
  // page must not sign the same day again.
  EXPECT_EQ(dev.game.requestsOf(tarvek::GameCommand::SIGN_SIGN).size(), 1u);
  loop.advance(500);
  screens::save(*stage, "e2e_sign_calendar");
  ASSERT_TRUE(player->tap(*news.view().sign().ui()));
  ASSERT_TRUE(player->tap(*k.mainController->window()->btn_back));
  ASSERT_TRUE(waitFor([&] {
    return home->window() && home->window()->parent() && !k.loaderController->isShowing() && dev.game.idle();
  }, 30000));
  loop.advance(200);
  // The welfare button: the level-reward tab, where the reward of the hero's level is taken.
  ASSERT_TRUE(player->tap(*home->window()->btn_welfare));
  // Looks the row up afresh at each call, because the list is refreshed after a reward is taken
  // and a pointer from before may no longer be on screen. It gives null while the page is not
  // built, while another tab is open, or when no row offers its button.
  auto takeable = [&]() -> tarvek::module::news::NewsWelfareItemRendererUI* {
    auto* ui = news.view().page().ui();
    if (!ui || !ui->item_welfare->visible()) return nullptr;
    for (const auto& r : ui->item_welfare->list_welfares->items())
      if (auto* row = dynamic_cast<tarvek::module::news::NewsWelfareItemRendererUI*>(r.get()))
        if (row->parent() && row->visible() && row->btn_done->visible()) return row;
    return nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return takeable() != nullptr && !k.loaderController->isShowing(); }, 30000));
  loop.advance(200);
  ASSERT_TRUE(player->tap(*takeable()->btn_done));
  // The taking is awaited in two places: first in the server's own record, then on screen, where
  // the refreshed list must offer nothing more.
  ASSERT_TRUE(waitFor([&] { return dev.world.levelRewardsTaken().length() == 2; }, 30000));
  ASSERT_TRUE(waitFor([&] { return takeable() == nullptr && !k.loaderController->isShowing() && dev.game.idle(); },
                      30000)) << "the refreshed list has no reward left to take";
  loop.advance(200);
  EXPECT_EQ(dev.game.requestsOf(tarvek::GameCommand::SIGN_SIGN).size(), 1u) << "signed once";
  ASSERT_TRUE(player->tap(*k.mainController->window()->btn_back));
  ASSERT_TRUE(waitFor([&] { return home->window() && home->window()->parent() && home->initDone(); }, 30000));
  loop.advance(500);
  screens::save(*stage, "e2e_settings_1_home_page");
  // The dev world's draw notice reaches the chat with a link to its card and one to its rune.
  auto& all = *home->chat().ui().label_all;
  ASSERT_TRUE(waitFor([&] {
    // The notice arrives by itself some time after the start, so the lines are searched until one
    // holds the rune's link. A line without links has no target list, hence the null check before
    // the search.
    for (const auto& line : all.entries())
      if (auto* t = home->chat().targetsOf(line.get()); t && std::find(t->begin(), t->end(), "#rune#2") != t->end())
        return true;
    return false;
  }, 20000));
  ASSERT_TRUE(player->tap(*home->window()->btn_menu));
  auto& hub = k.settingController->view().page();
  ASSERT_TRUE(waitFor([&] { return hub.ui() && hub.window()->parent(); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_settings_2_hub");
  auto* five = hubItem(5);
  ASSERT_NE(five, nullptr);
  ASSERT_TRUE(player->tap(*five->btn_button));
  auto& settings = k.systemSetController->view().page();
  ASSERT_TRUE(waitFor([&] { return settings.ui() && settings.window()->parent(); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_settings_3_system_settings");
  // Of the on and off buttons the one for the present state is disabled, so a disabled "open"
  // button means that the music is on.
  EXPECT_TRUE(settings.ui()->btn_sound_open->disabled()) << "music on, as the stored record says";
}

TEST_F(EndToEnd, TheDeviceBackKeyGoesBackAPageAndOnTheHomePageAsksThePublishersExitDialog) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  ASSERT_TRUE(player->tap(*home->window()->btn_menu));
  auto& hub = k.settingController->view().page();
  ASSERT_TRUE(waitFor([&] { return hub.ui() && hub.window()->parent() && !k.loaderController->isShowing(); }));
  loop.advance(300);
  // The SDK's calls from the start and the login are dropped, so that what is recorded from here
  // on comes from the back key alone.
  sdk->clearCalls();
  // False means that the client has claimed the key. Otherwise the platform would handle it too
  // and could leave the app while the player only wanted to close a page.
  EXPECT_FALSE(stage->keyDown(rt::Keyboard::BACK)) << "the system never takes the key";
  ASSERT_TRUE(waitFor([&] { return home->window()->stage() && !k.loaderController->isShowing() && dev.game.idle(); }));
  EXPECT_FALSE(rt::Device::exitRequested());
  EXPECT_TRUE(sdk->functions().empty()) << "a page's back is the game's";
  loop.advance(300);
  // The same key on the home page has no earlier page to go to and asks the SDK for its exit
  // dialog. The client does not quit by itself: the dialog's answer decides.
  EXPECT_FALSE(stage->keyDown(rt::Keyboard::BACK));
  EXPECT_EQ(sdk->functions(), std::vector<std::string>{"exit"}) << "the home page's back is the exit dialog";
}

TEST_F(EndToEnd, TheReturningPlayerReachesTheChapterMapAndFightsTheInvadedStage) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  ASSERT_TRUE(player->tap(*home->window()->btn_fight));
  auto& map = *k.mapController;
  // A page counts as shown when its window exists and hangs in a parent. The order matters, as a
  // page not yet opened has no window.
  auto shown = [](const tarvek::PageLife& page) { return page.window() && page.window()->parent(); };
  ASSERT_TRUE(waitFor([&] { return shown(map.view().chapterPage()); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_map_1_chapters");
  tarvek::module::map::MapItemRendererUI* first = nullptr;
  // The chapter is found by its config id and not by its place in the list, so the order of the
  // rows does not matter. A null result is caught before the tap.
  for (const auto& r : map.view().chapterPage().ui()->list_chapter->items())
    if (auto vo = r->data.as<tarvek::MapItemRendererVo>(); vo && vo->configId == 1 && r->parent())
      first = dynamic_cast<tarvek::module::map::MapItemRendererUI*>(r.get());
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(player->tap(*first));
  // The chapter's story, tapped through, then its stages.
  for (int i = 0; i < 20 && !shown(map.view().stagePage()); ++i) {
    // The result is left unchecked on purpose of the loop: each round waits for either a story box
    // or the stage page, then looks again. Twenty rounds bound it, so a story that does not end
    // fails at the assertion below and does not hang.
    waitFor([&] { return k.storyController->isShowing() || shown(map.view().stagePage()); }, 5000);
    loop.advance(300);
    if (auto* box = k.storyController->view().window().window().get(); box && box->parent()) player->tap(*box);
  }
  ASSERT_TRUE(waitFor([&] { return shown(map.view().stagePage()); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_map_2_stages");
  tarvek::module::map::MapStageItemRendererUI* invaded = nullptr;
  // Takes a stage that the server marked as invaded. Such a stage starts a fight of type "invade",
  // which is checked after the tap.
  for (const auto& r : map.view().stagePage().ui()->list_stages->items())
    if (auto vo = r->data.as<tarvek::MapStageItemRendererVo>(); vo && vo->isInvade && r->parent())
      invaded = dynamic_cast<tarvek::module::map::MapStageItemRendererUI*>(r.get());
  ASSERT_NE(invaded, nullptr);
  ASSERT_TRUE(player->tap(*invaded));
  auto& fight = *k.fightController;
  // The fight type is set and the battle screen exists only some time after the tap, so both are
  // awaited together before the fight's id is used.
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "invade" && fight.battleUI; }, 20000));
  // The server plays its recorded campaign battle under the id 711 handed out.
  ASSERT_TRUE(waitFor([&] { return dev.game.battles().state(fight.fightId()) &&
                                   dev.game.battles().state(fight.fightId())->delivered > 0; }, 20000));
  loop.advance(1000);
  screens::save(*stage, "e2e_map_3_invaded_battle");
}

TEST_F(EndToEnd, TheReturningPlayerOpensTheArrestWarrantsFromTheThiefNotice) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController->window();
  // The local server world reports a robber a second after the home page's last opening request.
  ASSERT_TRUE(waitFor([&] { return home->box_thief->visible(); }, 20000));
  ASSERT_TRUE(player->tap(*home->box_thief));
  auto& warrants = *k.orderForArrestController;
  ASSERT_TRUE(waitFor([&] { return warrants.view().page().ui() && warrants.view().page().ui()->parent() &&
                                   !warrants.page().thievesList.empty(); }, 20000));
  loop.advance(500);
  // The first robber of the list is selected when the page opens, without a tap. The ids are
  // compared only after the list is known to hold something.
  EXPECT_EQ(warrants.selectedRow()->id, warrants.page().thievesList.front()->id);
  screens::save(*stage, "e2e_warrants");
}

TEST_F(EndToEnd, EachEntryFailureOfTheServerListEndsInItsAlertAndTheRetryGoesOn) {
  struct Case {
    const char* name;
    FakeEntryServer::Failure failure;
  };
  const Case cases[] = {
      {"error not 0", FakeEntryServer::Failure::ErrorCode}, {"HTTP 500 with HTML", FakeEntryServer::Failure::Http500},
      {"not JSON", FakeEntryServer::Failure::NotJson},      {"no error", FakeEntryServer::Failure::NoError},
      {"connection closed", FakeEntryServer::Failure::Close}, {"stall", FakeEntryServer::Failure::Stall},
  };
  // All failures are queued before the client starts, because the first server list request goes
  // out by itself during the sign-in. Each request uses up one of them.
  for (const auto& c : cases) dev.entry.fail("getServerInfos", c.failure);
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::SigningIn; }));
  ASSERT_TRUE(waitFor([&] { return !dev.entry.requestsOf("getServerInfos").empty(); }));
  auto& alerts = *app->gameWorld()->controllerContainer->alertController;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // A tap on the alert has to cause one new request, no more: the count reaches i + 1 in round
    // i.
    ASSERT_TRUE(waitFor([&] { return dev.entry.requestsOf("getServerInfos").size() == i + 1; }));
    // A stalled reply brings no event, so the clock is moved through the whole request limit to
    // let the client give up.
    if (cases[i].failure == FakeEntryServer::Failure::Stall) loop.advance(20000);
    ASSERT_TRUE(waitFor([&] { return alerts.alertShowing(); }));
    // The first request's overlay gave up with its own alert, which stands before the next list alert.
    while (alerts.alertShowing() && alerts.queue().front().text == std::string("您的网络不给力啊!")) alerts.tap();
    ASSERT_TRUE(alerts.alertShowing());
    EXPECT_EQ(alerts.queue().front().text, "获取服务器列表失败，检查网络，点击屏幕再次获取");
    loop.advance(7500);  // the busy overlay's limit: then the alert takes the tap
    alerts.tap();
  }
  ASSERT_TRUE(waitFor([&] { return player->loginReady(); }));
  // Six failed requests and the one that brought the list make seven. A retry sent twice would
  // raise the number.
  EXPECT_EQ(dev.entry.requestsOf("getServerInfos").size(), std::size(cases) + 1);
}

TEST_F(EndToEnd, TheReturningPlayerOpensATowerChestAndFightsItsGuard) {
  // Three chests of the first tower's bottom layer are open: one to spin, then its guard.
  rt::Value layers = dev.world.towerStates()[2]["magicTowerLayers"];
  // Confirms that the entry changed next is the tower whose row is tapped later. The state is set
  // before the launch, so the client meets it on its first fetch.
  ASSERT_EQ(dev.world.towerStates()[2]["configId"].toInt32(), 1);
  layers[0].set("turntableIndex", 3);
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto& tower = *k.magicTowerController;
  auto shown = [](const tarvek::PageLife& page) { return page.window() && page.window()->parent(); };
  // Used after each step that talks to the server: the overlay must be gone and no request open,
  // or the next tap could be swallowed or hit a page about to change.
  auto idle = [&] { return !k.loaderController->isShowing() && dev.game.idle(); };
  ASSERT_TRUE(player->tap(*k.menuController->window()->btn_magic_tower));
  ASSERT_TRUE(waitFor([&] { return shown(tower.view().listPage()) && idle(); }));
  loop.advance(500);
  screens::save(*stage, "e2e_tower_1_list");
  rt::DisplayObject* row = nullptr;
  for (const auto& r : tower.view().listPage().ui()->list_towers->items())
    if (auto vo = r->data.as<tarvek::MagicTowerItemRendererVo>(); vo && vo->configId == 1 && r->parent())
      row = dynamic_cast<tarvek::module::magicTower::MagicTowerItemRendererUI*>(r.get())->label_name;
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(player->tap(*row));
  ASSERT_TRUE(waitFor([&] { return shown(tower.view().layerPage()) && idle(); }));
  loop.advance(500);
  // The current step's picture: a closed chest, later the guard.
  auto current = [&]() -> rt::DisplayObject* {
    // Called again for each use, as the cells are refreshed when the layer moves on. Cells without
    // data, without a parent or of another step are passed over, and null means that no current
    // step is on screen.
    for (const auto& c : tower.view().layerPage().ui()->list_tower->items()) {
      auto* cell = dynamic_cast<tarvek::module::magicTower::MagicTowerPageItemRendererUI*>(c.get());
      auto vo = c->data.as<tarvek::MagicTowerStageItemVo>();
      if (!cell || !vo || vo->state != tarvek::MagicTowerStageItemVo::CURRENT || !c->parent()) continue;
      // A cell has a left and a right half, of which the visible one holds the picture. The choice
      // is then between the guard and the closed chest, so the same lookup serves both taps of
      // this test.
      const bool left = cell->box_left->visible();
      if (vo->isBoss) return left ? cell->image_left_boss : cell->image_right_boss;
      return left ? cell->image_left_close_box : cell->image_right_close_box;
    }
    return nullptr;
  };
  ASSERT_NE(current(), nullptr);
  ASSERT_TRUE(player->tap(*current()));
  ASSERT_TRUE(waitFor([&] { return shown(tower.view().turnplate()); }));
  loop.advance(500);
  screens::save(*stage, "e2e_tower_2_turntable");
  // Tapped through the reward cards until the turntable closes.
  for (int i = 0; i < 40 && shown(tower.view().turnplate()); ++i) {
    loop.advance(400);
    // Tapped at a fixed point of the stage and not on an object, since what lies there changes
    // from one reward card to the next. The 400 before it gives each card time to take the tap.
    stage->pointerDown(320, 480);
    stage->pointerUp(320, 480);
  }
  ASSERT_FALSE(shown(tower.view().turnplate()));
  // The layer refreshed meanwhile: its guard is the current step.
  auto guardCurrent = [&] {
    for (const auto& c : tower.view().layerPage().ui()->list_tower->items())
      if (auto vo = c->data.as<tarvek::MagicTowerStageItemVo>(); vo && vo->state == 1 && vo->isBoss && c->parent())
        return true;
    return false;
  };
  // Three things have to come together: the requests are over, the refreshed layer names the guard
  // as its current step, and the guard's picture can be found for the tap.
  ASSERT_TRUE(waitFor([&] { return idle() && tower.view().layerPage().ui() && guardCurrent() && current(); }));
  ASSERT_TRUE(player->tap(*current()));
  auto& fight = *k.fightController;
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "magic_tower" && fight.battleUI; }, 20000));
  // The server plays its recorded battle under the id 1504 handed out; its result push is -1505.
  ASSERT_TRUE(waitFor([&] { return dev.game.battles().state(fight.fightId()) &&
                                   dev.game.battles().state(fight.fightId())->delivered > 0; }, 20000));
  // One request means that the single tap on the guard started a single fight.
  EXPECT_EQ(dev.game.requestsOf(1504).size(), 1u);
  loop.advance(1000);
  screens::save(*stage, "e2e_tower_3_guard_battle");
}

}  // namespace

TEST_F(EndToEnd, TheLocalWorldLeadsFromTheHomePageToTheDeckPagesAndASaveComesBack) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  ASSERT_TRUE(player->tap(*home->window()->btn_general));
  auto& overview = k.cardGroupController->view().window();
  ASSERT_TRUE(waitFor([&] { return overview.ui() && overview.window()->parent(); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_decks_1_overview");
  ASSERT_TRUE(player->tap(*overview.ui()->btn_config_cards));
  auto& editor = k.configCardGroupController->view().window();
  ASSERT_TRUE(waitFor([&] { return editor.ui() && editor.window()->parent(); }, 20000));
  loop.advance(500);
  screens::save(*stage, "e2e_decks_2_editor");
  // The number before the tap is kept because saves may have been sent earlier. The test asks for
  // one more, not for a total.
  const size_t saves = dev.game.requestsOf(403).size();
  ASSERT_TRUE(player->tap(*editor.ui()->btn_save));
  // A successful save closes the editor, so its window is gone and the overview is back on screen.
  // Waiting for both shows that the client took the server's answer.
  ASSERT_TRUE(waitFor([&] { return overview.ui() && overview.window()->parent() && !editor.ui(); }, 20000));
  EXPECT_EQ(dev.game.requestsOf(403).size(), saves + 1);
  // The save starts "returnLevel", whose back step leads to the stage list: from the home page it waits.
  loop.advance(1000);
  EXPECT_EQ(k.guideContriller->stepOverlayCount(), 0u) << "no tutorial over the deck pages opened from home";
}

TEST_F(EndToEnd, TheLocalWorldsShopWheelAndAchievementsFromTheHomePage) {
  reachHomeAsVeteran();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  auto settled = [&] { return !k.loaderController->isShowing() && dev.game.idle(); };
  // The sign-in tab the home page opens by itself on the day's first visit: back home from it.
  loop.advance(1000);
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  // Goes straight to the home page from wherever the first visit's own windows have led, so the
  // test need not know how many of them are open.
  k.mainController->goToTop();
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  loop.advance(300);

  // The shop from its home button, one pack of the first row, its reveal, then the bought cards.
  ASSERT_TRUE(player->tap(*home->window()->btn_shop));
  auto& store = *k.storeController;
  ASSERT_TRUE(waitFor([&] { return store.view().page().ui() && settled(); }));
  loop.advance(300);
  tarvek::module::publicComponents::StoreItemRendererUI* first = nullptr;
  for (const auto& r : store.view().page().ui()->list_items->items())
    if (auto vo = r->data.as<tarvek::StoreItemVo>(); r->parent() && vo && vo->configId == 1)
      first = dynamic_cast<tarvek::module::publicComponents::StoreItemRendererUI*>(r.get());
  ASSERT_NE(first, nullptr);
  screens::save(*stage, "e2e_store_1_page");
  // The header as the player reads it: crystals and gold coins.
  auto header = [&](int item) {
    // Reads the label on screen and not the model, so it also shows that the header was refreshed
    // after a purchase or a win. The window is looked up on each call.
    auto& ui = *k.mainController->window();
    return std::stoi((item == 1 ? ui.item_1 : ui.item_2)->label_value->text());
  };
  // Both numbers are read before the purchase. Afterwards the header must show their difference,
  // whatever the price of the pack may be.
  const int crystals = header(1), price = std::stoi(first->item_value->label_value->text());
  ASSERT_TRUE(player->tap(*first->btn_buy1));
  // The reveal takes taps only from a certain point on. A tap before that would be lost and the
  // bought cards would not appear.
  ASSERT_TRUE(waitFor([&] { return store.revealTapsOn(); }));
  screens::save(*stage, "e2e_store_2_reveal");
  ASSERT_TRUE(player->tap(*store.view().frame().ui()));
  ASSERT_TRUE(waitFor([&] { return store.boughtShowing() && !store.view().frame().ui() && settled(); }));
  loop.advance(300);
  screens::save(*stage, "e2e_store_3_bought_cards");
  EXPECT_EQ(header(1), crystals - price) << "the price the row showed is paid";
  ASSERT_TRUE(player->tap(*store.view().bought().ui()->btn_back));
  ASSERT_TRUE(waitFor([&] { return !store.view().bought().ui() && settled(); }));
  k.mainController->goToTop();
  ASSERT_TRUE(waitFor([&] { return home->window()->stage() && settled(); }));

  // A spin of the wheel, its rewards tapped away, the counters asked for again.
  loop.advance(300);
  ASSERT_TRUE(player->tap(*home->window()->btn_lucky_table));
  auto& wheel = *k.luckyTableController;
  ASSERT_TRUE(waitFor([&] { return wheel.view().window().ui() && settled(); }));
  loop.advance(300);
  // The counter requests are counted before the spin, because opening the page has already asked
  // once or more. After the rewards there must be more than this.
  const size_t counters = dev.game.requestsOf(tarvek::GameCommand::TURNTABLE_GET_INFO).size();
  const int coins = header(2);
  ASSERT_TRUE(player->tap(*wheel.view().window().ui()->btn_center));
  // The start is awaited as well as the end: checked for the end alone, the wheel would pass at
  // once, before it had begun to turn.
  ASSERT_TRUE(waitFor([&] { return wheel.view().isRunning(); }));
  screens::save(*stage, "e2e_wheel_spinning");
  ASSERT_TRUE(waitFor([&] { return !wheel.view().isRunning(); }));
  auto& rewards = k.rewardsController->view();
  for (int i = 0; i < 20 && rewards.running(); ++i) {
    // The rewards are tapped away one at a time at a fixed point, for at most twenty rounds, so a
    // reward that stays cannot keep the test running.
    loop.advance(400);
    stage->pointerDown(320, 800);
    stage->pointerUp(320, 800);
  }
  ASSERT_TRUE(waitFor([&] {
    return dev.game.requestsOf(tarvek::GameCommand::TURNTABLE_GET_INFO).size() > counters && settled();
  }));
  EXPECT_EQ(header(2), coins + 8000) << "the day's second spin lands on its 8000 coins";
  ASSERT_TRUE(player->tap(*wheel.view().window().ui()->btn_close));
  // The window is gone within the tap itself. No turn of the loop lies between the tap and this
  // check.
  EXPECT_EQ(wheel.view().window().ui(), nullptr);
  loop.advance(300);

  // The settings hub's achievements item.
  ASSERT_TRUE(player->tap(*home->window()->btn_menu));
  auto& hub = k.settingController->view().page();
  ASSERT_TRUE(waitFor([&] { return hub.ui() && hub.window()->parent(); }, 20000));
  loop.advance(300);
  auto* achievements = hubItem(2);
  ASSERT_NE(achievements, nullptr);
  ASSERT_TRUE(player->tap(*achievements->btn_button));
  auto& page = k.achievementController->page();
  ASSERT_TRUE(waitFor([&] { return page.ui() && page.window()->parent() && settled(); }));
  loop.advance(300);
  // The friends achievement counts the two friends the player has: not reached.
  EXPECT_EQ(page.ui()->label_count->text(), "2/10");
  screens::save(*stage, "e2e_achievements");
}

TEST_F(EndToEnd, TheHomePageLeadsToTheInvadingDevilGodItsFightAndTheTemple) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto* home = k.menuController;
  // The dev world announces the invasion after the sign-in: the box shows and opens the boss page.
  ASSERT_TRUE(waitFor([&] { return home->window()->box_devil_god->visible(); }, 20000));
  loop.advance(500);
  ASSERT_TRUE(player->tap(*home->window()->box_devil_god));
  // The boss page is the window of this controller, and the fight it starts runs in the general
  // fight controller under the type "devil_god".
  auto& boss = k.devilWarTrophiesController->view().window();
  ASSERT_TRUE(waitFor([&] { return boss.ui() && boss.window()->parent() && !k.loaderController->isShowing(); }));
  loop.advance(500);
  screens::save(*stage, "e2e_devil_god_boss_page");
  EXPECT_EQ(boss.ui()->label_fight_value->text(), "64000/100000");
  ASSERT_TRUE(player->tap(*boss.ui()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return k.fightController->battleUI != nullptr; }));
  EXPECT_EQ(k.fightController->fightType(), "devil_god");
  loop.advance(2000);
  screens::save(*stage, "e2e_devil_god_battle");
  // The battle is left before it is decided: the battle screen is closed first, then the page
  // history goes back one step to the home page.
  k.fightController->close();
  k.mainController->goBack(true);
  ASSERT_TRUE(waitFor([&] { return home->window()->parent() && !k.loaderController->isShowing(); }));
  loop.advance(500);

  ASSERT_TRUE(player->tap(*home->window()->btn_temple));
  auto& temple = k.templeController->view().window();
  ASSERT_TRUE(waitFor([&] { return temple.ui() && temple.window()->parent() && !k.loaderController->isShowing(); }));
  loop.advance(500);
  screens::save(*stage, "e2e_temple_page");
  EXPECT_EQ(temple.ui()->label_blue->text(), "x12");
}

TEST_F(EndToEnd, TheLocalWorldsBeautiesBoughtTrainedAndSeated) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto settled = [&] { return !k.loaderController->isShowing() && dev.game.idle(); };
  // The home page's beauty button carries her picture, which the placeholder packages lack: opened as it does.
  auto& beauty = *k.beautyController;
  beauty.showWindow();
  auto& page = beauty.view().page();
  ASSERT_TRUE(waitFor([&] { return page.ui() && page.window()->parent() && settled(); }, 20000));
  loop.advance(300);
  // The first listed beauty, bought for the flowers held.
  ASSERT_TRUE(player->tap(*page.ui()->clip_left));
  // The list slides to its neighbour after the tap. Buying before it has come to rest, or before
  // beauty 1 is the one shown, would act on another beauty.
  ASSERT_TRUE(waitFor([&] { return !page.ui()->list_beauties->isMoving() && beauty.view().shown() &&
                                   beauty.view().shown()->configId == 1; }));
  const size_t buys = dev.game.requestsOf(tarvek::GameCommand::BEAUTY_BUY).size();
  ASSERT_TRUE(player->tap(*page.ui()->btn_get_her));
  // The purchase is done when the shown beauty has turned usable and the requests are over. The
  // request count is checked after that, against the number from before the tap.
  ASSERT_TRUE(waitFor([&] { return beauty.view().shown() && beauty.view().shown()->isEnable && settled(); }, 20000));
  EXPECT_EQ(dev.game.requestsOf(tarvek::GameCommand::BEAUTY_BUY).size(), buys + 1);
  loop.advance(300);
  screens::save(*stage, "e2e_beauty_1_bought");
  // A favor roll, then the rest that books it.
  ASSERT_TRUE(player->tap(*page.ui()->btn_favor));
  ASSERT_TRUE(waitFor([&] { return page.ui()->box_favor->visible() && !beauty.view().rolling() && settled(); }, 20000));
  loop.advance(300);
  screens::save(*stage, "e2e_beauty_2_favor");
  ASSERT_TRUE(player->tap(*page.ui()->btn_confirm));
  ASSERT_TRUE(waitFor([&] { return !page.ui()->box_favor->visible() && settled(); }, 20000));
  // A roll alone books nothing; the confirming tap sends this request, and it is sent once.
  EXPECT_EQ(dev.game.requestsOf(tarvek::GameCommand::BEAUTY_TRAIN_ENABLE).size(), 1u);
  loop.advance(300);
  // Seated in the current group in place of the one there.
  ASSERT_TRUE(player->tap(*page.ui()->btn_set));
  ASSERT_TRUE(waitFor([&] { return page.ui() && page.ui()->btn_release->visible() && settled(); }, 20000));
  // Read from the client's model, which has to name the beauty now seated. The release button seen
  // before shows the same change on screen.
  EXPECT_EQ(tarvek::ModelManager::getCurrentBeautyId(), 1);
}

TEST_F(EndToEnd, TheUpgradeHubLeadsToCultivationFragmentsAndSelling) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  ASSERT_TRUE(player->tap(*k.menuController->window()->btn_strength));
  auto& hub = k.strengthenLaboratoryController->view().page();
  // The hub is shown when the header's present record holds the hub's own window. Its parent alone
  // would not tell which page is on top. The same test is used again after each return.
  auto hubShown = [&] {
    return hub.ui() && k.mainController->shownRecord() && k.mainController->shownRecord()->window == hub.window() &&
           !k.loaderController->isShowing() && dev.game.idle();
  };
  ASSERT_TRUE(waitFor(hubShown, 20000));
  struct Entry {
    int id;
    // A function and not a pointer, because the page's window does not exist until its entry has
    // been tapped.
    std::function<ulvar::Component*()> page;
    const char* shot;
  };
  const Entry entries[] = {
      {3, [&]() -> ulvar::Component* { return k.evolutionController->view().cultivatePage().ui(); }, "e2e_upgrade_cultivate"},
      {7, [&]() -> ulvar::Component* { return k.magicDebrisController->view().window().ui(); }, "e2e_upgrade_fragments"},
      {8, [&]() -> ulvar::Component* { return k.sellController->view().window().ui(); }, "e2e_upgrade_sell"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.shot);
    // Three entries in view: the fragments' is the fourth, selling the fifth.
    if (e.id >= 7) hub.ui()->list_buttons->setPageIndex(e.id == 7 ? 1 : 2);
    loop.advance(300);
    ulvar::UItemRenderer* item = nullptr;
    // The entry is found by the number it carries, among the items that have a parent. For entries
    // further down, the list must already have been moved.
    for (const auto& r : hub.ui()->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == e.id) item = r.get();
    ASSERT_TRUE(item);
    ASSERT_TRUE(player->tap(*item));
    ASSERT_TRUE(waitFor([&] {
      // The page is checked for null first. Otherwise a record without a window would compare
      // equal to a page that has not been built.
      return e.page() && k.mainController->shownRecord() && k.mainController->shownRecord()->window.get() == e.page() &&
             !k.loaderController->isShowing() && dev.game.idle();
    }, 20000));
    loop.advance(500);
    screens::save(*stage, e.shot);
    ASSERT_TRUE(player->tap(*k.mainController->window()->btn_back));
    ASSERT_TRUE(waitFor(hubShown, 20000));
  }
}

TEST_F(EndToEnd, TheLocalWorldsArenaReplaySparringBattleAndPointsExchange) {
  // Given before the launch so that the client fetches the balance with it. After one exchange 95
  // are left, which puts the card's price at 5.
  dev.world.addCurrency(8, 100);
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto& fight = *k.fightController;
  auto idle = [&] { return !k.loaderController->isShowing() && dev.game.idle(); };
  auto shown = [](const tarvek::PageLife& page) { return page.window() && page.window()->parent(); };

  // The arena: a challenge replays the server's record.
  auto& arena = *k.rankFightController;
  arena.showWindow();
  ASSERT_TRUE(waitFor([&] { return shown(arena.view().page()) && idle(); }));
  loop.advance(500);
  screens::save(*stage, "e2e_arena_1_rank");
  rt::DisplayObject* challenge = nullptr;
  auto& rankList = *arena.view().page().ui()->list_rank;
  // Moves the ranking to another part and lays it out at once, so that the rows there exist and
  // carry their buttons before they are searched.
  rankList.setPageIndex(11);
  rankList.update();
  loop.advance(100);
  // Not each row offers a challenge, so the button's visibility decides. The loop does not stop at
  // the first hit, so the last such row is taken.
  for (const auto& r : rankList.items())
    if (auto* row = dynamic_cast<tarvek::module::rankFight::RankFightItemRendererUI*>(r.get());
        row && row->parent() && row->btn_challenge->visible())
      challenge = row->btn_challenge;
  ASSERT_NE(challenge, nullptr);
  ASSERT_TRUE(player->tap(*challenge));
  // For the replay it is enough that the battle screen is up and the requests are over. The
  // sparring fight further down also has to wait for the server's battle to deliver.
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "rank_fight" && fight.battleUI && idle(); }));
  loop.advance(2000);
  screens::save(*stage, "e2e_arena_2_replay");
  fight.close();
  k.mainController->goBack(true);
  ASSERT_TRUE(waitFor([&] { return idle(); }));

  // Sparring: an interactive battle on the server's fight.
  auto& sparring = *k.learnFightController;
  sparring.showWindow();
  ASSERT_TRUE(waitFor([&] { return shown(sparring.view().page()) && idle(); }));
  loop.advance(500);
  rt::DisplayObject* fightButton = nullptr;
  // Here the first row with a visible button is kept, through the check on fightButton at the end
  // of the condition.
  for (const auto& r : sparring.view().page().ui()->list_learn_fight->items())
    if (auto* row = dynamic_cast<tarvek::module::learnFight::LearnFightItemRendererUI*>(r.get());
        row && row->parent() && row->btn_challenge->visible() && !fightButton)
      fightButton = row->btn_challenge;
  ASSERT_NE(fightButton, nullptr);
  ASSERT_TRUE(player->tap(*fightButton));
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "learn_fight" && fight.battleUI; }));
  // The server must know a battle under the client's fight id, and it must have sent something of
  // it. This tells an interactive battle from a recorded one that the client plays alone.
  ASSERT_TRUE(waitFor([&] { return dev.game.battles().state(fight.fightId()) &&
                                   dev.game.battles().state(fight.fightId())->delivered > 0; }));
  loop.advance(1000);
  screens::save(*stage, "e2e_sparring_1_battle");
  fight.close();
  k.mainController->goBack(true);
  ASSERT_TRUE(waitFor([&] { return idle(); }));

  // The points exchange: the first card still to take, through its detail's exchange button.
  sparring.showExchange();
  ASSERT_TRUE(waitFor([&] { return shown(sparring.view().page()) && idle(); }));
  loop.advance(500);
  // The list stands at the card offered first. Its item is found by comparing data with the entry
  // at the list's page index, so the right card is tapped wherever it is drawn.
  auto& cards = *sparring.view().page().ui()->list_cards;
  rt::DisplayObject* offered = nullptr;
  for (const auto& r : cards.items())
    if (r->parent() && r->data == cards.array()[static_cast<size_t>(cards.pageIndex())]) offered = r.get();
  ASSERT_NE(offered, nullptr);
  ASSERT_TRUE(player->tap(*offered));
  auto& detail = k.cardInfoController->view().window();
  ASSERT_TRUE(waitFor([&] { return detail.ui() && detail.ui()->stage() && idle(); }));
  loop.advance(300);
  ASSERT_TRUE(player->tap(*detail.ui()->btn_exchange));
  // Waits for the exchange request to be counted once and answered, so that the balance read from
  // the world below already has the price taken off.
  ASSERT_TRUE(waitFor([&] { return dev.game.requestsOf(2711).size() == 1 && idle(); }));
  loop.advance(500);
  screens::save(*stage, "e2e_sparring_2_exchange");
  EXPECT_EQ(dev.world.currency(8), 95);
}

TEST_F(EndToEnd, TheLocalWorldsTerritoryWarFromTheHomePage) {
  reachHomePastCalendar();
  if (HasFatalFailure()) return;
  auto& k = *app->gameWorld()->controllerContainer;
  auto idle = [&] { return !k.loaderController->isShowing() && dev.game.idle(); };
  auto& map = *k.armyBattleChooseController;
  auto& field = *k.armyBattleFightController;
  // A tap on a territory at its centre in the map's own space.
  auto tapTerritory = [&](double x, double y) {
    // The point is given in the map's own coordinates and turned into stage coordinates at the
    // moment of the tap. It therefore holds however the map has been moved or scaled.
    const rt::Point p = map.view().page.ui()->box_map->localToGlobal({x, y});
    stage->pointerDown(p.x, p.y);
    stage->pointerUp(p.x, p.y);
    loop.advance(100);
  };

  // Home → the hub → the map.
  ASSERT_TRUE(player->tap(*k.menuController->window()->btn_army_battle));
  auto& hub = k.competitionController->view().page;
  ASSERT_TRUE(waitFor([&] { return hub.ui() && hub.ui()->parent() && idle(); }));
  loop.advance(300);
  ASSERT_TRUE(player->tap(*hub.ui()->btn_enter));
  ASSERT_TRUE(waitFor([&] { return map.view().page.ui() && map.view().page.ui()->parent() && idle(); }));
  loop.advance(300);
  screens::save(*stage, "e2e_territory_1_map");

  // 街亭 takes bids: the list, the bid window, one step up, the bid.
  tapTerritory(150, 200);
  // These accessors return null while the window has not been built, so asking for it is also the
  // way to wait for it.
  ASSERT_TRUE(waitFor([&] { return map.view().applyListWindowIfBuilt() != nullptr; }));
  loop.advance(200);
  ASSERT_TRUE(player->tap(*map.view().applyListWindowIfBuilt()->btn_apply));
  ASSERT_TRUE(waitFor([&] { return map.view().applyWindowIfBuilt() != nullptr; }));
  loop.advance(200);
  ASSERT_TRUE(player->tap(*map.view().applyWindowIfBuilt()->btn_add));
  loop.advance(100);
  screens::save(*stage, "e2e_territory_2_bid");
  ASSERT_TRUE(player->tap(*map.view().applyWindowIfBuilt()->btn_apply));
  ASSERT_TRUE(waitFor([&] { return k.alertController->alertShowing() && idle(); }));
  EXPECT_EQ(k.alertController->queue().front().text, "竞价成功,竞价结果将于今天12:00公布!");
  // One tap on the bid button sends one bid.
  ASSERT_EQ(dev.game.requestsOf(3002).size(), 1u);
  k.alertController->tap();
  loop.advance(300);

  // A finished battle pushed before any battlefield was opened plays at once over the map.
  dev.game.push(-3021, testsupport::loadJsonFixture("-3021.json"));
  ASSERT_TRUE(waitFor([&] { return field.battleField() != nullptr; }));
  loop.advance(4500);
  screens::save(*stage, "e2e_territory_3_replay");
  // The outcome is announced only after the recorded battle has played through, which is why this
  // wait is longer than the others.
  ASSERT_TRUE(waitFor([&] { return k.alertController->alertShowing(); }, 60000));
  EXPECT_EQ(k.alertController->queue().front().text, "蜀汉取得胜利！");
  k.alertController->tap();
  ASSERT_TRUE(waitFor([&] { return !field.playFightingCartoon(); }));
  loop.advance(300);

  // 定军山 is ready: join it and the countdown to its battle runs.
  tapTerritory(110, 855);
  ASSERT_TRUE(waitFor([&] { return map.view().joinWindowIfBuilt() != nullptr; }));
  loop.advance(200);
  screens::save(*stage, "e2e_territory_4_join");
  ASSERT_TRUE(player->tap(*map.view().joinWindowIfBuilt()->btn_join));
  ASSERT_TRUE(waitFor([&] { return field.isCountDown() && idle(); }));
  loop.advance(1200);
  // The countdown has to be running and not about to end: with only a few seconds left, the
  // picture and the checks here could meet the battle already begun.
  EXPECT_GT(field.lastTime(), 3);
  EXPECT_EQ(field.warInfo().size(), 2u);
  screens::save(*stage, "e2e_territory_5_countdown");
  // The battle is fought when the countdown ends: the server pushes its record, which plays on the battlefield.
  for (int i = 0; i < 300 && !field.playFightingCartoon(); ++i) loop.advance(1000);
  // The loop before it moves the clock by up to 300 steps of 1000 and stops as soon as the duels
  // play. If they never start, it ends and this check fails.
  EXPECT_TRUE(field.playFightingCartoon()) << "the battle's duels play after the countdown";
}

// The whole tutorial as a new account meets it on the local world: after the prologue every step of "mapguide",
// "firstFightOver", "secondLevelOver" and "returnLevel" is tapped at its hole's centre, which lies on the control
// the step is about and reaches it; story boxes, alerts, results and rewards are tapped away and the battles
// played out as a player would.
TEST_F(EndToEnd, ANewAccountPlaysTheWholeTutorialThroughTheRealScreens) {
  using tarvek::module::map::MapItemRendererUI;
  using tarvek::module::map::MapStageItemRendererUI;
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  launch();
  reachServerList();
  if (HasFatalFailure()) return;
  player->beforeStepTap = [&](int step) { screens::save(*stage, "tutorial_fightguide_" + std::to_string(step)); };
  ASSERT_TRUE(waitFor([&] { return player->poll(); }, 240000));
  auto& k = *app->gameWorld()->controllerContainer;
  auto& guide = *k.guideContriller;
  auto& fight = *k.fightController;
  auto& map = *k.mapController;
  auto& alerts = *k.alertController;
  // The prologue accounts for the first 19 steps. The numbers expected further down are counted on
  // from here, so a different start would shift them all.
  ASSERT_EQ(guide.stepsPlayed(), 19);
  // The day is not signed: the calendar comes first, and the home page shown after it starts "mapguide".
  closeEntryCalendar();
  if (HasFatalFailure()) return;

  // Takes null, so lookups can pass on whatever they found. An object must be both in the stage's
  // tree and visible to count.
  auto onStage = [](rt::DisplayObject* d) { return d && d->stage() && d->visible(); };
  // The row of a map list showing the chapter or stage of that id, while its page is on screen.
  auto rowOf = [&](auto* ui, auto list, auto vo, int id) -> rt::DisplayObject* {
    // One lookup for two pages: the list is given as a member of the page, and vo is passed for
    // its type alone, which tells how to read the row's data. Null comes back while the page is
    // away or the row is not drawn.
    if (!ui || !onStage(ui)) return nullptr;
    using Vo = typename decltype(vo)::element_type;
    for (const auto& r : (ui->*list)->items())
      if (auto row = r->data.template as<Vo>(); row && row->configId == id && r->parent()) return r.get();
    return nullptr;
  };
  auto chapterRow = [&](int id) {
    return rowOf(map.view().chapterPage().ui(), &tarvek::module::map::MapUI::list_chapter,
                 std::shared_ptr<tarvek::MapItemRendererVo>(), id);
  };
  auto stageHead = [&](int id) {
    return rowOf(map.view().stagePage().ui(), &tarvek::module::map::MapStagesUI::list_stages,
                 std::shared_ptr<tarvek::MapStageItemRendererVo>(), id);
  };
  auto battleReady = [&] { return fight.battleUI && onStage(fight.battleUI); };
  // The hand card of that slot (from 1) once it is dealt, with the player choosing.
  auto handSlot = [&](int slot) -> rt::DisplayObject* {
    if (!battleReady()) return nullptr;
    auto* ui = fight.battleUI;
    // Cards can be deployed at two moments: before the fight starts, when the start button is
    // there, and between rounds, when the round button is enabled. Outside these the slots are
    // reported as empty, so a step does not tap during an animation.
    const bool choosing = onStage(ui->btn_start_fight) || (onStage(ui->btn_round_over) && !ui->btn_round_over->disabled());
    if (!choosing) return nullptr;
    // Slots are counted over the visible cards, from 1. With the first card hidden, the second one
    // in the hand is slot 1.
    int seen = 0;
    auto* hand = fight.battleUI->handList;
    for (int i = 0; hand && i < hand->numChildren(); ++i)
      if (auto item = std::dynamic_pointer_cast<tarvek::FightHeadItemRendererUI_1>(hand->getChildAt(i));
          item && item->visible() && ++seen == slot)
        return item.get();
    return nullptr;
  };
  // A disabled start button counts as absent. The steps that point at it wait until enough has
  // been deployed for it to be enabled.
  auto startFight = [&]() -> rt::DisplayObject* {
    return battleReady() && onStage(fight.battleUI->btn_start_fight) && !fight.battleUI->btn_start_fight->disabled()
               ? fight.battleUI->btn_start_fight
               : nullptr;
  };
  auto battleButton = [&]() -> rt::DisplayObject* {
    auto* ui = k.stageInfoController->view().page().ui();
    return ui && onStage(ui) ? ui->btn_battle : nullptr;
  };
  // Reads a member of a page through a member pointer, so that single buttons of different pages
  // need no lookup of their own. Null stands for a page that is not on screen.
  auto pageControl = [&](auto& page, auto member) -> rt::DisplayObject* {
    auto* ui = page.ui();
    return ui && onStage(ui) ? ui->*member : nullptr;
  };
  auto carouselCard = [&]() -> rt::DisplayObject* {
    auto* ui = k.configCardGroupController->view().window().ui();
    return ui && onStage(ui) ? ui->list_scale : nullptr;
  };
  auto backButton = [&]() -> rt::DisplayObject* { return k.mainController->window()->btn_back; };
  auto dialogue = [&]() -> rt::DisplayObject* { return guide.dialogue(); };

  // What a step expects: the list it belongs to, its number there and the object under its hole.
  // The object is looked up by a function because most pages open only in the course of the test.
  struct Step {
    const char* list;
    int number;
    std::function<rt::DisplayObject*()> control;  // what the hole is over; the dialogue for a dialogue step
    bool battleHand = false;                      // the battle screen takes the tap by position
  };
  // The order is the order in which a new player meets the steps, and a step's place in this list
  // gives the total of steps played. An entry added or moved changes the numbers of those after
  // it.
  const std::vector<Step> steps = {
      {"mapguide", 1, [&]() -> rt::DisplayObject* { return k.menuController->window() && onStage(k.menuController->window()) ? k.menuController->window()->btn_fight : nullptr; }},
      {"mapguide", 2, [&] { return chapterRow(1); }},
      {"mapguide", 3, [&] { return stageHead(1); }},
      {"mapguide", 4, battleButton},
      {"mapguide", 5, dialogue},
      {"mapguide", 6, [&] { return handSlot(2); }, true},
      {"mapguide", 7, startFight},
      {"mapguide", 8, [&] { return handSlot(2); }, true},
      {"mapguide", 9, startFight},
      {"firstFightOver", 1, [&] { return stageHead(2); }},
      {"firstFightOver", 2, battleButton},
      {"secondLevelOver", 1, dialogue},
      {"secondLevelOver", 2, dialogue},
      {"secondLevelOver", 3, [&] { return pageControl(map.view().stagePage(), &tarvek::module::map::MapStagesUI::btn_hero); }},
      {"secondLevelOver", 4, [&] { return pageControl(k.cardGroupController->view().window(), &tarvek::module::cardGroup::CardGroupUI::btn_config_cards); }},
      {"secondLevelOver", 5, carouselCard},
      {"secondLevelOver", 6, [&] { return pageControl(k.configCardGroupController->view().window(), &tarvek::module::configCardGroup::ConfigCardGroupUI::btn_save); }},
      {"returnLevel", 1, dialogue},
      {"returnLevel", 2, backButton},
      {"returnLevel", 3, [&] { return stageHead(3); }},
      {"returnLevel", 4, battleButton},
      {"returnLevel", 5, dialogue},
  };

  // What a player does between the steps: alerts and story boxes tapped away, results and rewards closed, and a
  // battle's turns ended, at most one tap in a while.
  double lastTap = -1e9;
  // Notes the time of each tap, which clearWay uses to keep its own taps apart from the test's.
  auto tapAt = [&](double x, double y) {
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
    lastTap = loop.now();
  };
  // The bounds are taken in the stage's coordinates, since that is where the pointer works. A box
  // from x 100 with width 50 gives 125.
  auto centre = [&](rt::DisplayObject& d) {
    const rt::Rect b = d.getBounds(stage.get());
    return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
  };
  auto holeCentre = [&]() -> std::optional<rt::Point> {
    const rt::Value s = guide.currentStep();
    // A step without a shade, or with a hole of no size, has no centre to tap. For a hole at x 100
    // and y 200, 60 wide and 40 high, the result is 130 and 220.
    if (!guide.shade() || s["width"].toNumber() <= 0 || s["height"].toNumber() <= 0) return std::nullopt;
    return rt::Point{s["x"].toNumber() + s["width"].toNumber() / 2, s["y"].toNumber() + s["height"].toNumber() / 2};
  };
  auto clearWay = [&] {
    // At most one tap in 400, so a window has time to close before the next tap. Without it a
    // second tap could go through to what lies below.
    if (loop.now() - lastTap < 400) return;
    // The order of these branches follows what lies on top: alerts first, then the activity
    // notice, then a story box, and only then the battle and the rewards. Each branch returns
    // after its tap, so one call deals with one obstacle.
    if (!alerts.queue().empty()) {
      alerts.tap();
      lastTap = loop.now();
      return;
    }
    if (auto& announce = alerts.view().newActiveAlert; announce.showing()) {
      const rt::Point c = centre(*announce().btn_close);
      tapAt(c.x, c.y);
      return;
    }
    if (k.storyController->isShowing()) {
      // A story shown during a step lies above the step's shade: its box takes the tap.
      auto* box = k.storyController->view().window().window().get();
      const rt::Point c = box ? centre(*box) : rt::Point{320, 480};
      tapAt(c.x, c.y);
      return;
    }
    // While a tutorial step is on screen nothing below it may be tapped here, or the step would be
    // passed before the test has looked at it. Alerts and stories are handled above because they
    // cover the step.
    if (guide.stepOverlayCount() > 0) return;
    if (battleReady()) {
      // Starts the fight or ends the round, whichever button can be pressed now. If neither can,
      // the turn is still playing and the function leaves it alone, without looking at the pop-up
      // windows.
      for (ulvar::Component* b : {fight.battleUI->btn_start_fight, fight.battleUI->btn_round_over})
        if (onStage(b) && !b->disabled()) {
          const rt::Point c = centre(*b);
          tapAt(c.x, c.y);
          return;
        }
      return;
    }
    auto& pops = *app->gameWorld()->windowContainer().getPopWindowContainer();
    // The child added last lies on top, so results and rewards are closed from the top down.
    if (pops.numChildren() > 0) {
      const rt::Point c = centre(*pops.getChildAt(pops.numChildren() - 1));
      tapAt(c.x, c.y);
    }
  };
  // The state in which a step may be judged: no overlay, alert, notice or story covers it, and no
  // request is open that could still change the page.
  auto quiet = [&] {
    return !k.loaderController->isShowing() && alerts.queue().empty() && !alerts.view().newActiveAlert.showing() &&
           !k.storyController->isShowing() &&
           dev.game.idle();
  };
  // Holds the point: the control's bounds, and a tap there lands on the control or inside it.
  auto reachedAt = [&](rt::DisplayObject& control, const rt::Point& p, bool byPosition) {
    const rt::Rect b = control.getBounds(stage.get());
    // The right and bottom edges do not belong to the box: with x 100 and width 50, 149 is inside
    // and 150 is not.
    if (p.x < b.x || p.x >= b.x + b.width || p.y < b.y || p.y >= b.y + b.height) return false;
    // The battle screen works out the card from the position, so the object found under the
    // pointer need not be the card. For the hand the bounds decide alone.
    if (byPosition) return true;
    // A tap usually lands on a picture or label inside the control, so the search climbs from the
    // object hit to its parents. If the control is not among them, something else would have
    // received the tap.
    for (rt::DisplayObject* o = stage->hitTarget(p.x, p.y); o; o = o->parent())
      if (o == &control) return true;
    return false;
  };

  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // Nineteen steps belong to the prologue, so entry 0 is awaited as step 20 and the last of the
    // 22 entries as step 41.
    const int number = 20 + static_cast<int>(i);
    const std::string name = std::string(s.list) + " " + std::to_string(s.number);
    SCOPED_TRACE(name);
    // The condition also does the work: each evaluation first clears one obstacle, then checks
    // whether the awaited step is up. The exact step number makes a skipped or repeated step fail
    // here.
    ASSERT_TRUE(waitFor([&] {
      clearWay();
      return guide.stepsPlayed() == number && guide.stepOverlayCount() > 0 && quiet() && s.control();
    }, 120000)) << guide.stepsPlayed() << " steps played, " << guide.guideType() << " current" << [&] {
      // Runs only when the wait has failed, since the message is put together on failure alone. It
      // keeps a picture and the last 40 trace lines, from which one can tell where the tutorial
      // stopped.
      screens::save(*stage, "tutorial_stuck");
      std::string out = " battle " + std::to_string(battleReady()) + " start " +
                        std::to_string(battleReady() && onStage(fight.battleUI->btn_start_fight)) + " hand " +
                        std::to_string(battleReady() && fight.battleUI->handList ? fight.battleUI->handList->numChildren() : -1) +
                        " quiet " + std::to_string(quiet()) + " blockers " + std::to_string(guide.cardBlocker(1) != nullptr) + std::to_string(guide.cardBlocker(2) != nullptr) + " overlays " + std::to_string(guide.stepOverlayCount());
      for (size_t j = lines.size() > 40 ? lines.size() - 40 : 0; j < lines.size(); ++j) out += "\n" + lines[j];
      return out;
    }();
    EXPECT_EQ(guide.guideType(), s.list);
    loop.advance(300);
    screens::save(*stage, "tutorial_" + std::string(s.list) + "_" + std::to_string(s.number));
    // Looked up again after the pause, because a page may have been laid out anew since the wait
    // ended.
    rt::DisplayObject* control = s.control();
    ASSERT_NE(control, nullptr);
    // A dialogue step has no hole to aim at; the tap goes to the dialogue itself and the checks on
    // hole and hand are passed over.
    if (control == guide.dialogue()) {
      ASSERT_TRUE(player->tap(*control));
      continue;
    }
    const auto hole = holeCentre();
    ASSERT_TRUE(hole.has_value());
    // Not each step shows a hand. Where there is one, its left edge must lie within 1 of the
    // step's own value.
    if (auto* hand = guide.hand()) {
      const rt::Rect h = hand->getBounds(stage.get());
      const rt::Value st = guide.currentStep();
      EXPECT_NEAR(h.x, st["handx"].toNumber(), 1) << "the hand where the step puts it";
    }
    if (std::string(s.list) == "mapguide" && s.number == 8) {
      // The two-card check: the hole spans hand slots 1 and 2, each tapped at its own spot's centre, the hand
      // on the card to deploy next.
      for (int slot : {1, 2}) {
        // Each spot is 98 wide, so its centre is 49 from its corner: 174 + 49 = 223 for slot 1 and
        // 287 + 49 = 336 for slot 2, both at 853 + 49 = 902.
        const rt::Point c{slot == 1 ? 174 + 49.0 : 287 + 49.0, 853 + 49.0};
        ASSERT_NE(guide.hand(), nullptr) << "the hand shows the card to deploy";
        // After the first card is deployed the hand must have moved to the second spot. The check
        // is made before each tap, so it covers both places.
        EXPECT_NEAR(guide.hand()->getBounds(stage.get()).x, c.x - 49, 1) << "slot " << slot;
        rt::DisplayObject* card = handSlot(slot);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(reachedAt(*card, c, true)) << "slot " << slot << " holds its spot's centre";
        tapAt(c.x, c.y);
        loop.advance(300);
      }
      // Both cards are deployed by now, so the single tap at the hole's centre below is left out
      // for this step.
      continue;
    }
    // The bounds of the hole come from the tutorial's data and the control from the real page.
    // This is where a moved button or a changed layout shows, before the tap is made.
    EXPECT_TRUE(reachedAt(*control, *hole, s.battleHand)) << "the control holds the hole's centre";
    tapAt(hole->x, hole->y);
  }
  // The last battle played out: the stage list again, and no tutorial left on screen.
  ASSERT_TRUE(waitFor([&] {
    // The last fight is still running after the final step, so obstacles are cleared on until its
    // results and rewards are gone and stage 3 can be seen in the list.
    clearWay();
    return !battleReady() && quiet() && guide.stepOverlayCount() == 0 && stageHead(3) != nullptr;
  }, 120000));
  loop.advance(300);
  screens::save(*stage, "tutorial_done");
  // The 19 steps of the prologue and the 22 listed above, with none played twice.
  EXPECT_EQ(guide.stepsPlayed(), 41);

  std::vector<std::string> guideSaves;
  for (const auto& r : dev.game.requestsOf(tarvek::GameCommand::CLIENT_ADD))
    if (r.args["type"].toString() == "guide") guideSaves.push_back(rt::toJson(r.args["content"]));
  // Each save repeats the finished tutorials and adds to them. There are four saves for five
  // names: "firstFightOver" is not stored when it ends but together with "secondLevelOver".
  EXPECT_EQ(guideSaves, (std::vector<std::string>{
                            R"(["fightguide"])", R"(["fightguide","mapguide"])",
                            R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])",
                            R"(["fightguide","mapguide","firstFightOver","secondLevelOver","returnLevel"])"}));
  // Every name a step of the five lists waits for came, but the one no screen sends.
  rt::setTraceSink(nullptr);
  auto scripts = tarvek::GuideScripts::builtIn();
  ASSERT_TRUE(scripts.has_value());
  // Goes through the steps as the scripts define them, so a step added to a script is checked here
  // without a change to the test.
  for (const char* list : {"fightguide", "mapguide", "firstFightOver", "secondLevelOver", "returnLevel"})
    for (const auto& step : scripts->list(list)) {
      const std::string event = step["eventType"].toString();
      if (!step["eventType"].isString() || event == "secondFightOver") continue;
      // The whole trace line has to match, quotes included, so an event whose name merely contains
      // another's does not count for it. Steps that wait for no event were skipped above.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l == "guide: \"" + event + "\" arrived"; }))
          << list << " waits for \"" << event << "\"";
    }
}
