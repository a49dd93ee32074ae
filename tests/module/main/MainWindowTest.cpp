// The main window as it opens after sign-in: its request chain, its header in the six styles.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/main/MainWindowStyle.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "module/alert/AlertView.h"
#include "module/menu/MenuController.h"
#include "support/Screens.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Label.h"

using tarvek::MainWindowStyle;

namespace {
// Signs a player in to a fake server over loopback and checks the main window that opens: the
// requests it sends, its header values and parts, and its two ways back. The tests share one
// pattern: note how many requests the server has seen, act, then compare the codes sent after that
// mark. Sign-in and opening are separate steps, windowShown() first and hasInit() once the refresh
// chain is over, and the failure tests make the server misbehave between the two. The other tests
// start from openMain(), which waits for the home page as well.
class MainWindow : public maintest::MainWorld {};
}  // namespace

TEST_F(MainWindow, ShowWindowSendsHeroCurrenciesCardsRoleAndVipInOrderThenOpensTheHeader) {
  world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
  ASSERT_TRUE(waitFor([&] { return mainWindow().windowShown(); }));
  // The mark is taken between windowShown() and hasInit(), so the sign-in requests stay out and
  // the list below holds the window's own chain alone. The comparison is on the full list, so an
  // extra, missing or reordered request fails it.
  const size_t from = server.requests().size();
  // The window opens with the overlay still up: the home page's chain goes on behind it.
  ASSERT_TRUE(waitFor([&] { return mainWindow().hasInit(); }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{901, 500, 201, 102, 3601}));
  const auto cards = server.requestsOf(201).back();
  // The key has to be sent with a null value; this check tells that apart from leaving the key
  // out.
  EXPECT_TRUE(cards.args.has("ids"));
  EXPECT_TRUE(cards.args["ids"].isNull());
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args), R"({"names":["赵云"]})");

  EXPECT_EQ(windows().getSystemLayer()->numChildren(), 1);
  EXPECT_EQ(controllers().menuController->windowOpens, 1);
  EXPECT_EQ(ui().label_name->text(), "赵云");
  EXPECT_EQ(driver.text("label_level"), "3");
  EXPECT_EQ(driver.text("item_1.label_value"), "300");     // crystal
  EXPECT_EQ(driver.text("item_2.label_value"), "12000");   // gold
  EXPECT_EQ(driver.text("item_3.label_value"), "80/120");  // stamina over the limit and the VIP 1 bonus
  EXPECT_EQ(driver.text("label_exprience_left"), "250");   // 400 for level 4, 150 earned
  EXPECT_EQ(driver.text("label_hp"), "700");
  EXPECT_FALSE(ui().btn_back->visible());
  // The home page's own show chain runs behind the overlay next; its end gives input back at a frame step.
  ASSERT_TRUE(waitFor([&] { return homeShown() && !loader().isShowing() && server.idle(); }));
  driver.frame();
  EXPECT_TRUE(windows().mouseEnabled());
  driver.screenshot("main_window_opened_after_sign_in");
}

