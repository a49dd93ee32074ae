// The home page as a player meets it after sign-in: the show chain's requests, the daily sign-in rule, the
// marks and gates, the pushes while covered and after, the ambient clouds and birds, against the fake game
// server over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameCommand.h"
#include "data/HeroData.h"
#include "data/ShopData.h"
#include "data/VipData.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/chat/ChatUI.h"
#include "layouts/module/luckyTable/LuckyTableUI.h"
#include "layouts/module/store/StoreUI.h"
#include "module/chat/ChatPanel.h"
#include "module/luckyTable/LuckyTableController.h"
#include "module/store/StoreController.h"
#include "module/main/MainWorld.h"
#include "module/competition/CompetitionController.h"
#include "module/menu/MenuController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "module/news/NewsController.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/temple/TempleController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"

using tarvek::MenuController;
using tarvek::module::menu::MenuUI;

namespace {

// The events window and the temple as recorders, so a test sees which screen the page opened.
struct EventsWindow : tarvek::NewsController {
  using NewsController::NewsController;
  void showSignWindow() override { opened.push_back("sign"); }
  void showActivityWindow() override { opened.push_back("activity"); }
  std::vector<std::string> opened;
};
struct Temple : tarvek::TempleController {
  using TempleController::TempleController;
  void showWindow() override { ++opened; }
  int opened = 0;
};
struct Tower : tarvek::MagicTowerController {
  using MagicTowerController::MagicTowerController;
  void showWindow() override { ++opened; }
  int opened = 0;
};

class HomePage : public maintest::MainWorld {
protected:
  HomePage() {
    auto& k = controllers();
    events = std::make_unique<EventsWindow>(nullptr, world->data(), nullptr, nullptr, &k);
    temple = std::make_unique<Temple>(nullptr, nullptr, nullptr, nullptr, &k);
    tower = std::make_unique<Tower>(nullptr, world->data(), nullptr, nullptr, &k);
    k.newsController = events.get();
    k.templeController = temple.get();
    realTower = k.magicTowerController;
    k.magicTowerController = tower.get();
    // Today not signed yet: the page opens the sign-in tab by itself.
    server.answer(2101, testsupport::json(R"({"days": 3, "todaySignFlag": false})"));
    // A fixed sequence: the first wait is 100 frames, then the single bird flies.
    menu().setRandom([this] { return randoms[next++ % randoms.size()]; });
  }
  ~HomePage() override {
    controllers().newsController = nullptr;
    controllers().templeController = nullptr;
    controllers().magicTowerController = realTower;
  }
  /// The level-open table with the sign-in calendar (4) and the temple (20) at these levels.
  void openings(int sign, int templeLevel) {
    server.answer(2200, testsupport::json(R"([{"type": 4, "level": )" + std::to_string(sign) +
                                          R"(, "describe": "签到"}, {"type": 20, "level": )" +
                                          std::to_string(templeLevel) + R"(, "describe": "神庙"}])"));
  }
  /// The codes the home page sent since the main window's last start-up request (3601), without the unlock
  /// record's writes (802) that reading feature states may make.
  std::vector<int> showCodes() {
    const auto& r = server.requests();
    size_t from = 0;
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].code == tarvek::GameCommand::VIP_GET_INFO) from = i + 1;
    return withoutWrites(codesFrom(from));
  }
  static std::vector<int> withoutWrites(std::vector<int> codes) {
    codes.erase(std::remove(codes.begin(), codes.end(), 802), codes.end());
    return codes;
  }
  /// Another page over the home page.
  void cover() { mainWindow().addPageWindow(coverPage, "PANEL", rt::Handler(this, &HomePage::cover)); }
  MenuController& menu() { return *controllers().menuController; }
  MenuUI& page() { return *menu().window(); }
  bool onScreen() { return homeShown() && page().stage(); }

  ulvar::ComponentPtr coverPage = ulvar::make<ulvar::Box>();
  std::vector<double> randoms{0.0, 0.9};
  size_t next = 0;
  std::unique_ptr<EventsWindow> events;
  std::unique_ptr<Temple> temple;
  std::unique_ptr<Tower> tower;
  tarvek::MagicTowerController* realTower = nullptr;
};

