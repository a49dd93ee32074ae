/*
 * Tests the refreshes of UpdateController and the follow-up actions handed to them. An action is
 * stored under its request's code, runs on a successful reply to that code and stays stored after
 * a failed one. The first test plays small scripts of refreshes and replies and then compares the
 * actions run, the requests written, the overlay and the codes still stored; the second checks
 * that the data store is filled before the action runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/TimeData.h"
#include "module/util/LinkWorld.h"
#include "module/util/UpdateController.h"
#include "runtime/bytes/Amf3.h"

using rt::Value;

namespace {

// A script of refreshes and replies: "hero A" refreshes the hero with action A ("hero" without one),
// "reply 901 0" answers one 901 with that errno. The expected text lists the actions that ran.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::string ran;
  size_t requests;
  bool busyAtEnd;
  std::vector<int> stillStored;
};

std::vector<int> writtenCodes(const testsupport::MemoryLink& link) {
  std::vector<int> out;
  for (const auto& f : link.written) out.push_back(rt::amf3::decode(f.data() + 4, f.size() - 4).value["cmd"].toInt32());
  return out;
}

}  // namespace

// In the case with "base A", a 503 reply, "base" and a 0 reply, the failure leaves A stored, the
// second refresh brings no action of its own, and its success runs A and empties the store.
TEST(UpdateController, EachFollowUpRunsOnceOnItsOwnRequestsSuccessfulReply) {
  const std::vector<Case> cases = {
      {"a second action does not drop the first: each runs on its own reply",
       {"hero A", "hero B", "reply 901 0", "reply 901 0"}, "BA", 2, false, {}},
      {"a reply runs only its own request's action (the newest request takes the first reply)",
       {"hero A", "hero B", "reply 901 0"}, "B", 2, true, {901}},
      {"a failed reply keeps the action", {"base A", "reply 500 503"}, "", 1, false, {500}},
      {"a later refresh without action runs the kept one", {"base A", "reply 500 503", "base", "reply 500 0"}, "A", 2,
       false, {}},
      {"without any action nothing runs", {"time", "reply 30 0"}, "", 1, false, {}},
      {"codes keep their own actions", {"time A", "base B", "reply 500 0"}, "B", 2, true, {30}},
      {"the overlay is counted: it stays until the last reply", {"hero", "hero", "reply 901 0"}, "", 2, true, {}},
      {"no reply yet", {"hero A"}, "", 1, true, {901}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    utiltest::LinkWorld w;
    auto& update = *w.controllers().updateController;
    std::string ran;
    for (const auto& step : c.steps) {
      std::istringstream in(step);
      std::string op, a, b;
      in >> op >> a >> b;
      if (op == "reply") {
        w.reply(std::stoi(a), Value::object(), std::stoi(b));
        continue;
      }
      // Stays empty when the step names no action; an empty handler must not show up among the
      // stored codes.
      rt::Handler action;
      // The name is captured by value, since the string ends with this step while the action runs
      // on a later reply.
      if (!a.empty()) action = rt::Handler([&ran, a] { ran += a; });
      if (op == "hero") update.updateHeroValues(action);
      else if (op == "base") update.updateBaseValues(action);
      else update.updateTime(action);
      EXPECT_TRUE(w.busy());
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(w.link->written.size(), c.requests);
    EXPECT_EQ(w.busy(), c.busyAtEnd);
    std::vector<int> stored;
    // Compares the codes alone, so an entry left behind with nothing in it would fail the case as
    // well.
    for (const auto& [code, n] : update.waitingActions()) stored.push_back(code);
    EXPECT_EQ(stored, c.stillStored);
  }
}

TEST(UpdateController, FollowUpReadsTheRefreshedStore) {
  utiltest::LinkWorld w;
  auto& update = *w.controllers().updateController;
  auto* time = w.world->data()->getSubData<tarvek::TimeData>();
  // -1 tells an action that never ran from one that read a zero.
  int seen = -1;
  update.updateTime(rt::Handler([&] { seen = time->time(); }));
  EXPECT_EQ(writtenCodes(*w.link), (std::vector<int>{30}));
  w.reply(30, 1700000000);
  EXPECT_EQ(seen, 1700000000);
}
