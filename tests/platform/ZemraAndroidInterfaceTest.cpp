// The Zemra adapter over a scripted SDK: what it passes in which order, the pending slot, the role report,
// payment amounts, and the login through the fake entry server.
#include <gtest/gtest.h>

#include <memory>

#include "BuildSettings.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "platform/ZemraAndroidInterface.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/device/RecordingExtension.h"
#include "support/FakeEntryServer.h"
#include "support/TestSupport.h"
#include "util/WebRequestUtil.h"

using tarvek::PlatformInterfaceManager;
using tarvek::ZemraAndroidInterface;
using tarvek::ZemraSdk;

namespace {

// The extension is registered before the adapter is made, and the factory hands out the recorder
// the fixture holds. A test can therefore both read the adapter's calls and play the SDK's answers
// with sendStatus.
class Zemra : public ::testing::Test {
protected:
  Zemra() {
    rt::ExtensionContext::registerExtension(ZemraSdk::EXTENSION_ID, [this] { return sdk; });
    adapter = std::make_unique<ZemraAndroidInterface>();
  }

  // Joins the last call's arguments as JSON, so types stay visible: a string keeps its quotes, a
  // number has none and null reads null. A call without arguments gives an empty string. At least
  // one call must have been recorded, since back() needs an element.
  std::string lastArgs() const {
    std::string out;
    for (const auto& a : sdk->calls().back().args) out += (out.empty() ? "" : ",") + rt::toJson(a);
    return out;
  }