constexpr int kShowChain[] = {911, 1001, 2101, 2901, 500, 901};

TEST_F(HomePage, FirstShowSendsTheChainAndOpensTheSignInWindowWhenTodayIsNotSigned) {
  openings(0, 1);
  openMain();
  EXPECT_EQ(showCodes(), std::vector<int>(std::begin(kShowChain), std::end(kShowChain)))
      << "the sign-in window opens, so 2500 is not sent";
  EXPECT_EQ(events->opened, std::vector<std::string>{"sign"});
  EXPECT_TRUE(menu().initDone());
  EXPECT_TRUE(onScreen());
  EXPECT_EQ(mainWindow().homeRecord()->style, "MAIN");

  // A return runs the chain again from its requests, without the chat group load and the welcome line.
  const size_t before = server.requests().size();
  cover();
  EXPECT_FALSE(page().stage()) << "covered pages leave the screen";
  EXPECT_FALSE(menu().ambientRunning());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onScreen() && !loader().isShowing() && server.idle(); }));
  // The same server day the sign-in tab does not open by itself again: the page goes on as signed.
  std::vector<int> again(std::begin(kShowChain), std::end(kShowChain));
  again.push_back(2500);
  ASSERT_TRUE(waitFor([&] { return withoutWrites(codesFrom(before)).size() >= again.size(); }));
  EXPECT_EQ(withoutWrites(codesFrom(before)), again);
  EXPECT_EQ(events->opened, std::vector<std::string>{"sign"});
  EXPECT_EQ(menu().windowOpens, 1);
}

TEST_F(HomePage, SignInLockedSends2500AndRunsTheTutorialCallbackOnce) {
  openings(20, 1);
  int guided = 0;
  struct Counter {
    int* n;
    void run() { ++*n; }
  } counter{&guided};
  openMain();
  std::vector<int> want(std::begin(kShowChain), std::end(kShowChain));
  want.push_back(2500);
  // 2500 is sent with nothing awaited: wait for it to arrive.
  ASSERT_TRUE(waitFor([&] { return showCodes().size() >= want.size(); }));
  EXPECT_EQ(showCodes(), want);
  EXPECT_TRUE(events->opened.empty());

  // A later entry into the main window hands a tutorial callback; it runs once, at the end of the show.
  const size_t before = server.requests().size();
  menu().showWindow(rt::Handler(&counter, &Counter::run));
  ASSERT_TRUE(waitFor([&] { return guided > 0 && withoutWrites(codesFrom(before)).size() >= want.size(); }));
  EXPECT_EQ(withoutWrites(codesFrom(before)), want);
  EXPECT_EQ(guided, 1);
  cover();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onScreen() && !loader().isShowing() && server.idle(); }));
  EXPECT_EQ(guided, 1);
}

TEST_F(HomePage, AFailedHeaderRefreshStillWiresThePageAndEndsTheShow) {
  openings(0, 1);
  server.fail(500, 1, -1);
  openMain();
  EXPECT_TRUE(onScreen());
  EXPECT_FALSE(loader().isShowing());
  EXPECT_EQ(events->opened, std::vector<std::string>{"sign"}) << "the sign-in rule ran after the failure";
  EXPECT_EQ(showCodes().back(), 500) << "901 waits for a successful 500";
  // The page is usable: a tap opens the events window.
  ASSERT_TRUE(driver.tap(*page().box_news));
  EXPECT_EQ(events->opened.back(), "activity");
}