TEST_F(MainWindow, TheSixHeaderStylesShowAndHideTheirParts) {
  openMain();
  struct Case {
    const char* style;
    // Expected visibility of the header parts, in the order in which the loop checks them.
    bool panel, info, detail, values, cloud, notice, back;
  };
  // The rows run in order on one window, so a style must also undo what the row before it left.
  // The last row depends on this: its cloud is still visible only because the cloud style above it
  // put it there, so it can't be moved on its own.
  const Case cases[] = {
      {MainWindowStyle::MAIN, false, true, false, true, false, true, false},
      {MainWindowStyle::HERO_INFO, false, true, true, false, false, true, true},
      {MainWindowStyle::PANEL, true, false, false, true, false, true, true},
      {MainWindowStyle::PANEL_NONE, true, false, false, false, false, false, true},
      {MainWindowStyle::PANEL_CLOUD, false, false, false, false, true, false, true},
      {MainWindowStyle::PANEL_CLOUD_WITH_BUTTONS, false, false, false, false, true, false, true},
      {"SOMETHING_ELSE", false, false, false, false, true, false, true},  // only the back button changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // A new box for each row makes each push a new page. The same window pushed again without a
    // re-show function would count as a refresh, which keeps the style already on screen.
    auto page = ulvar::make<ulvar::Box>();
    auto caption = ulvar::make<ulvar::Label>(std::string("page in style ") + c.style);
    caption->setFont("Microsoft YaHei");
    caption->setColor(rt::Value(0xffffff));
    caption->setFontSize(rt::Value(30));
    caption->setY(400);
    caption->setX(40);
    page->addChild(caption);
    mainWindow().addPageWindow(page, c.style);
    EXPECT_EQ(ui().box_panel->visible(), c.panel);
    EXPECT_EQ(ui().box_info->visible(), c.info);
    EXPECT_EQ(ui().box_info_detail->visible(), c.detail);
    EXPECT_EQ(ui().box_base_values->visible(), c.values);
    EXPECT_EQ(ui().image_back_cloud->visible(), c.cloud);
    EXPECT_EQ(ui().item_notice->visible(), c.notice);
    EXPECT_EQ(ui().btn_back->visible(), c.back);
    EXPECT_EQ(ui().getChildIndex(ui().btn_back), ui().numChildren() - 1);  // above the newest page
    if (c.back) {
      // Visibility alone would not show that a tap gets to the button past the page just added.
      EXPECT_TRUE(driver.reaches("btn_back"));
    }
    driver.screenshot(std::string("main_header_style_") + c.style);
  }
  // The magic tickets show only while the shop asks; "MAIN" hides them again.
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), MainWindowStyle::PANEL);
  mainWindow().setMagicVisible(true);
  EXPECT_TRUE(ui().item_4->visible());
  driver.screenshot("main_header_style_PANEL_with_magic_tickets");
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), MainWindowStyle::MAIN);
  EXPECT_FALSE(ui().item_4->visible());
}

TEST_F(MainWindow, TheBackButtonGoesBackAndThePlusButtonOffersStamina) {
  openMain();
  std::string log;
  auto home = ulvar::make<ulvar::Box>();
  auto detail = ulvar::make<ulvar::Box>();
  // Declared before it is assigned so that the lambda can capture it by reference and hand itself
  // to addPageWindow as its own re-show function. It must outlive the page record's use of it.
  rt::Handler showHome;
  showHome = rt::Handler([&] {
    log += "home ";
    mainWindow().addPageWindow(home, MainWindowStyle::MAIN, showHome);
  });
  showHome.execute();
  // Pushing runs neither of these handlers, and the home box was given no hide function, so the
  // log still reads "home " after this line.
  mainWindow().addPageWindow(detail, MainWindowStyle::PANEL, rt::Handler([&] { log += "detail "; }),
                             rt::Handler([&] { log += "detail-hidden "; }));
  EXPECT_TRUE(driver.tap("btn_back"));
  // The first "home " is the direct call above. Going back runs the home page's re-show function,
  // which logs the second, and then the hide function of the page left. "detail " is missing
  // because that page is never shown again.
  EXPECT_EQ(log, "home home detail-hidden ");
  EXPECT_FALSE(ui().btn_back->visible());

  EXPECT_TRUE(driver.tap("btn_add_muscle"));
  ASSERT_TRUE(alerts().view().chargeAlert.showing());
  // 40 is the amount for count 2 in the price list that MainWorld sets.
  EXPECT_EQ(alerts().view().chargeAlert().label_content->text(), "购买20点行动力需要花费\n[晶钻40枚]");
  driver.screenshot("main_stamina_purchase_offered_from_the_plus_button");
  const size_t from = server.requests().size();
  EXPECT_TRUE(driver.tap(*alerts().view().chargeAlert().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 2 && !loader().isShowing(); }));
  // The purchase is followed by one refresh of the hero.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{930, 901}));
  // The server's value push brings the crystals paid and the stamina bought into the header.
  ASSERT_TRUE(waitFor([&] { return driver.text("item_1.label_value") == "260"; }));
  // 80 held and 20 bought make 100, with the limit unchanged; 300 crystals less 40 make the 260
  // awaited above.
  EXPECT_EQ(driver.text("item_3.label_value"), "100/120");
}