  rt::Loop loop;
  std::shared_ptr<rt::RecordingExtension> sdk = std::make_shared<rt::RecordingExtension>();
  std::unique_ptr<ZemraAndroidInterface> adapter;
};

TEST_F(Zemra, InitSetsUpThenStartsTheSdkAndGoesOnOnlyFromCodeZero) {
  int done = 0;
  std::vector<int> failed;
  adapter->setInitFailedCallback(rt::Handler([&](int code) { failed.push_back(code); }));
  adapter->init(rt::Handler([&] { ++done; }));
  EXPECT_EQ(sdk->functions(),
            (std::vector<std::string>{"setLogLevel", "setScreenOrientation", "setLoginInterfaceSwitch", "init"}));
  EXPECT_EQ(rt::toJson(sdk->calls()[0].args[0]), "2");
  EXPECT_EQ(rt::toJson(sdk->calls()[1].args[0]), "0");
  EXPECT_EQ(rt::toJson(sdk->calls()[2].args[0]), "1");
  EXPECT_EQ(lastArgs(), std::string("false,2,\"") + build::zemraGameId + "\",\"" + build::zemraDeveloperId + "\",\"" +
                            build::zemraServerId + "\",\"" + build::zemraServerName + "\",true,true");
  // A code other than 0 goes to the failure handler with its number, and the continuation passed
  // to init() is not run.
  sdk->sendStatus("Init", "7");
  loop.advance(1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(failed, std::vector<int>{7});
  // The retry starts the SDK again; this time it answers 0.
  adapter->init(rt::Handler([&] { ++done; }));
  // Both init() calls passed a handler that raises done. A final count of 1 shows that the handler
  // of the failed start was not kept and run along with the new one.
  sdk->sendStatus("Init", "0");
  loop.advance(1);
  EXPECT_EQ(done, 1);
}

TEST_F(Zemra, LogoutWhileLoginIsPendingKeepsTheContinuation) {
  int logouts = 0;
  std::vector<std::string> results;
  adapter->setLogoutCallback(rt::Handler([&] { ++logouts; }));
  adapter->login(rt::Handler([&](const rt::Value& uid, const rt::Value& code) {
    results.push_back(rt::toJson(uid) + " " + rt::toJson(code));
  }));
  EXPECT_EQ(lastArgs(), "false,\"\",null");
  // A logout has its own callback and a float button event has no taker. Neither may use up the
  // waiting login, so pending() still holds afterwards and the later Login status finds its
  // handler.
  sdk->sendStatus("Logout", "0");
  sdk->sendStatus("ShowFloatButton", "0");
  loop.advance(1);
  EXPECT_EQ(logouts, 1);
  EXPECT_TRUE(adapter->pending());
  // A login that ends without an account still answers, with two nulls, so the caller is not left
  // waiting. The handler takes rt::Value here because a string could not tell null from empty.
  sdk->sendStatus("Login", "-600");
  loop.advance(1);
  EXPECT_EQ(results, std::vector<std::string>{"null null"});
  // Nothing pending now: a further event is dropped.
  sdk->sendStatus("Login", "0");
  loop.advance(1);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(Zemra, EachAnswerGoesToTheRequestOfItsKindAndOthersAreDropped) {
  std::vector<std::string> results;
  adapter->login(rt::Handler([&](const rt::Value& uid, const rt::Value& code) {
    results.push_back(rt::toJson(uid) + " " + rt::toJson(code));
  }));
  // A payment's or a start's success during the login is not the login's.
  for (const char* type : {"Pay", "Init", "Other"}) sdk->sendStatus(type, "0");
  loop.advance(1);
  EXPECT_TRUE(results.empty());
  // A successful login goes on to read the session id from the SDK. With "login" still the last
  // recorded call, none of the three foreign successes was taken for the login's.
  EXPECT_EQ(sdk->functions().back(), "login") << "no entry login started";
  EXPECT_TRUE(adapter->pending());
  sdk->sendStatus("Login", "-600");
  loop.advance(1);
  EXPECT_EQ(results, std::vector<std::string>{"null null"});

  int done = 0;
  adapter->init(rt::Handler([&] { ++done; }));
  // The same rule the other way round: while a start is pending, a Login success does not complete
  // it. Each answer is matched by its type and not just by being the next one.
  sdk->sendStatus("Login", "0");
  loop.advance(1);
  EXPECT_EQ(done, 0);
  sdk->sendStatus("Init", "0");
  loop.advance(1);
  EXPECT_EQ(done, 1);
}

TEST_F(Zemra, OtherLoginResultsAnswerWithoutAnAccount) {
  std::vector<std::string> results;
  adapter->login(rt::Handler([&](const rt::Value& uid, const rt::Value& code) {
    results.push_back(rt::toJson(uid) + " " + rt::toJson(code));
  }));
  sdk->sendStatus("Login", "-1");
  loop.advance(1);
  EXPECT_EQ(results, std::vector<std::string>{"null null"});
}

TEST_F(Zemra, SuccessfulLoginSignsInToTheEntryServerWithTheSessionId) {
  testsupport::FakeEntryServer entry(loop);
  entry.addAccount("sess-42", {"u42", "auth-42", {}});
  PlatformInterfaceManager::init("zemra", nullptr, entry.entryUrl());
  // This links the two fakes: the SDK hands out "sess-42", the adapter sends it on as sid, and the
  // entry server finds account u42 under it. The platform context must hold the server's address
  // before the login.
  sdk->answer("getSessionId", [](rt::RecordingExtension&, const std::vector<rt::Value>&) { return rt::Value("sess-42"); });
  std::vector<std::string> results;
  adapter->login(rt::Handler([&](const std::string& uid, const std::string& code) { results.push_back(uid + " " + code); }));
  sdk->sendStatus("Login", "0");
  ASSERT_TRUE(loop.runUntil([&] { return !results.empty(); }, 20000));
  EXPECT_EQ(results, std::vector<std::string>{"u42 auth-42"});
  ASSERT_EQ(entry.requests().size(), 1u);
  EXPECT_EQ(entry.requests()[0].get("platform"), "zemra");
  EXPECT_EQ(rt::toJson(entry.requests()[0].params), R"({"sid":"sess-42"})");
}

TEST_F(Zemra, FloatButtonIsCreatedOnceAndShownEachTime) {
  adapter->showFloatButton(1080, 1920);
  adapter->showFloatButton(1080, 1920);
  adapter->hideFloatButton();
  // Two shows and one hide give four calls: the button is created ahead of the first show and the
  // second show reuses it.
  EXPECT_EQ(sdk->functions(),
            (std::vector<std::string>{"createFloatButton", "showFloatButton", "showFloatButton", "hideFloatButton"}));
  EXPECT_EQ(lastArgs(), "");
  EXPECT_EQ(rt::toJson(sdk->calls()[1].args[0]) + rt::toJson(sdk->calls()[1].args[1]) +
                rt::toJson(sdk->calls()[1].args[2]),
            "00true");
}

TEST_F(Zemra, ExitOpensTheDialogAndAlwaysAnswersTrue) {
  EXPECT_TRUE(adapter->exit());
  EXPECT_EQ(sdk->functions(), std::vector<std::string>{"exit"});
  EXPECT_FALSE(adapter->showLogo());
  EXPECT_TRUE(adapter->ownUserCenterFunc());
}

TEST_F(Zemra, PayPassesYuanAndTheContextsRole) {
  PlatformInterfaceManager::roleId = "u1";
  PlatformInterfaceManager::roleName = "赵云";
  PlatformInterfaceManager::roleLevel = 12;
  adapter->init({});
  struct Case {
    int fen;
    const char* yuan;
  };
  // The price comes in fen and goes out in yuan, divided by 100 without padding zeros: 600 gives
  // 6, 650 gives 6.5 and 1 gives 0.01.
  for (const Case& c : {Case{600, "6"}, Case{1, "0.01"}, Case{650, "6.5"}}) {
    adapter->pay("order-9", "1001", "月卡", c.fen, 300, "失败", {});
    // The role comes from the platform context and its level is sent as text, "12", while the
    // amount is a bare number. Of what pay() is given, the amount and the order id appear here;
    // the goods id, the goods name and the 300 do not.
    EXPECT_EQ(lastArgs(), std::string("true,") + c.yuan + ",\"" + build::zemraServerId + "\",\"u1\",\"赵云\",\"12\",\"order-9\"")
        << c.fen;
  }
}

TEST(RoleReport, AnyNameGivesAValidObjectAndTheZoneIdIsANumberOnlyWhenDecimal) {
  struct Case {
    const char* name;
    const char* zoneId;
    const char* json;
  };
  // A zone id becomes a number when its digits read back the same: "7" does, and "123456789012"
  // does although it is beyond 32 bits. "007" would lose its zeros, and "s1" and the empty id are
  // not numbers, so these three stay strings. Quotes, backslashes and line breaks in names must
  // come out escaped.
  const Case cases[] = {
      {"赵\"云\\", "7",
       R"({"roleId":"u1","roleName":"赵\"云\\","roleLevel":"3","zoneId":7,"zoneName":"龙城"})"},
      {"a\nb", "123456789012",
       R"({"roleId":"u1","roleName":"a\nb","roleLevel":"3","zoneId":123456789012,"zoneName":"龙城"})"},
      {"x", "s1", R"({"roleId":"u1","roleName":"x","roleLevel":"3","zoneId":"s1","zoneName":"龙城"})"},
      {"x", "007", R"({"roleId":"u1","roleName":"x","roleLevel":"3","zoneId":"007","zoneName":"龙城"})"},
      {"x", "", R"({"roleId":"u1","roleName":"x","roleLevel":"3","zoneId":"","zoneName":"龙城"})"},
  };
  for (const auto& c : cases) {
    testsupport::TraceCapture trace;
    const std::string report = ZemraAndroidInterface::roleReport("u1", c.name, 3, c.zoneId, "龙城");
    EXPECT_EQ(report, c.json);
    EXPECT_TRUE(rt::parseJson(report).has_value());
    // The notice is tied to the outcome: it is traced exactly when the report holds the zone id in
    // quotes, and a numeric id leaves no such line.
    EXPECT_EQ(trace.has("zone id is not a decimal number"), report.find("\"zoneId\":\"") != std::string::npos);
  }
}

TEST_F(Zemra, IntoGameHandsTheReportAsExtendedData) {
  adapter->intoGame("u1", "关羽", 5, "2", "虎牢");
  ASSERT_EQ(sdk->functions(), std::vector<std::string>{"extendData"});
  EXPECT_EQ(sdk->calls()[0].args[0].toString(), "loginGameRole");
  EXPECT_EQ(sdk->calls()[0].args[1].toString(),
            R"({"roleId":"u1","roleName":"关羽","roleLevel":"5","zoneId":2,"zoneName":"虎牢"})");
}

}  // namespace

// ---- The entry login's alert and retry, with the game world's alerts and the login screen's clip

#include "module/alert/AlertController.h"
#include "module/player/PlayerScreen.h"

namespace {

// Adds the game world to the scripted SDK and the fake entry server, because a failed entry login
// shows an alert that has to be tapped. The base class brings the loop and is built first, so the
// entry server can take it.
class ZemraEntryLogin : public playertest::PlayerScreen {
protected:
  ZemraEntryLogin() {
    rt::ExtensionContext::registerExtension(ZemraSdk::EXTENSION_ID, [this] { return sdk; });
    // Each read gives a new id, sess-1, sess-2 and so on. A retry that reused the earlier id would
    // therefore show in the server's log.
    sdk->answer("getSessionId", [this](rt::RecordingExtension&, const std::vector<rt::Value>&) {
      return rt::Value("sess-" + std::to_string(++sessions));
    });
    PlatformInterfaceManager::init("zemra", nullptr, entry.entryUrl());
    PlatformInterfaceManager::controllerContainer = world->controllerContainer;
    adapter = std::make_unique<ZemraAndroidInterface>();
  }

