/*
 * Checks how Command pairs requests with replies that carry nothing but a code. A call stacks its
 * callback under the code and then sends through an ICommandHandler; handleData runs the observers
 * of the code and then takes the newest waiting callback. Party methods act as handlers and write
 * to a shared log, so the order of events is compared as a whole. Handlers refer to Party objects
 * by address, so a party has to stay in place for as long as the Command may call it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/ResponseContent.h"
#include "orvel/exception/IllegalStateException.h"

using orvel::Command;
using orvel::ResponseContent;
using rt::Handler;
using rt::Value;

namespace {

// Stands in for the network side: it keeps each code with its arguments and can run a hook in the
// middle of a send.
struct Sender : orvel::ICommandHandler {
  std::vector<std::pair<int, Value>> sent;
  std::function<void()> onSend;
  void sendCommand(int code, const Value& args) override {
    sent.emplace_back(code, args);
    // The hook is optional, and calling an empty std::function would throw.
    if (onSend) onSend();
  }
};

// Each handler logs "<who>:<code>:<errno>" so a run reads as one line of events.
struct Party {
  std::string who;
  std::vector<std::string>* log;
  // The param given at registration is added only when there is one: a reply to code 800 with
  // param 42 logs "p:800:0:42", and without it "p:800:0".
  void onReply(const Value& reply, const Value& param) {
    auto* rc = ResponseContent::from(reply);
    std::string line = who + ":" + std::to_string(rc->code) + ":" + std::to_string(rc->errno_);
    if (!param.isNull()) line += ":" + param.toString();
    log->push_back(line);
  }
  // Has the same signature as onReply, so handler comparison can be tested on two methods of one
  // object.
  void other(const Value&, const Value&) {}
};

Value reply(int code, int errorNo = 0) { return Value(std::make_shared<ResponseContent>(code, errorNo, Value::object())); }

// Only Call and Observe use who, and only Reply uses errorNo. A reply with an errno therefore
// needs a filler for who, as in {S::Reply, 500, 0, 501}.
struct Step {
  enum Kind { Call, CallBare, Observe, Reply } kind;
  int code;
  int who = 0;  // index of the party (call, observe)
  int errorNo = 0;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

}  // namespace

TEST(Command, RepliesMatchCallbacksByCodeLastInFirstOut) {
  using S = Step;
  // The expected log is complete, so a handler that runs once too often fails a case just as a
  // missing one does. In the second case p0 and then p1 are stacked under 201; the first reply
  // takes p1 and the second p0.
  const std::vector<Case> cases = {
      {"push without waiting callback reaches observers only",
       {{S::Observe, -2600, 0}, {S::Reply, -2600}, {S::Reply, 1400}},
       {"p0:-2600:0"}},
      {"two requests before either reply: first reply answers the second request",
       {{S::Call, 201, 0}, {S::Call, 201, 1}, {S::Reply, 201}, {S::Reply, 201}},
       {"p1:201:0", "p0:201:0"}},
      {"request without callback: its reply takes the earlier request's callback",
       {{S::Call, 201, 0}, {S::CallBare, 201}, {S::Reply, 201}, {S::Reply, 201}},
       {"p0:201:0"}},
      {"non-zero errno reaches observers and takes a callback",
       {{S::Observe, 500, 2}, {S::Call, 500, 0}, {S::Reply, 500, 0, 501}},
       {"p2:500:501", "p0:500:501"}},
      {"observers in the order added, then the one callback",
       {{S::Observe, 1, 2}, {S::Observe, 1, 1}, {S::Call, 1, 0}, {S::Call, 1, 3}, {S::Reply, 1}},
       {"p2:1:0", "p1:1:0", "p3:1:0"}},
      {"emptied stack stays usable for later requests",
       {{S::Call, 201, 0}, {S::Reply, 201}, {S::Reply, 201}, {S::Call, 201, 1}, {S::Reply, 201}},
       {"p0:201:0", "p1:201:0"}},
      {"reply of another code leaves a waiting callback stacked",
       {{S::Call, 5, 0}, {S::Reply, 6}, {S::Reply, -5}, {S::Reply, 5}},
       {"p0:5:0"}},
      {"one handler may observe several codes",
       {{S::Observe, 7, 0}, {S::Observe, 8, 0}, {S::Reply, 8}, {S::Reply, 7}},
       {"p0:8:0", "p0:7:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    std::vector<Party> parties;
    // All four parties are added before any handler takes an address, because a later push_back
    // could move them and leave the handlers dangling.
    for (int i = 0; i < 4; ++i) parties.push_back({"p" + std::to_string(i), &log});
    Sender sender;
    Command command(&sender);
    for (const auto& s : c.steps) {
      // Built for every kind of step; who defaults to 0, so the index is valid even where the
      // handler goes unused.
      Handler h(&parties[s.who], &Party::onReply);
      switch (s.kind) {
        case Step::Call: command.call(s.code, h); break;
        // Nothing is stacked here, so the reply to this request takes whatever callback an earlier
        // request left.
        case Step::CallBare: command.call(s.code); break;
        case Step::Observe: command.addObserver(s.code, h); break;
        case Step::Reply: command.handleData(s.code, reply(s.code, s.errorNo)); break;
      }
    }
    EXPECT_EQ(log, c.expected);
  }
}

TEST(Command, CallStacksBeforeSendingAndPassesArgumentsUnchanged) {
  std::vector<std::string> log;
  Party p{"p", &log};
  Sender sender;
  Command command(&sender);
  // A value that the hook cannot produce here, so a hook that never ran would fail the check for
  // 1.
  size_t stackedAtSend = 99;
  // Looks at the table while sendCommand is still running, which proves that the callback is in
  // place before a reply could come.
  sender.onSend = [&] {
    auto it = command.callbackTable().find(800);
    stackedAtSend = it == command.callbackTable().end() ? 0 : it->second.size();
  };
  // The "model" argument goes out with the request, while 42 stays behind and is handed to the
  // callback with the reply.
  command.call(800, Handler(&p, &Party::onReply), "model", 42);
  EXPECT_EQ(stackedAtSend, 1u);
  command.call(801);
  ASSERT_EQ(sender.sent.size(), 2u);
  EXPECT_EQ(sender.sent[0], (std::pair<int, Value>(800, "model")));
  EXPECT_TRUE(sender.sent[1].second.isNull());
  // A request without a callback creates no stack.
  EXPECT_EQ(command.callbackTable().count(801), 0u);

  command.handleData(800, reply(800));
  EXPECT_EQ(log, (std::vector<std::string>{"p:800:0:42"}));
  // The emptied stack is kept.
  ASSERT_EQ(command.callbackTable().count(800), 1u);
  EXPECT_TRUE(command.callbackTable().at(800).empty());
}

TEST(Command, CallbackThatSendsTheSameCodeWaitsForTheNextReply) {
  std::vector<std::string> log;
  Party later{"later", &log};
  Sender sender;
  Command command(&sender);
  int calls = 0;
  // The callback has to leave the stack before it runs. Otherwise the handler it adds for the same
  // code could be removed in its place, or be run by the reply still being handled.
  Handler first([&](const Value& r, const Value&) {
    ++calls;
    command.call(201, Handler(&later, &Party::onReply));
    EXPECT_EQ(sender.sent.size(), 2u);  // written at once, from inside the dispatch
  });
  command.call(201, first);
  command.handleData(201, reply(201));
  EXPECT_EQ(calls, 1);
  // The new callback is waiting but has not run, since one reply serves one callback.
  EXPECT_TRUE(log.empty());
  command.handleData(201, reply(201));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"later:201:0"}));
}

TEST(Command, ObserverTableKeepsOneEntryPerHandlerAndDropsEmptyLists) {
  std::vector<std::string> log;
  Party a{"a", &log}, b{"b", &log};
  Sender sender;
  Command command(&sender);
  command.addObserver(-2306, Handler(&a, &Party::onReply), "first");
  try {
    // Object and method decide what counts as a duplicate; the different param does not make this
    // a new handler, and the stored "first" is kept.
    command.addObserver(-2306, Handler(&a, &Party::onReply), "again");
    FAIL() << "duplicate observer accepted";
  } catch (const orvel::IllegalStateException& e) {
    EXPECT_STREQ(e.what(), "回调函数已存在");
    EXPECT_EQ(e.errorID(), 0);
  }
  ASSERT_EQ(command.observerTable().at(-2306).size(), 1u);
  EXPECT_EQ(command.observerTable().at(-2306)[0].callbackParam, Value("first"));
  // Another operation of the same object, or the same operation of another object, is another handler.
  command.addObserver(-2306, Handler(&a, &Party::other));
  command.addObserver(-2306, Handler(&b, &Party::onReply));
  EXPECT_EQ(command.observerTable().at(-2306).size(), 3u);

  struct Removal {
    int code;
    Handler handler;
    size_t left;  // entries left under -2306; 0 means the list is gone
  };
  // The removals build on each other, so left is the size after that row and all rows before it:
  // 3, 3, 2, 1 and then no list.
  const std::vector<Removal> removals = {
      {-2306, Handler(&b, &Party::other), 3},  // not listed: nothing changes
      {-2408, Handler(&a, &Party::onReply), 3},  // code not listed: ignored
      {-2306, Handler(&a, &Party::onReply), 2},
      {-2306, Handler(&a, &Party::other), 1},
      {-2306, Handler(&b, &Party::onReply), 0},
  };
  for (const auto& r : removals) {
    command.removeObserver(r.code, r.handler);
    auto it = command.observerTable().find(-2306);
    size_t left = it == command.observerTable().end() ? 0 : it->second.size();
    EXPECT_EQ(left, r.left);
    if (it != command.observerTable().end()) {
      // The list goes together with its last handler, so a list that is present has at least one
      // entry.
      EXPECT_FALSE(it->second.empty());
    }
  }
  // The handler can observe again once removed.
  command.addObserver(-2306, Handler(&a, &Party::onReply));
  command.handleData(-2306, reply(-2306));
  EXPECT_EQ(log, (std::vector<std::string>{"a:-2306:0"}));
}

TEST(Command, ClearingForgetsWaitingCallbacksAndObservers) {
  std::vector<std::string> log;
  Party a{"a", &log};
  Sender sender;
  Command command(&sender);
  command.call(12, Handler(&a, &Party::onReply));
  command.addObserver(12, Handler(&a, &Party::onReply));
  // Callback and observer log the same text, so the number of lines tells them apart. One line
  // after the first reply means only the observer was left, and no second line means it is gone
  // too.
  command.clearCallback();
  command.handleData(12, reply(12));
  command.clearObserver();
  command.handleData(12, reply(12));
  EXPECT_EQ(log, (std::vector<std::string>{"a:12:0"}));
}
