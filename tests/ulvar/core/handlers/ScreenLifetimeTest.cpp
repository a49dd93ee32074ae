// A window owns what it starts: closed before its reply, nothing of it runs; the reply still reaches the stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../KitFixture.h"
#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Lifetime.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"
#include "ulvar/App.h"
#include "ulvar/core/handlers/Handler.h"
#include "ulvar/core/managers/TimerManager.h"

using orvel::ResponseContent;
using rt::Value;
using ulvar::Handler;

namespace {

// Plays a window that starts a command call, a push observer, a click listener, a timer loop, a
// tween and a delayed call under one rt::Lifetime, then checks what still runs once that lifetime
// has ended. Replies are fed in by hand, and everyone who hears of one writes to a shared log, so
// the log shows both who was called and in what order. One test closes the window before its
// reply, the other opens it again after the teardown.
struct Sender : orvel::ICommandHandler {
  void sendCommand(int, const Value&) override {}
};

struct Store : orvel::ISubData {
  ORVEL_CLASS_NAME("tarvek.data::Probe")
  std::vector<std::string>* log = nullptr;
  void handleData(int code, const Value&) override { log->push_back("store " + std::to_string(code)); }
};

// Its handler names no lifetime, so it stays callable whatever happens to the window.
struct Controller {
  std::vector<std::string>* log;
  void onReply(const Value& r, const Value&) { log->push_back("controller " + std::to_string(ResponseContent::from(r)->code)); }
};

// A feature window: everything it starts names its one lifetime.
struct Window {
  explicit Window(std::vector<std::string>* lines) : log(lines) {}
  std::vector<std::string>* log;
  // Ends either through end() or with the window's destruction, and can be used again after end().
  rt::Lifetime life;
  std::shared_ptr<rt::Sprite> view = std::make_shared<rt::Sprite>();
  void onReply(const Value& r, const Value&) { log->push_back("window reply " + std::to_string(ResponseContent::from(r)->code)); }
  void onPush(const Value&, const Value&) { log->push_back("window push"); }
  void onTap(rt::Event&) { log->push_back("window tap"); }
  void onTick() { log->push_back("window tick"); }
  void onTweened() { log->push_back("window tween"); }

  // The lifetime is handed over in three ways: ownedBy on a handler, an argument of the call, or
  // the owner field of the tween. Whatever is added here needs one of them, or it outlives the
  // window.
  void open(orvel::ICommand& command, rt::EventDispatcher& button) {
    command.call(1202, Handler(this, &Window::onReply).ownedBy(life));
    command.addObserver(-2600, Handler(this, &Window::onPush).ownedBy(life));
    button.addEventListener("click", life, this, &Window::onTap);
    ulvar::App::timer().doLoop(50, Handler(this, &Window::onTick), std::nullopt, true, life);
    rt::TweenVars fade;
    fade.to = {{"alpha", 0}};
    // The owner covers the whole tween including onComplete, so that handler needs no ownedBy of
    // its own.
    fade.owner = life;
    fade.onComplete = Handler(this, &Window::onTweened);
    rt::Tween::to(rt::tweenTarget(view), 0.2, fade);
    rt::Tween::delayedCall(0.1, Handler(this, &Window::onTweened), life);
  }
};

class ScreenLifetimeTest : public kittest::KitFixture {
protected:
  ScreenLifetimeTest() {
    store.log = controller.log = &log;
    data.addSubData(&store);
  }
  // The stores are served before the command's callbacks, which is why "store" lines come first in
  // the expected logs.
  void reply(int code) {
    Value rc(std::make_shared<ResponseContent>(code, 0, Value::object()));
    data.handleData(code, rc);
    command.handleData(code, rc);
  }

  // Declared above the members that take its address, so it is built before them and destroyed
  // after them; the same holds for sender and command.
  std::vector<std::string> log;
  Sender sender;
  orvel::Command command{&sender};
  orvel::Data data;
  Store store;
  Controller controller{&log};
  rt::EventDispatcher button;
};

}  // namespace

TEST_F(ScreenLifetimeTest, AWindowClosedBeforeItsReplyRunsNothingAndTheReplyStillReachesTheStores) {
  struct Case {
    const char* name;
    std::function<void(std::unique_ptr<Window>&)> close;
  };
  const Case cases[] = {
      {"torn down", [](std::unique_ptr<Window>& w) { w->life.end(); }},
      {"destroyed", [](std::unique_ptr<Window>& w) { w.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    command.call(1202, Handler(&controller, &Controller::onReply));  // an older request of the same code
    auto window = std::make_unique<Window>(&log);
    window->open(command, button);
    c.close(window);

    // Checked before any reply or frame, so closing itself must have removed all of these.
    EXPECT_EQ(command.observerTable().count(-2600), 0u);
    EXPECT_FALSE(button.hasEventListener("click"));
    EXPECT_EQ(ulvar::App::timer().count(), 0);
    EXPECT_EQ(rt::Tween::runningCount(), 0u);

    // The newest request of a code is answered first. The window's dead handler therefore has to
    // keep its place and use up this reply; were it removed on closing, the controller would get
    // this reply instead of the last one.
    reply(1202);  // the window's reply: taken in its place, called into nothing
    reply(-2600);
    button.dispatchEvent(rt::Event("click"));
    // One second is well past the 50 ms loop, the 0.1 s call and the 0.2 s tween, so a survivor
    // would have logged.
    loop.advance(1000);
    reply(1202);  // the older request's reply still finds its own callback
    EXPECT_EQ(log, (std::vector<std::string>{"store 1202", "store -2600", "store 1202", "controller 1202"}));
  }
}

TEST_F(ScreenLifetimeTest, AWindowShownAgainAfterItsTeardownOwnsWhatItStartsThen) {
  Window window(&log);
  window.open(command, button);
  window.life.end();
  window.open(command, button);  // the same observer again: the ended one is gone, so no duplicate
  reply(1202);
  reply(-2600);
  button.dispatchEvent(rt::Event("click"));
  loop.advance(1000);
  // A set, because the loop ticks many times in the second and neither the number nor the place of
  // the ticks matters here.
  std::set<std::string> seen(log.begin(), log.end());
  EXPECT_EQ(seen, (std::set<std::string>{"store 1202", "window reply 1202", "store -2600", "window push", "window tap",
                                         "window tick", "window tween"}));
  // One line comes from the tween's end and one from the delayed call; more would mean that the
  // first opening's were still alive.
  EXPECT_EQ(std::count(log.begin(), log.end(), "window tween"), 2);
}
