// The login screen as a player uses it: the platform login, the server list from the entry server on
// loopback, the picker, entering a server, the failures with their alerts and retries, and logouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/player/LoginUI.h"
#include "layouts/module/player/ServerItemRendererUI.h"
#include "module/player/PlayerScreen.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Json.h"
#include "runtime/device/Device.h"
#include "support/FakeEntryServer.h"
#include "support/Screens.h"
#include "ulvar/PictureFixture.h"

namespace {

using tarvek::PlatformInterfaceManager;
using testsupport::FakeEntryServer;

/// The publisher platform as the test scripts it: logins answer when the test says so.
struct ScriptedPlatform : tarvek::PlatformInterface {
  bool showLogo() override { return false; }
  void hideLogo() override {}
  // Answers at once, so setting up the platform never holds a test; the login is the step that
  // waits for `answer()`.
  void init(const rt::Handler& done) override { done.execute(); }
  void login(const rt::Handler& callback) override {
    ++logins;
    // Keeps the continuation instead of running it, which lets a test look at the screen while the
    // platform login is still open.
    pending = callback;
  }
  void pay(const std::string&, const std::string&, const std::string&, int, int, const std::string&,
           const rt::Handler&) override {}
  // Kept so that a test can play the platform and fire a logout whenever it likes.
  void setLogoutCallback(const rt::Handler& callback) override { logout = callback; }
  bool exit() override { return true; }
  void showFloatButton(int, int) override { ++floatShown; }
  void hideFloatButton() override { ++floatHidden; }
  void changeUser() override { ++userCentre; }
  void intoGame(const std::string&, const std::string&, int32_t, const std::string&, const std::string&) override {}
  bool ownUserCenterFunc() override { return true; }

  /// The platform login answers with an account, or without one (null, null).
  void answer(const char* uid, const char* authCode) {
    // The handler is taken out and `pending` emptied before it runs. It may start another login,
    // and clearing afterwards would wipe the callback that login has just stored.
    rt::Handler h = pending;
    pending = {};
    if (uid) h.executeWith({uid, authCode});
    else h.executeWith({rt::Value::null(), rt::Value::null()});
  }
  int logins = 0, floatShown = 0, floatHidden = 0, userCentre = 0;
  rt::Handler pending, logout;
};

// Joins the two outside parties of a login: the scripted platform, which answers by hand, and the
// entry server, which answers requests on the fixture's loop. The default setup is an account that
// has entered no server and a list of three usable ones; a test changes these before it signs in.
class LoginScreen : public playertest::PlayerScreen {
protected:
  LoginScreen() {
    platform = std::make_shared<ScriptedPlatform>();
    // The platform has to be in place before the screen opens, because opening it starts the
    // platform login.
    PlatformInterfaceManager::init("zemra", platform, entry.entryUrl());
    listServers("127.0.0.1");
    account({});
  }
  /// The list as the entry server sends it; the server's last entry is shown first.
  void listServers(const std::string& thirdHost) {
    // A name holds four parts split by semicolons: name, alias, state and colour. The last entry
    // is the odd one on purpose, with a text id, markup characters and a colour that is no hex
    // number. As the list is shown reversed it is also the default choice, so `thirdHost` sets the
    // address that a plain start uses.
    entry.setServers(*rt::parseJson(R"([
      {"id":1,"name":"赤壁;一区;流畅;00FF00","host":"127.0.0.1","port":9101,"payCallback":""},
      {"id":2,"name":"官渡;二区;火爆;FF8800","host":"127.0.0.1","port":9102,"payCallback":""},
      {"id":"3","name":"<b>长坂</b>;三&区;新服;zz","host":")" + thirdHost + R"(","port":9103,"payCallback":""}])"));
  }
  /// The account the platform login signs in (its entry auth code is "entry-auth").
  void account(std::vector<std::string> enters, const std::string& authCode = "entry-auth") {
    // `enters` lists the ids of servers entered before, the latest first; an empty list makes a
    // new account.
    entry.addAccount("sid-" + authCode, {"uid-9", authCode, std::move(enters)});
  }
  ~LoginScreen() override {
    // The platform and the exit request are static state that outlives the fixture, so both are
    // reset for the next test.
    PlatformInterfaceManager::init("", nullptr, "");
    rt::Device::resetExit();
  }
  /// The screen opened and the platform login answered with an account; the list is shown.
  void signIn() {
    open();
    platform->answer("uid-9", "entry-auth");
    // State 2 with the overlay gone means that the list has arrived and the screen takes input;
    // tapping earlier could hit the overlay.
    ASSERT_TRUE(waitFor([&] { return player().viewState() == 2 && !busy(); }));
    driver.frame(3);
  }
  void open() {
    player().getUserIdAndServerInfoByPlatformId(rt::Handler([this](const std::string& uid, const std::string& host,
                                                                   int port, const std::string& code) {
      // Runs when a server has been entered. An empty `signedIn` therefore tells a test that no
      // entering has succeeded.
      signedIn.push_back(uid + " " + host + ":" + std::to_string(port) + " " + code);
    }));
    // Waits for exactly one login, so a test that opens the screen a second time must set `logins`
    // back to 0 first.
    ASSERT_TRUE(waitFor([&] { return player().view().loginOnScreen() && platform->logins == 1; }));
  }
  tarvek::module::player::LoginUI& ui() { return player().view().loginUI(); }
  std::vector<std::string> requestsOf(const std::string& command) {
    std::vector<std::string> out;
    for (const auto& r : entry.requestsOf(command)) out.push_back(r.get("params"));
    return out;
  }
  /// The rows of the picker's list in view, as their name labels show them.
  std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    for (const auto& r : ui().list_all_server->items()) {
      auto vo = r->itemVo();
      // Skips renderers without an active row or outside the display list, which would add names
      // that are not on show.
      if (!vo || !vo->active || !r->parent()) continue;
      out.push_back(static_cast<tarvek::module::player::ServerItemRendererUI*>(r.get())->label_name->text());
    }
    return out;
  }