TEST_F(HomePage, AReplyThatNeverComesStillOpensThePageWhenTheOverlayGivesUp) {
  // A reply of the show chain lost on the way: at the overlay's limit the page opens with what the stores
  // hold, at the first opening (nothing under it but the header) as on a return.
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first opening" : "a return");
    size_t before = server.requests().size();
    if (first) {
      server.silence(tarvek::GameCommand::CROPS_GET_INFO, 1);
      world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    } else {
      cover();
      before = server.requests().size();
      server.silence(tarvek::GameCommand::SHOP_GET_INFO, 1);
      mainWindow().goBack();
    }
    const int lost = first ? tarvek::GameCommand::CROPS_GET_INFO : tarvek::GameCommand::SHOP_GET_INFO;
    ASSERT_TRUE(waitFor([&] {
      const auto codes = codesFrom(before);
      return std::find(codes.begin(), codes.end(), lost) != codes.end() && server.idle();
    }));
    driver.advance(tarvek::LoaderController::kOverlayLimitMs);
    ASSERT_TRUE(waitFor([&] { return onScreen() && settled(); }));
    driver.frame(2);
    EXPECT_EQ(mainWindow().homeRecord()->window.get(), menu().window());
    EXPECT_FALSE(ui().btn_back->visible());
    EXPECT_TRUE(windows().mouseEnabled() && windows().mouseChildren());
    EXPECT_EQ(alerts().queue().front().text, tarvek::LoaderController::kNetworkAlert);
    EXPECT_EQ(menu().windowOpens, 1);
  }
}

TEST_F(HomePage, GatesShowTheLevelAlertAndOpenNothing) {
  openings(0, 12);
  openMain();
  ASSERT_TRUE(driver.tap(*page().btn_temple));
  EXPECT_EQ(temple->opened, 0);
  const auto& queue = alerts().queue();
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [](const auto& a) { return a.text == "12级此功能开放"; }));
}

