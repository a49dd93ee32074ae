/*
 * Exercises RequestChain, which sends requests one after another behind the loader's overlay, each
 * step waiting for the reply to the one before. The tests play the server: they start a chain,
 * deliver replies with or without an error number, and compare the codes sent, a log of the
 * callbacks, the overlay and the alert queue. The later tests let chains share the overlay with
 * refreshes and other chains, where a reply, an ended owner or the overlay's time limit must
 * affect only the work it belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/alert/AlertController.h"
#include "module/util/KitLinkWorld.h"
#include "module/util/RequestChain.h"
#include "module/util/UpdateController.h"

using tarvek::LoaderController;
using tarvek::RequestChain;

namespace {

class RequestChainTest : public utiltest::KitLinkWorld {
protected:
  const auto& alerts() { return controllers().alertController->queue(); }
};

}  // namespace

// With replies {0, 501} the first step logs 911 and sends 1001; its failure skips that step's
// callback, runs onFailed with the number and text, and leaves 2101 unsent and done uncalled. If
// the second step may go on, the alert still appears, but the log becomes "911 2101 done" and
// onFailed stays silent.
TEST_F(RequestChainTest, StepsGoOutOneByOneAndTheFirstFailureEndsTheChain) {
  struct Case {
    const char* name;
    // Shorter than the chain where it is expected to stop, so no reply is delivered for a request
    // that was never sent.
    std::vector<int> errnos;  // the reply to each request in turn
    bool secondGoesOnAfterError;
    std::vector<int> sent;
    std::string log;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"all succeed", {0, 0, 0}, false, {911, 1001, 2101}, "911 1001 2101 done", ""},
      {"the second fails", {0, 501}, false, {911, 1001}, "911 failed 501 晶钻不足", "晶钻不足"},
      {"the first fails", {500}, false, {911}, "failed 500 金币不足", "金币不足"},
      {"a step that goes on after its failure", {0, 501, 0}, true, {911, 1001, 2101}, "911 2101 done", "晶钻不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The link and the alert queue outlive a case, so the written frames are cleared here and the
    // alert is tapped away at the end.
    link->written.clear();
    std::string log;
    auto note = [&log](const std::string& s) { log += (log.empty() ? "" : " ") + s; };
    RequestChain(command(), &loader())
        .then(911, rt::Value::null(), [&](const rt::Value&) { note("911"); })
        .then(1001, rt::Value::null(), [&](const rt::Value&) { note("1001"); }, !c.secondGoesOnAfterError)
        .then(2101, rt::Value::null(), [&](const rt::Value&) { note("2101"); })
        .onFailed([&](int e, const std::string& text) { note("failed " + std::to_string(e) + " " + text); })
        .run([&] { note("done"); });
    // The overlay is up as soon as run returns, before any reply.
    EXPECT_TRUE(loader().isShowing());
    const int codes[] = {911, 1001, 2101};
    for (size_t i = 0; i < c.errnos.size(); ++i) reply(codes[i], rt::Value::object(), c.errnos[i]);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(loader().isShowing());
    if (c.alert.empty()) {
      EXPECT_TRUE(alerts().empty());
    } else {
      ASSERT_FALSE(alerts().empty());
      EXPECT_EQ(alerts().back().text, c.alert);  // the error hook's text, shown once
      EXPECT_EQ(alerts().size(), 1u);
      controllers().alertController->tap();
    }
  }
}

TEST_F(RequestChainTest, AnOwnerEndingMidChainDropsTheRestAndTheOverlay) {
  auto owner = std::make_unique<rt::Lifetime>();
  std::string log;
  RequestChain(command(), &loader(), *owner)
      .then(911, rt::Value::null(), [&](const rt::Value&) { log += "911 "; })
      .then(1001, rt::Value::null(), [&](const rt::Value&) { log += "1001 "; })
      .run([&] { log += "done"; });
  reply(911, rt::Value::object());
  EXPECT_TRUE(loader().isShowing());
  // Ends the owner while 1001 is under way: that request already went out on the reply to 911, so
  // it stays in the sent list, but its callback and the final one must not run.
  owner->end();
  EXPECT_FALSE(loader().isShowing());
  reply(1001, rt::Value::object());
  EXPECT_EQ(log, "911 ");
  EXPECT_EQ(sent(), (std::vector<int>{911, 1001}));

  // A chain that finished leaves a later overlay alone when its owner ends.
  RequestChain(command(), &loader(), *owner).then(911).run();
  reply(911, rt::Value::object());
  loader().show();
  owner.reset();
  EXPECT_TRUE(loader().isShowing());
  loader().hide();

  // Nothing to send: done at once, no overlay.
  bool done = false;
  RequestChain(command(), &loader()).run([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(RequestChainTest, TheGroupLoadsFirstAndAStepsArgumentsAreTakenFromEarlierRepliesWhenItGoesOut) {
  // The start value reveals when the arguments of 102 are built. They come from a function, called
  // only when that step goes out, so they hold the name from the 901 reply; built along with the
  // chain, they would carry "none yet".
  std::string hero = "none yet";
  std::string log;
  RequestChain(command(), &loader())
      .load("TYPE_HELP")
      .then(901, rt::Value::null(), [&](const rt::Value& c) { hero = c["name"].toString(); })
      .then(102, [&] { return rt::Value::object({{"names", rt::Value::array({hero})}}); })
      .run([&] { log += "done"; });
  EXPECT_TRUE(loader().isShowing());
  // Loading the group takes turns of the loop, and 901 may go out only after it, so the test waits
  // for the first sent code.
  ASSERT_TRUE(loop.runUntil([&] { return !sent().empty(); }, 5000));
  EXPECT_EQ(sent(), std::vector<int>{901});
  reply(901, rt::Value::object({{"name", "关羽"}}));
  ASSERT_EQ(sent(), (std::vector<int>{901, 102}));
  const auto& f = link->written.back();
  // The AMF3 value starts four bytes into a written frame.
  const rt::Value args = rt::amf3::decode(f.data() + 4, f.size() - 4).value["args"];
  EXPECT_EQ(args["names"][0].toString(), "关羽");
  reply(102, rt::Value::array());
  EXPECT_EQ(log, "done");
  EXPECT_FALSE(loader().isShowing());

  // A group alone: loaded, then done with the overlay off.
  bool loaded = false;
  RequestChain(command(), &loader()).load("TYPE_HELP").run([&] { loaded = true; });
  ASSERT_TRUE(loop.runUntil([&] { return loaded; }, 5000));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(RequestChainTest, AnotherRequestsReplyLeavesTheOverlayUpWhileTheChainWaits) {
  // The currency refresh's reply comes while a page's chain still waits behind the same overlay.
  rt::Lifetime page;
  std::string log;
  RequestChain(command(), &loader(), page)
      .then(30, rt::Value::null(), [&](const rt::Value&) { log += "30 "; })
      .then(1508, rt::Value::null(), [&](const rt::Value&) { log += "1508 "; })
      .run([&] { log += "pushed"; });
  // Sends 500 behind the same overlay. Its reply gives back only its own hold, so the overlay must
  // stay until the chain's last reply.
  controllers().updateController->updateBaseValues();
  reply(500, rt::Value::object());
  // A frame passes before the check, so that a hide taking effect only on the next frame would be
  // noticed too.
  frame();
  EXPECT_TRUE(loader().isShowing());
  reply(30, rt::Value::object());
  frame();
  EXPECT_TRUE(loader().isShowing());
  reply(1508, rt::Value::object());
  EXPECT_EQ(log, "30 1508 pushed");
  frame();
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(RequestChainTest, AtTheOverlaysLimitOwnedChainsAndRefreshesAreDroppedAndTheirLateRepliesRunNothing) {
  rt::Lifetime page;
  std::string owned;
  std::string unowned;
  RequestChain(command(), &loader(), page)
      .then(30, rt::Value::null(), [&](const rt::Value&) { owned += "30 "; })
      .then(1508)
      .run([&] { owned += "pushed"; });
  // The app's own chains (the home page's) have no page to leave: they go on.
  RequestChain(command(), &loader())
      .then(1001, rt::Value::null(), [&](const rt::Value&) { unowned += "1001 "; })
      .run([&] { unowned += "home"; });
  std::string refreshed;
  controllers().updateController->updateHeroValues(rt::Handler([&] { refreshed += "901"; }));
  // Goes 100 ms past the limit with three requests unanswered: the owned chain's 30, the unowned
  // chain's 1001 and the refresh's 901. They share one overlay and so raise one alert, not three.
  loop.advance(LoaderController::kOverlayLimitMs + 100);
  EXPECT_FALSE(loader().isShowing());
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].text, LoaderController::kNetworkAlert);
  // The late replies arrive normally, but only the chain without an owner acts on its own: it logs
  // 1001 and runs to its end. The owned chain neither logs 30 nor sends 1508, and the refresh's
  // action is dropped.
  reply(30, rt::Value::object());
  reply(1001, rt::Value::object());
  reply(901, rt::Value::object());
  EXPECT_EQ(owned, "");
  EXPECT_EQ(refreshed, "");
  EXPECT_EQ(unowned, "1001 home");
  EXPECT_EQ(sent(), (std::vector<int>{30, 1001, 901}));  // 1508 never goes out
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(RequestChainTest, AChainThatStartsTheNextOnItsEndHoldsThePlayerNoLongerThanTheLimit) {
  // The army battle page's re-show: its fetch ends by starting the detail's chain in the same frame.
  rt::Lifetime page;
  std::string log;
  // The second chain starts inside the first one's final callback, so the overlay passes from one
  // to the other without a pause in which the player could act.
  RequestChain(command(), &loader(), page).then(2901).then(3001).run([&] {
    RequestChain(command(), &loader(), page).then(2903).run([&] { log += "pushed"; });
  });
  frame();
  loop.advance(1000);
  reply(2901, rt::Value::object());
  loop.advance(4000);
  reply(3001, rt::Value::object());
  EXPECT_EQ(sent(), (std::vector<int>{2901, 3001, 2903}));
  // The two advances above used up 5000 ms, so this ends 100 ms past the limit counted from the
  // first chain. Were the count restarted by the second chain, the overlay would still be up here.
  loop.advance(LoaderController::kOverlayLimitMs - 5000 + 100);
  EXPECT_FALSE(loader().isShowing()) << "7 s from the overlay's rise, not from the second chain's";
  ASSERT_EQ(alerts().size(), 1u);
  reply(2903, rt::Value::object());
  EXPECT_EQ(log, "") << "the page the player was kept waiting for is not pushed afterwards";
}