  std::shared_ptr<rt::RecordingExtension> sdk = std::make_shared<rt::RecordingExtension>();
  testsupport::FakeEntryServer entry{loop};
  std::unique_ptr<ZemraAndroidInterface> adapter;
  int sessions = 0;
};

TEST_F(ZemraEntryLogin, EachFailureShowsTheAlertWhoseCloseTriesAgainWithAFreshSessionId) {
  using F = testsupport::FakeEntryServer::Failure;
  const F failures[] = {F::ErrorCode, F::Http500, F::NotJson, F::NoError, F::WrongData, F::Close, F::Stall,
                        F::Oversized, F::DeeplyNested};
  // The failures are queued, and each login request uses up one. With nine queued, the tenth
  // request is the first to be answered normally.
  for (F f : failures) entry.fail("login", f);
  std::vector<std::string> results;
  adapter->login(rt::Handler([&](const std::string& uid, const std::string& code) { results.push_back(uid + " " + code); }));
  sdk->sendStatus("Login", "0");
  for (size_t i = 0; i < std::size(failures); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(waitFor([&] { return entry.requests().size() == i + 1; }));
    // A stalled request brings no event, so the clock has to be moved to the time limit before its
    // alert can appear. The other failures arrive over the connection by themselves.
    if (failures[i] == F::Stall) loop.advance(tarvek::WebRequestUtil::kTimeoutMs);
    ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
    EXPECT_EQ(alerts().queue().front().text, ZemraAndroidInterface::LOGIN_ERROR_TEXT);
    EXPECT_TRUE(results.empty());
    // Closing the alert is what starts the next try, so the request count waited for at the top of
    // the loop grows by one per tap.
    alerts().tap();
  }
  ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
  // Nine failures used sess-1 to sess-9. The tenth try succeeds, and the fake server names the
  // account after the id it received.
  EXPECT_EQ(results, std::vector<std::string>{"u-sess-10 a-sess-10"});
  // Every try read the session id again.
  std::vector<std::string> sids, expected;
  for (const auto& r : entry.requests()) sids.push_back(r.params["sid"].toString());
  for (size_t i = 1; i <= std::size(failures) + 1; ++i) expected.push_back("sess-" + std::to_string(i));
  EXPECT_EQ(sids, expected);
}

TEST_F(ZemraEntryLogin, TheTracesOfAWholeSignInHoldNoSessionIdOrAuthCodeInAnyEncoding) {
  using F = testsupport::FakeEntryServer::Failure;
  // This id holds characters that change under JSON escaping, percent-encoding or both, so its
  // encoded forms differ from the plain one. The counter at the end keeps the ids of the tries
  // apart.
  sdk->answer("getSessionId", [this](rt::RecordingExtension&, const std::vector<rt::Value>&) {
    return rt::Value("S/1 +&=\"q" + std::to_string(++sessions));
  });
  entry.addServer("7", "一区;龙城;火爆;FF0000", "127.0.0.1", 9000);
  for (F f : {F::Http500, F::NotJson, F::Oversized}) entry.fail("login", f);
  entry.fail("getServerInfos", F::DeeplyNested);
  entry.fail("enterGame", F::Close);
  testsupport::TraceCapture trace;
  std::vector<std::string> codes;
  adapter->login(rt::Handler([&](const std::string&, const std::string& code) { codes.push_back(code); }));
  sdk->sendStatus("Login", "0");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
    alerts().tap();
  }
  ASSERT_TRUE(waitFor([&] { return !codes.empty(); }));
  int replies = 0, errors = 0;
  auto ok = rt::Handler([&](const rt::Value&) { ++replies; });
  auto err = rt::Handler([&] { ++errors; });
  // One failure is queued for this command, so the first round raises errors and the second
  // replies. Waiting for the sum of both lets either outcome end a round.
  for (int i = 0; i < 2; ++i) {
    tarvek::UserServerProxy::getServerInfos(codes[0], "zemra", ok, err);
    ASSERT_TRUE(waitFor([&] { return replies + errors == i + 1; }));
  }
  for (int i = 0; i < 2; ++i) {
    tarvek::UserServerProxy::userLoginGameServer(codes[0], "zemra", "7", ok, err);
    // Two outcomes are already counted from the server list requests, so these two rounds wait for
    // 3 and 4.
    ASSERT_TRUE(waitFor([&] { return replies + errors == i + 3; }));
  }
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(replies, 2);
  // Without any traced line the search below would pass without having checked anything.
  ASSERT_FALSE(trace.lines.empty());
  std::vector<std::string> secrets;
  for (const auto& r : entry.requests())
    if (r.command == "login") secrets.push_back(r.params["sid"].str());
  secrets.push_back(codes[0]);
  std::vector<std::string> forms;
  for (const std::string& s : secrets) {
    // Takes the JSON form of the secret without its two enclosing quotes, since a trace may hold
    // it in the middle of a longer string: a text of n characters gives n - 2 from position 1.
    const std::string json = rt::toJson(rt::Value(s)).substr(1, rt::toJson(rt::Value(s)).size() - 2);
    // A secret can reach a trace plain, escaped for JSON, percent-encoded, or escaped and then
    // percent-encoded as in a request's address. All four forms are searched for.
    for (const std::string& f : {s, json, tarvek::WebRequestUtil::percentEncode(s), tarvek::WebRequestUtil::percentEncode(json)})
      forms.push_back(f);
  }
  for (const auto& line : trace.lines) {
    EXPECT_EQ(line.find("params"), std::string::npos) << line;
    for (const auto& f : forms) EXPECT_EQ(line.find(f), std::string::npos) << f << " in " << line;
  }
}

TEST_F(ZemraEntryLogin, AFailedPublisherLoginSaysSoAndAnswersWithoutAnAccount) {
  std::vector<std::string> results;
  adapter->login(rt::Handler([&](const rt::Value& uid, const rt::Value&) { results.push_back(rt::toJson(uid)); }));
  // The publisher's login fails before there is a session id to sign in with. The player gets the
  // same alert text as for a failed entry login, but the continuation is answered with null and
  // the entry server is not asked.
  sdk->sendStatus("Login", "-5");
  ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<std::string>{"null"});
  ASSERT_FALSE(alerts().queue().empty());
  EXPECT_EQ(alerts().queue().back().text, ZemraAndroidInterface::LOGIN_ERROR_TEXT);
  EXPECT_TRUE(entry.requests().empty());
}

}  // namespace