  FakeEntryServer entry{loop};
  std::shared_ptr<ScriptedPlatform> platform;
  std::vector<std::string> signedIn;
};

TEST_F(LoginScreen, OpensInStateOneWithTheAccountButtonAndServerFieldHidden) {
  open();
  EXPECT_EQ(player().viewState(), 1);
  EXPECT_FALSE(ui().btn_account_center->visible());
  EXPECT_FALSE(ui().input_name->visible());
  EXPECT_FALSE(ui().mouseChildren()) << "no input while the platform login is open";
  // A result of 0 from rfind with start 0 means the text begins with this prefix; the version
  // behind it is left open.
  EXPECT_EQ(ui().label_version->text().rfind("Ver  ", 0), 0u);
  EXPECT_FALSE(ui().input_name->editable());
  screens::save(*stage, "login_opened_platform_login_open");
}

TEST_F(LoginScreen, ANewAccountShowsTheLastServerOfTheListFirstAndNoLastLoginBox) {
  signIn();
  EXPECT_TRUE(ui().mouseChildren());
  EXPECT_FALSE(ui().frame_serverconnect->visible());
  // -1 stands for no last login, and the position to enter then falls back to 0, the top of the
  // reversed list.
  EXPECT_EQ(player().lastLoginPosition(), -1);
  EXPECT_EQ(player().positionToEnter(), 0);
  EXPECT_EQ(player().servers().at(0)["id"].toString(), "3") << "reversed";
  // The markup characters of the name and alias come out escaped, so they are read as text inside
  // the label's own font tag.
  EXPECT_EQ(ui().input_name->text(),
            "<font color=\"#FFFF00\" size=\"26\">&lt;b&gt;长坂&lt;/b&gt;    三&amp;区    点击切换</font>");
  EXPECT_TRUE(ui().btn_account_center->visible());
  EXPECT_EQ(platform->floatShown, 1);
  EXPECT_EQ(PlatformInterfaceManager::authCode, "entry-auth");
  EXPECT_EQ(requestsOf("getServerInfos"), std::vector<std::string>{R"({"authCode":"entry-auth"})"});
  screens::save(*stage, "login_signed_in_new_account");

  ASSERT_TRUE(driver.tap("input_name"));
  driver.frame(3);
  EXPECT_TRUE(ui().box_server_select->visible());
  EXPECT_FALSE(ui().box_last_login_server->visible());
  // Top to bottom this is the entry server's list backwards. Each row takes the colour from its
  // name, and the unusable "zz" turns into white.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{
                            "<font color=\"#FFFFFF\" size=\"26\">&lt;b&gt;长坂&lt;/b&gt;</font>",
                            "<font color=\"#FF8800\" size=\"26\">官渡</font>",
                            "<font color=\"#00FF00\" size=\"26\">赤壁</font>"}));
  screens::save(*stage, "login_picker_new_account_escaped_names");
}