TEST_F(MainWindow, TheDeviceBackKeyIsTheBackButtonWherePlayerCouldTapItAndTheAppsOnTheHomePage) {
  openMain();
  std::string log;
  auto detail = ulvar::make<ulvar::Box>();
  auto push = [&] {
    mainWindow().addPageWindow(detail, MainWindowStyle::PANEL, rt::Handler([&] { log += "detail "; }),
                               rt::Handler([&] { log += "detail-hidden "; }));
    driver.frame();
  };
  // False means the key was not used here; true means it was taken, whether or not a page was
  // left.
  EXPECT_FALSE(mainWindow().backKey()) << "the home page leaves the key to the application";
  push();
  // Behind an alert the back button takes no tap, and neither does the key.
  alerts().showAlert("稍等");
  driver.frame();
  EXPECT_TRUE(mainWindow().backKey());
  // The key was taken, yet no handler ran and the page stayed, so a press behind an alert is
  // swallowed and not passed on.
  EXPECT_EQ(log, "");
  EXPECT_TRUE(onTop(detail.get()));
  while (alerts().alertShowing()) alerts().tap();
  driver.frame();
  EXPECT_TRUE(mainWindow().backKey());
  // Going back re-shows the home page, which may load again, so the test waits before it reads the
  // log.
  EXPECT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  EXPECT_EQ(log, "detail-hidden ");
  EXPECT_FALSE(mainWindow().backKey());
}

TEST_F(MainWindow, AFailedHeroOrCurrencyRefreshIsSentAgainThenTheWindowOpensWithTheValuesHeld) {
  struct Case {
    const char* name;
    int code;
    int failures;  // -1: every time
    std::vector<int> sent;
  };
  // A failed request is repeated up to three times before the chain moves on. With two failures
  // 500 goes out three times, the last one answered; with endless failures 901 goes out four
  // times, and then 500 follows all the same.
  const std::vector<Case> cases = {
      {"901 fails once", 901, 1, {901, 901, 500, 201, 102, 3601}},
      {"500 fails twice", 500, 2, {901, 500, 500, 500, 201, 102, 3601}},
      {"901 never answers well", 901, -1, {901, 901, 901, 901, 500, 201, 102, 3601}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world is destroyed before the next is built on the same root, and leftover failures
    // are cleared so that they can't hit the new sign-in.
    world.reset();
    server.clearFailures();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    ASSERT_TRUE(waitFor([&] { return mainWindow().windowShown(); }));
    const size_t from = server.requests().size();
    // Set only after the window is shown: the start-up fetch has to succeed, since the name
    // checked below comes from it.
    server.fail(c.code, 503, c.failures);
    ASSERT_TRUE(waitFor([&] { return mainWindow().hasInit(); }));
    EXPECT_EQ(codesFrom(from), c.sent);
    EXPECT_EQ(windows().getSystemLayer()->numChildren(), 1);
    EXPECT_EQ(ui().label_name->text(), "赵云");  // from the start-up fetch
    EXPECT_FALSE(alerts().queue().empty());     // the error text of each failure
  }
}

TEST_F(MainWindow, ARefreshWhoseReplyNeverComesOpensTheWindowWhenTheOverlayGivesUp) {
  // The first, second and last requests of the chain.
  for (const int lost : {901, 500, 3601}) {
    SCOPED_TRACE(lost);
    world.reset();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    ASSERT_TRUE(waitFor([&] { return mainWindow().windowShown(); }));
    const size_t from = server.requests().size();
    // Unlike an error, silence brings no reply that could start a repeat, so only the overlay's
    // time limit can move the window on.
    server.silence(lost, 1);
    // The lost request must have gone out before time is moved, or the limit would not be measured
    // against it.
    ASSERT_TRUE(waitFor([&] {
      const auto codes = codesFrom(from);
      return std::find(codes.begin(), codes.end(), lost) != codes.end() && server.idle();
    }));
    // Used below as an index: the first request sent after the overlay gives up. If the chain went
    // on after a lost 901, a 500 would stand there instead of the home page's 911.
    const size_t sent = server.requests().size();
    driver.advance(tarvek::LoaderController::kOverlayLimitMs);
    ASSERT_TRUE(waitFor([&] { return mainWindow().hasInit() && homeShown() && settled(); }));
    driver.frame(2);
    EXPECT_EQ(windows().getSystemLayer()->numChildren(), 1);
    EXPECT_EQ(ui().label_name->text(), "赵云");  // from the start-up fetch
    EXPECT_TRUE(windows().mouseEnabled() && windows().mouseChildren());
    // The overlay's own message has to be the first one queued.
    EXPECT_EQ(alerts().queue().front().text, tarvek::LoaderController::kNetworkAlert);
    // The refreshes after the lost one are not sent: the home page's chain follows at once.
    EXPECT_EQ(server.requests()[sent].code, 911);
  }
}