TEST_F(HomePage, EveryGatedButtonOpensItsScreenOnlyFromItsLevel) {
  struct Case {
    const char* button;
    int gate;
    const char* opens;  // the start of the trace line of what opens; nullptr: a built screen
  };
  const Case cases[] = {
      {"btn_competition", 7, nullptr},
      {"btn_learn_fight", 6, nullptr},
      {"btn_army_battle", 10, nullptr},
      {"btn_magic_tower", 30, nullptr},
      {"btn_temple", 20, nullptr},
      // Each covers the home page, which comes back after it.
      {"btn_lucky_table", 4, nullptr},
      {"btn_shop", 40, nullptr},
      {"btn_strength", 1, nullptr},
  };
  // The windows of the last three, by their button.
  auto windowOf = [&](const std::string& button) -> bool {
    if (button == "btn_lucky_table") {
      auto* wheel = controllers().luckyTableController->view().window().ui();
      return wheel && wheel->stage();
    }
    if (button == "btn_shop") return controllers().storeController->view().page().ui() != nullptr;
    if (button == "btn_strength") return controllers().strengthenLaboratoryController->view().page().isShown();
    if (button == "btn_competition" || button == "btn_learn_fight" || button == "btn_army_battle")
      return controllers().competitionController->view().page.isShown();
    return false;
  };
  rt::Value rows = rt::Value::array();
  for (const Case& c : cases) rows.push(rt::Value::object({{"type", c.gate}, {"level", 12}, {"describe", "开放"}}));
  server.answer(2200, rows);
  openMain();
  auto tapAndSee = [&](const Case& c) {
    const size_t from = lines.size();
    const int temples = temple->opened, towers = tower->opened;
    auto* control = driver.find(c.button);
    EXPECT_TRUE(control && driver.tap(*control)) << "tapped";
    driver.frame(2);
    if (!c.opens) {
      waitFor([&] { return !loader().isShowing() && server.idle(); });
      if (c.gate == 30) return tower->opened > towers;
      return windowOf(c.button) || temple->opened > temples;
    }
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind(c.opens, 0) == 0) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_FALSE(tapAndSee(c)) << "opened below its level";
    ASSERT_TRUE(alerts().alertShowing());
    EXPECT_EQ(alerts().queue().front().text, "12级此功能开放");
    alerts().tap();
    driver.frame(2);
  }
  server.push(-2600, rt::Value::object({{"level", 12}}));
  ASSERT_TRUE(waitFor([&] { return mainWindow().getNowLevel() == 12; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_TRUE(tapAndSee(c)) << "opens from its level";
    EXPECT_FALSE(alerts().alertShowing()) << (alerts().alertShowing() ? alerts().queue().front().text : "");
    if (windowOf("btn_lucky_table")) driver.tap(*controllers().luckyTableController->view().window().ui()->btn_close);
    if (!homeShown()) {
      mainWindow().goToTop();
      settle();
      // A screen that reads the role again gets the fixture's level back: raised once more.
      server.push(-2600, rt::Value::object({{"level", 12}}));
      ASSERT_TRUE(waitFor([&] { return mainWindow().getNowLevel() == 12; }));
    }
  }
}

TEST_F(HomePage, MarksFollowTheStoresAndTheUnlockKeys) {
  openings(0, 1);
  // The shop open with its key glowing; an item with a free purchase and no record; a claimable level reward.
  fake->setRecord(kAccount, "unlock", testsupport::json(R"({"4": 2, "40": 2, "2": 0, "BTN_MAIN_SHOP": 2,
                                                             "BTN_BEAUTY": 1})"));
  server.answer(1000, testsupport::json(R"([{"configId": 1, "freeBuyCD": -1}, {"configId": 2, "freeBuyCD": 0},
                                             {"configId": 3}])"));
  server.answer(1001, testsupport::json(R"({"canSellGoodsSet": [1, 2],
                                            "freeBuyCdInfo": [{"configId": 3, "markCdTime": 100}]})"));
  server.answer(910, testsupport::json(R"([{"configId": 1, "needLevel": 3}])"));
  server.answer(911, testsupport::json(R"([])"));
  openMain();
  EXPECT_TRUE(page().image_shop_red_point->visible());
  EXPECT_TRUE(page().image_welfare_alert->visible());
  EXPECT_TRUE(page().frame_shop_glow->parent()) << "the ring is on the bar";
  EXPECT_TRUE(page().frame_shop_glow->isPlaying());
  EXPECT_FALSE(page().frame_general_glow->parent());

  // An item that can never be free lights nothing.
  auto* shop = world->data()->getSubData<tarvek::ShopData>();
  shop->inStoreList = testsupport::json("[1]");
  EXPECT_FALSE(menu().model().hasFreeBuyItems());
  // A row without its cool-down: the remaining time is no number, taken as 0 rather than cast as it is.
  shop->inStoreList = testsupport::json("[3]");
  EXPECT_TRUE(menu().model().hasFreeBuyItems());
  shop->inStoreList = testsupport::json("[1]");

  // Tapping the shop takes its key to 3 and the ring off.
  ASSERT_TRUE(driver.tap(*page().btn_shop));
  EXPECT_EQ(controllers().unlockController->getClickState("BTN_MAIN_SHOP"), 3);
  EXPECT_FALSE(page().frame_shop_glow->parent());
}

TEST_F(HomePage, AReturnWhoseReplyComesAfterTheOverlayGaveUpShowsThePageOnce) {
  openMain();
  cover();
  settle();
  // The return's first reply is late past the overlay's limit: the page opens with what the stores hold.
  const size_t from = server.requests().size();
  server.silence(tarvek::GameCommand::HERO_LEVEL_REWARD_GET_INFO, 1);
  mainWindow().goBack();
  driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
  driver.frame(3);
  ASSERT_FALSE(loader().isShowing());
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) alerts().tap(), driver.frame();
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  // The late reply comes at last: the show it belonged to is over and asks nothing more.
  server.push(tarvek::GameCommand::HERO_LEVEL_REWARD_GET_INFO, testsupport::json("[]"));
  driver.frame(10);
  settle();
  std::vector<int> codes = withoutWrites(codesFrom(from));
  for (int code : kShowChain) EXPECT_LE(std::count(codes.begin(), codes.end(), code), 1) << code;
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kShowChain[0]), 1);
  EXPECT_TRUE(homeShown());
  EXPECT_EQ(mainWindow().windowList().size(), 1u);
}