TEST_F(LoginScreen, TheLastLoginIsFoundAsTextOrNumber) {
  struct Case {
    const char* enters;
    int position;
  };
  // The list holds the number 1 and the text "3"; the entry server names servers by text.
  const Case cases[] = {{"1", 2}, {"3", 0}, {"2,1", 1}, {"99", -1}};
  // Reversed, the list runs 3, 2, 1, so id "1" is at position 2 and "3" at 0. With "2,1" the first
  // id decides, giving 1, and "99" is not in the list, giving -1.
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    // Splits at the commas: "2,1" yields "2" and leaves "1"; then no comma is found, substr takes
    // the whole rest, and the empty rest ends the loop.
    for (std::string rest = c.enters; !rest.empty();) {
      const size_t comma = rest.find(',');
      ids.push_back(rest.substr(0, comma));
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    account(ids);
    // Drops the screen of the case before and resets the login count, both of which `open()` needs
    // for its wait to hold.
    player().cleanView();
    platform->logins = 0;
    signIn();
    EXPECT_EQ(player().lastLoginPosition(), c.position) << c.enters;
  }
  // The last case has no server in the list: the field falls back to the first.
  EXPECT_EQ(player().positionToEnter(), 0);
}

TEST_F(LoginScreen, APickHoldsOverALaterOpeningAndIsTheServerEntered) {
  // Server 1 was entered last and sits at position 2, so the picks of position 1 below differ from
  // the default.
  account({"1"});
  signIn();
  ASSERT_TRUE(driver.tap("input_name"));
  driver.frame(3);
  EXPECT_TRUE(ui().box_last_login_server->visible());
  EXPECT_EQ(ui().render_last_login_server->label_name->text(), "<font color=\"#FFFF00\" size=\"26\">赤壁</font>");
  screens::save(*stage, "login_picker_with_last_login");
  ASSERT_TRUE(driver.tap("list_all_server.label_alias[1]"));  // 官渡
  driver.frame(3);
  EXPECT_FALSE(ui().box_server_select->visible());
  // Row 1 of the reversed list is server 2, the one in the middle of the entry server's list.
  EXPECT_EQ(player().pickedPosition(), 1);
  EXPECT_NE(ui().input_name->text().find("官渡"), std::string::npos);

  ASSERT_TRUE(driver.tap("input_name"));
  driver.frame(3);
  ASSERT_TRUE(driver.tap("render_last_login_server"));  // the last login row picks too
  EXPECT_EQ(player().pickedPosition(), 2);
  // Picks server 2 again, so that the last login and the server entered are different and the
  // checks below can tell them apart.
  ASSERT_TRUE(driver.tap("input_name"));
  driver.frame(3);
  ASSERT_TRUE(driver.tap("list_all_server.label_alias[1]"));
  driver.frame();

  ASSERT_TRUE(driver.tap("btn_start"));
  EXPECT_TRUE(busy());
  ASSERT_TRUE(waitFor([&] { return !signedIn.empty(); }));
  // The host and port are those of the picked server. The code is the one made for that server,
  // not the entry code the platform gave.
  EXPECT_EQ(signedIn, std::vector<std::string>{"uid-9 127.0.0.1:9102 " + FakeEntryServer::gameAuthCode("entry-auth", "2")});
  // The list holds this id as a number, but it is sent as text.
  EXPECT_EQ(requestsOf("enterGame"), std::vector<std::string>{R"({"authCode":"entry-auth","serverId":"2"})"});
  EXPECT_EQ(PlatformInterfaceManager::roleId, "uid-9");
  EXPECT_EQ(PlatformInterfaceManager::serverId, "2");
  // This is the alias, the second part of the server's name.
  EXPECT_EQ(PlatformInterfaceManager::serverName, "二区");
  EXPECT_FALSE(player().view().hasLoginUI()) << "the login window is dropped";
  EXPECT_FALSE(busy());
}