TEST_F(HomePage, OneShopTapWritesTheUnlockRecordOnce) {
  openings(0, 1);
  // The shop just opened and its key not yet raised: the tap's gate unlocks it and raises the key, and the
  // tap clicks the key.
  fake->setRecord(kAccount, "unlock", testsupport::json(R"({"4": 2, "40": 1, "BTN_MAIN_SHOP": 1})"));
  openMain();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page().btn_shop));
  settle();
  std::vector<std::string> writes;
  const auto& r = server.requests();
  for (size_t i = from; i < r.size(); ++i)
    if (r[i].code == 802 && r[i].args["type"].toString() == "unlock") writes.push_back(rt::toJson(r[i].args["content"]));
  EXPECT_EQ(writes, std::vector<std::string>{R"({"4":2,"40":2,"BTN_MAIN_SHOP":3})"});
  EXPECT_EQ(rt::toJson(fake->record(kAccount, "unlock")), R"({"4":2,"40":2,"BTN_MAIN_SHOP":3})");
}

TEST_F(HomePage, VipDigitsOneOrTwo) {
  openMain();
  auto* vip = world->data()->getSubData<tarvek::VipData>();
  struct Case {
    int level;
    bool two;
    int first, second;
  } cases[] = {{9, false, 9, 0}, {10, true, 1, 0}, {0, false, 0, 0}, {27, true, 2, 7}};
  for (const auto& c : cases) {
    vip->getInfo.set("level", c.level);
    menu().vipLevelChange();
    EXPECT_EQ(page().btn_vip_2->visible(), c.two) << c.level;
    EXPECT_EQ(page().btn_vip_1->visible(), !c.two) << c.level;
    if (c.two) {
      EXPECT_EQ(page().clip_vip_num_2_1->frame(), c.first) << c.level;
      EXPECT_EQ(page().clip_vip_num_2_2->frame(), c.second) << c.level;
    } else {
      EXPECT_EQ(page().clip_vip_num_1_1->frame(), c.first) << c.level;
    }
  }
}

TEST_F(HomePage, PushesWhileCoveredAreThereAtTheNextShow) {
  openMain();
  // Covered by another page: the pushes change the page's state all the same.
  cover();
  server.push(-2306, testsupport::json(R"({"robberAppear": true})"));
  server.push(-1120, rt::Value(1));
  ASSERT_TRUE(waitFor([&] { return menu().robberSignShown && menu().friendApplySignShown; }));
  EXPECT_TRUE(page().box_thief->visible());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onScreen() && !loader().isShowing() && server.idle(); }));
  EXPECT_TRUE(page().box_thief->visible());
  EXPECT_TRUE(page().frame_thieves->isPlaying()) << "its clip plays once again at the show";
  EXPECT_TRUE(page().image_friend_alert->visible());
  screens::save(*stage, "home_page_robbers_box_after_return");

  // On screen: the devil god comes and the robbers go.
  server.push(-2408, testsupport::json(R"({"isInvade": true})"));
  server.push(-2306, testsupport::json(R"({"robberAppear": false})"));
  ASSERT_TRUE(waitFor([&] { return menu().devilSignShown && !menu().robberSignShown; }));
  EXPECT_TRUE(page().box_devil_god->visible());
  EXPECT_FALSE(page().box_thief->visible());
  server.push(-1120, rt::Value(0));
  ASSERT_TRUE(waitFor([&] { return !menu().friendApplySignShown; }));
  EXPECT_FALSE(page().image_friend_alert->visible());
}

TEST_F(HomePage, CloudsDriftAndABirdFliesAfterItsWait) {
  openMain();
  ASSERT_TRUE(menu().ambientRunning());
  auto& ui = page();
  screens::save(*stage, "home_page_frame_0");
  const int waitFrames = menu().birdWait();
  EXPECT_EQ(waitFrames, 100) << "100 + 0.0 × 150";
  const double up0 = ui.box_top_cloud->scrollRect() ? ui.box_top_cloud->scrollRect()->x : 0;
  const double small0 = ui.image_cloud_bottom_small->x();
  const int counted = menu().birdCount();
  const int n = waitFrames - counted + 3;
  driver.frame(n);
  EXPECT_TRUE(menu().birdRunning());
  EXPECT_TRUE(ui.frame_bird->parent()) << "0.9 picks the single bird";
  EXPECT_FALSE(ui.frame_birds->parent());
  EXPECT_EQ(ui.numChildren() - 1, ui.getChildIndex(ui.frame_bird)) << "on top of the page";
  ASSERT_TRUE(ui.box_top_cloud->scrollRect());
  EXPECT_EQ(ui.box_top_cloud->scrollRect()->width, 640);
  EXPECT_EQ(ui.box_top_cloud->scrollRect()->height, 221);
  EXPECT_EQ(ui.box_bottom_big_cloud->scrollRect()->height, 195);
  const double upMoved = up0 - ui.box_top_cloud->scrollRect()->x;
  EXPECT_TRUE(upMoved == n || upMoved == n - 1021) << upMoved;
  EXPECT_EQ(ui.image_cloud_bottom_small->x(), small0 + 2 * n);
  screens::save(*stage, "home_page_frame_n_single_bird_clouds_moved");

  // The flight ends and the bird leaves the page; a new wait starts.
  driver.frame(40);
  EXPECT_FALSE(ui.frame_bird->parent());
  EXPECT_FALSE(menu().birdRunning());

  // Covered, the page animates nothing.
  cover();
  const double x = ui.image_cloud_bottom_small->x();
  driver.frame(5);
  EXPECT_EQ(ui.image_cloud_bottom_small->x(), x);
}