TEST_F(LoginScreen, AFailedOrEmptyListAlertsAndEveryCloseAsksAgain) {
  entry.fail("getServerInfos", FakeEntryServer::Failure::ErrorCode);
  open();
  platform->answer("uid-9", "entry-auth");
  ASSERT_TRUE(waitFor([&] { return alerts().queue().size() == 1; }));
  EXPECT_EQ(alerts().queue()[0].text, "获取服务器列表失败，检查网络，点击屏幕再次获取");
  EXPECT_TRUE(busy()) << "the overlay stays until a list arrives";
  EXPECT_TRUE(ui().frame_serverconnect->visible());
  // Put in place before the alert is closed, because closing it sends the next request at once.
  entry.setServers(rt::Value::array());
  driver.advance(7000);  // the overlay gives up; only then can the alert be closed
  ASSERT_TRUE(waitFor([&] { return !busy(); }));
  alerts().tap();
  // The second request alone is not enough to wait for; its alert comes after the reply.
  ASSERT_TRUE(waitFor([&] { return requestsOf("getServerInfos").size() == 2 && alerts().queue().size() >= 1; }));
  EXPECT_EQ(alerts().queue().back().text, "获取服务器列表失败，检查网络，点击屏幕再次获取") << "an empty list too";
  // The good list must be there before the alerts are tapped away, as each close asks again and
  // the last answer should bring state 2.
  listServers("127.0.0.1");
  while (!alerts().queue().empty()) alerts().tap();
  ASSERT_TRUE(waitFor([&] { return player().viewState() == 2; }));
  EXPECT_EQ(player().servers().size(), 3u);
  EXPECT_FALSE(ui().frame_serverconnect->visible());
}