TEST_F(HomePage, TheSmallCloudComesInAgainFromTheLeft) {
  openMain();
  auto& ui = page();
  ui.image_cloud_bottom_small->setX(638);
  driver.frame(1);
  EXPECT_EQ(ui.image_cloud_bottom_small->x(), 640 - (640 + ui.image_cloud_bottom_small->width()));
}

TEST_F(HomePage, LevelChangeRaisesTheEventsKeysOnlyForARewardLevel) {
  server.answer(910, testsupport::json(R"([{"configId": 1, "needLevel": 3}])"));
  fake->setRecord(kAccount, "unlock", testsupport::json(R"({"4": 2, "BTN_MAIN_NEWS": 1, "BTN_NEWS_WELFARE": 3})"));
  openMain();
  auto* unlock = controllers().unlockController;
  menu().levelChange();
  EXPECT_EQ(unlock->getClickState("BTN_MAIN_NEWS"), 2);
  EXPECT_EQ(unlock->getClickState("BTN_NEWS_WELFARE"), 2) << "back to 2 from 3";
  server.answer(910, testsupport::json(R"([{"configId": 1, "needLevel": 5}])"));
  world->data()->getSubData<tarvek::HeroData>()->rewardsConfig = testsupport::json(R"([{"configId": 1, "needLevel": 5}])");
  unlock->setClickState("BTN_MAIN_NEWS", 3, false);
  menu().levelChange();
  EXPECT_EQ(unlock->getClickState("BTN_MAIN_NEWS"), 3) << "no reward row needs level 3";
}

}  // namespace

TEST_F(HomePage, TheChatAndTheGiftBoxLiveOnThePage) {
  openings(0, 1);
  openMain();
  tarvek::ChatPanel& chat = menu().chat();
  EXPECT_FALSE(chat.panelShown());
  ASSERT_TRUE(driver.tap(*page().btn_msg));
  EXPECT_TRUE(chat.panelShown());
  EXPECT_EQ(chat.ui().parent(), &page());
  // A world line typed and sent comes back from the server into the panel.
  driver.tap(*chat.ui().input_chat);
  driver.typeText("城门见");
  const size_t before = server.requestsOf(1400).size();
  ASSERT_TRUE(driver.tap(*chat.ui().btn_enter));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1400).size() > before && server.idle(); }));
  driver.frame(3);
  const auto& shown = chat.ui().label_all->entries();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back()->text().find("城门见"), std::string::npos);

  ASSERT_TRUE(driver.tap(*chat.ui().btn_shrink));
  EXPECT_FALSE(chat.panelShown());

  server.push(-2802, testsupport::json(R"({"showFlag": true})"));
  ASSERT_TRUE(waitFor([&] { return page().box_box->visible(); }));
  const size_t gifts = server.requestsOf(2800).size();
  ASSERT_TRUE(driver.tap(*page().box_box));
  EXPECT_TRUE(waitFor([&] { return server.requestsOf(2800).size() > gifts && server.idle(); }));
  screens::save(*stage, "home_page_chat_line_sent_and_gift_box_opened");
}