TEST_F(LoginScreen, EnteringRefusedOrAnUnusableAddressAlertsAndTheScreenStays) {
  // `failure` counts only when `refused` is set; the other cases rely on the host. `requests` is
  // the number of enterGame calls expected.
  struct Case {
    const char* label;
    bool refused;
    FakeEntryServer::Failure failure;
    const char* host;
    size_t requests;
  };
  // A refusal shows up after one request, while an address that cannot be used is noticed before
  // any is sent, hence the zeros.
  const Case cases[] = {{"refused", true, FakeEntryServer::Failure::ErrorCode, "127.0.0.1", 1},
                        {"no auth code", true, FakeEntryServer::Failure::WrongData, "127.0.0.1", 1},
                        {"connection closed", true, FakeEntryServer::Failure::Close, "127.0.0.1", 1},
                        {"bad host", false, {}, "127.0.0.1/x y", 0},
                        {"empty host", false, {}, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The host goes to the entry shown first, which is what btn_start enters for a new account
    // without a pick.
    listServers(c.host);
    entry.clearFailures();
    if (c.refused) entry.fail("enterGame", c.failure);
    player().cleanView();
    platform->logins = 0;
    // Makes the request count below belong to this case alone.
    entry.clearRequests();
    while (!alerts().queue().empty()) alerts().tap();
    signIn();
    ASSERT_TRUE(driver.tap("btn_start")) << c.label;
    ASSERT_TRUE(waitFor([&] { return alerts().queue().size() == 1 && !busy(); })) << c.label;
    EXPECT_EQ(alerts().queue()[0].text, "进入游戏失败,请再次尝试") << c.label;
    EXPECT_EQ(requestsOf("enterGame").size(), c.requests) << c.label;
    // The continuation has not run, so the game is not told of a login that failed.
    EXPECT_TRUE(signedIn.empty()) << c.label;
    EXPECT_TRUE(player().view().loginOnScreen()) << c.label;
    EXPECT_EQ(player().viewState(), 2) << c.label;
  }
}

TEST_F(LoginScreen, ALoginWithoutAnAccountStaysInStateOneAndStartSignsInAgain) {
  open();
  platform->answer(nullptr, nullptr);
  driver.frame();
  EXPECT_EQ(player().viewState(), 1);
  EXPECT_TRUE(ui().mouseChildren());
  // Without an account there is no auth code to ask the list with, so the screen stays as it is
  // but gives the input back for another try.
  EXPECT_TRUE(requestsOf("getServerInfos").empty());
  ASSERT_TRUE(driver.tap("btn_start"));
  EXPECT_EQ(platform->logins, 2);
}

TEST_F(LoginScreen, LogoutOnTheLoginScreenReturnsToStateOneAndLogsInOnceAgain) {
  signIn();
  platform->logout.execute();
  EXPECT_EQ(player().viewState(), 1);
  EXPECT_FALSE(ui().btn_account_center->visible());
  EXPECT_FALSE(ui().input_name->visible());
  EXPECT_EQ(platform->floatHidden, 1);
  // The logout itself starts the second login; no tap is needed.
  EXPECT_EQ(platform->logins, 2);
  // A second logout while that login is open leaves it to answer: its continuation is kept.
  platform->logout.execute();
  EXPECT_EQ(platform->logins, 2);
  // `answer()` empties `pending`, so a callback still held here shows that the login is open and
  // can be answered.
  EXPECT_TRUE(static_cast<bool>(platform->pending));
  account({}, "entry-auth-2");
  platform->answer("uid-10", "entry-auth-2");
  ASSERT_TRUE(waitFor([&] { return player().viewState() == 2 && !busy(); }));
  // The list is asked for with the new account's code, so nothing of the first account is carried
  // over.
  EXPECT_EQ(requestsOf("getServerInfos").back(), R"({"authCode":"entry-auth-2"})");
  // Here nothing had been entered yet; after a server is entered the same logout ends the app.
  EXPECT_FALSE(rt::Device::exitRequested());
}

TEST_F(LoginScreen, LogoutAfterAServerWasEnteredEndsTheApp) {
  signIn();
  ASSERT_TRUE(driver.tap("btn_start"));
  ASSERT_TRUE(waitFor([&] { return !signedIn.empty(); }));
  platform->logout.execute();
  EXPECT_TRUE(rt::Device::exitRequested());
  EXPECT_EQ(rt::Device::exitCode(), 0);
}

TEST_F(LoginScreen, TheBackdropTilesTwiceTheScreenBeneathEverythingCentredOnTheDesignArea) {
  kittest::PackageSpec tile;
  // The tile is 300 by 200, which does not divide the backdrop evenly, so the cut at the edges is
  // tested too.
  tile.bitmaps = {{"png.alert.上下底图", kittest::solid(300, 200, 0xFF3A5F7A)}};
  tile.define("backdrop");
  // Set before opening, since the backdrop's size is taken from the screen.
  stage->setScreenSize(1080, 1920);
  open();
  auto backdrop = stage->getChildAt(0);
  ASSERT_TRUE(backdrop);
  EXPECT_NE(backdrop.get(), main.get());
  // Twice 1080 by 1920 is 2160 by 3840. Centred on the 640 by 960 design area, the backdrop starts
  // at -760 and -1440.
  EXPECT_DOUBLE_EQ(backdrop->x(), (640 - 2160) / 2.0);
  EXPECT_DOUBLE_EQ(backdrop->y(), (960 - 3840) / 2.0);
  // Measured in the backdrop's own coordinates, so its position does not enter into the size.
  const rt::Rect b = backdrop->getBounds(backdrop.get());
  EXPECT_DOUBLE_EQ(b.width, 2160);  // 7.2 tiles: the last column cut
  EXPECT_DOUBLE_EQ(b.height, 3840);
}

TEST_F(LoginScreen, TheAccountButtonOpensTheUserCentre) {
  signIn();
  ASSERT_TRUE(driver.tap("btn_account_center"));
  EXPECT_EQ(platform->userCentre, 1);
}

}  // namespace
