/*
 * Builds small display trees and pins down how events travel through them. A dispatch goes from
 * the stage down to the target, runs the listeners there, and climbs back up if the event bubbles;
 * the tests compare a log or a counter with the expected outcome. Frame events come from advancing
 * a Loop, and enterFrame and activate also reach sprites that are not on the stage. In each test
 * the Loop is created before the stage and sprites, so it is destroyed after them.
 */
#include <gtest/gtest.h>

#include "runtime/core/Loop.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

using namespace rt;

namespace {

// stage > root > mid > leaf; each logs "<name>:<phase>:<type>".
struct Tree {
  Loop loop;
  StagePtr stage = Stage::create();
  SpritePtr root = std::make_shared<Sprite>();
  SpritePtr mid = std::make_shared<Sprite>();
  SpritePtr leaf = std::make_shared<Sprite>();
  std::vector<std::string> log;

  Tree() {
    root->setName("root");
    mid->setName("mid");
    leaf->setName("leaf");
    leaf->graphics().beginFill(0xFF0000);
    leaf->graphics().drawRect(0, 0, 10, 10);
    stage->addChild(root);
    root->addChild(mid);
    mid->addChild(leaf);
  }
  void listen(DisplayObject& d, const std::string& type, bool capture) {
    // The stage is given no name here, so an empty name stands for it. The name is copied into the
    // listener, which means a sprite must be named before listen() is called on it.
    std::string name = d.name().empty() ? "stage" : d.name();
    d.addEventListener(
        type,
        [this, name](Event& e) {
          // Indexed by the numeric value of the phase, so the order of these strings must match
          // the order of the enum.
          const char* ph[] = {"none", "capture", "target", "bubble"};
          log.push_back(name + ":" + ph[int(e.eventPhase())] + ":" + e.type());
        },
        capture);
  }
};

// Receiver for listeners registered as an object pointer plus a member function. Both methods
// raise the same counter, so a test sees the total number of calls and not which method ran.
struct Listener {
  int calls = 0;
  void onEvent(Event&) { ++calls; }
  void onClick(MouseEvent&) { ++calls; }
};

}  // namespace

TEST(EventFlow, PhasesAndStopsFollowTheTable) {
  struct Case {
    const char* name;
    bool bubbles;
    const char* stopAt;  // "<name>:<phase>" that calls stopPropagation, or ""
    bool immediate;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"capture, target, bubble",
       true,
       "",
       false,
       {"stage:capture:x", "root:capture:x", "mid:capture:x", "leaf:target:x", "leaf:target:x2", "mid:bubble:x",
        "root:bubble:x", "stage:bubble:x"}},
      {"no bubbling",
       false,
       "",
       false,
       {"stage:capture:x", "root:capture:x", "mid:capture:x", "leaf:target:x", "leaf:target:x2"}},
      {"stopped in capture", true, "root:capture", false, {"stage:capture:x", "root:capture:x"}},
      {"stopped at target keeps its other listeners",
       true,
       "leaf:target",
       false,
       {"stage:capture:x", "root:capture:x", "mid:capture:x", "leaf:target:x", "leaf:target:x2"}},
      {"immediate stop at target",
       true,
       "leaf:target",
       true,
       {"stage:capture:x", "root:capture:x", "mid:capture:x", "leaf:target:x"}},
      {"stopped while bubbling",
       true,
       "mid:bubble",
       false,
       {"stage:capture:x", "root:capture:x", "mid:capture:x", "leaf:target:x", "leaf:target:x2", "mid:bubble:x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    std::string stopAt = c.stopAt;
    bool immediate = c.immediate;
    for (DisplayObject* d :
         std::initializer_list<DisplayObject*>{t.stage.get(), t.root.get(), t.mid.get(), t.leaf.get()}) {
      std::string name = d->name().empty() ? "stage" : d->name();
      // Each object gets a capture listener and a normal one. At the target the capture one stays
      // silent, otherwise "leaf:target:x" would be logged twice in the expected lists.
      for (bool capture : {true, false}) {
        d->addEventListener(
            "x",
            [&t, name, stopAt, immediate](Event& e) {
              const char* ph[] = {"none", "capture", "target", "bubble"};
              std::string here = name + ":" + ph[int(e.eventPhase())];
              t.log.push_back(here + ":x");
              // An ordinary stop lets the remaining listeners on the same object run, so x2 is
              // still logged after a stop at the leaf. The immediate stop drops x2 as well.
              if (here == stopAt) immediate ? e.stopImmediatePropagation() : e.stopPropagation();
            },
            capture);
      }
    }
    // Added after the loop with the same default priority, so it runs second at the leaf. It is
    // the probe that tells the two kinds of stop apart.
    t.leaf->addEventListener("x", [&t](Event& e) { t.log.push_back("leaf:target:x2"); });
    Event e("x", c.bubbles);
    t.leaf->dispatchEvent(e);
    EXPECT_EQ(t.log, c.expected);
  }
}

// Listeners are added with priorities 0, 5 and 1 and must run as 5, 1, 0, so a higher number goes
// first whatever the order of adding.
TEST(EventFlow, PriorityOrdersListenersAndPreventDefaultNeedsCancelable) {
  Tree t;
  std::vector<int> order;
  t.leaf->addEventListener("y", [&](Event&) { order.push_back(0); });
  t.leaf->addEventListener(
      "y",
      [&](Event& e) {
        order.push_back(5);
        e.preventDefault();
      },
      false, 5);
  t.leaf->addEventListener(
      "y", [&](Event&) { order.push_back(1); }, false, 1);
  // dispatchEvent returns false when a listener has prevented the default of a cancelable event.
  EXPECT_FALSE(t.leaf->dispatchEvent(Event("y", false, true)));
  EXPECT_EQ(order, (std::vector<int>{5, 1, 0}));
  // The same listener calls preventDefault again, but this event is not cancelable, so the call
  // has no effect and the result stays true.
  EXPECT_TRUE(t.leaf->dispatchEvent(Event("y", false, false)));
}

TEST(EventFlow, MemberListenerAddedTwiceIsOneAndRemovesByIdentity) {
  Tree t;
  Listener l;
  auto a = t.leaf->addEventListener("z", &l, &Listener::onEvent);
  auto b = t.leaf->addEventListener("z", &l, &Listener::onEvent);
  // Adding the same object and method again for the same phase returns the id of the existing
  // listener instead of making a second one.
  EXPECT_EQ(a, b);
  t.leaf->addEventListener("z", &l, &Listener::onEvent, true);  // capture is a separate listener
  t.leaf->dispatchEvent(Event("z"));
  // One call proves two things: the duplicate was not stored, and the capture listener on the leaf
  // does not run when the leaf itself is the target.
  EXPECT_EQ(l.calls, 1);
  t.leaf->removeEventListener("z", &l, &Listener::onEvent);
  t.leaf->dispatchEvent(Event("z"));
  EXPECT_EQ(l.calls, 1);
  EXPECT_TRUE(t.leaf->hasEventListener("z"));  // the capture one stays
  t.leaf->removeEventListener("z", &l, &Listener::onEvent, true);
  EXPECT_FALSE(t.leaf->hasEventListener("z"));
  // hasEventListener asks about the object alone, while willTrigger also counts its ancestors. A
  // click listener on the stage is therefore enough to turn the answer for the leaf to true.
  EXPECT_FALSE(t.leaf->willTrigger("click"));
  t.stage->addEventListener("click", &l, &Listener::onClick);
  EXPECT_TRUE(t.leaf->willTrigger("click"));
}

TEST(EventFlow, ListenerRemovedDuringDispatchDoesNotRunAndAddedOneWaits) {
  Tree t;
  int second = 0, added = 0;
  // Captured by reference, because the first listener is registered before the second one has an
  // id. The value is filled in by the time the dispatch starts.
  ListenerId secondId = 0;
  t.leaf->addEventListener("w", [&](Event&) {
    t.leaf->removeEventListener("w", secondId);
    t.leaf->addEventListener("w", [&](Event&) { ++added; });
  });
  secondId = t.leaf->addEventListener("w", [&](Event&) { ++second; });
  // The first listener changes the list while it is being walked. The removed listener must be
  // skipped although its turn had not come, and the new one must not join the dispatch already
  // under way.
  t.leaf->dispatchEvent(Event("w"));
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);
}

TEST(EventFlow, AddedAndStageEventsReachTheWholeSubtree) {
  Tree t;
  auto box = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  box->setName("box");
  inner->setName("inner");
  box->addChild(inner);
  for (auto* d : {box.get(), inner.get()})
    for (auto type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
      t.listen(*d, type, false);
  // Adding box sends "added" to box as the target, while addedToStage goes to each object in the
  // subtree, parent before child. That is why inner logs one line and box two.
  t.root->addChild(box);
  EXPECT_EQ(t.log,
            (std::vector<std::string>{"box:target:added", "box:target:addedToStage", "inner:target:addedToStage"}));
  t.log.clear();
  t.root->addChild(t.mid);  // re-adding puts it on top
  // The children were mid, box. Re-adding mid takes it out before appending it, which gives box,
  // mid and index 1, not 2.
  EXPECT_EQ(t.root->getChildIndex(t.mid.get()), 1);
  t.root->removeChild(box);
  // The log holds nothing from the move of mid, since box was not touched by it. Removal mirrors
  // adding: one "removed" for box, then removedFromStage down the subtree.
  EXPECT_EQ(t.log, (std::vector<std::string>{"box:target:removed", "box:target:removedFromStage",
                                             "inner:target:removedFromStage"}));
  EXPECT_EQ(box->stage(), nullptr);
  EXPECT_EQ(inner->stage(), nullptr);
  EXPECT_EQ(t.leaf->stage(), t.stage.get());
}

TEST(EventFlow, ContainerOperations) {
  Tree t;
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
  a->setName("a"), b->setName("b"), c->setName("c");
  auto box = std::make_shared<Sprite>();
  box->addChild(a);
  box->addChild(b);
  box->addChildAt(c, 0);
  EXPECT_EQ(box->getChildAt(0), c);
  EXPECT_EQ(box->getChildByName("b"), b);
  // Inserting c at 0 in front of a, b gives c, a, b, so a has moved to index 1.
  EXPECT_EQ(box->getChildIndex(a.get()), 1);
  // The index is the final position: c, a, b becomes a, b, c.
  box->setChildIndex(c.get(), 2);
  EXPECT_EQ(box->getChildAt(2), c);
  EXPECT_TRUE(box->contains(c.get()));
  EXPECT_TRUE(box->contains(box.get()));
  EXPECT_FALSE(box->contains(t.leaf.get()));
  // Reading past the end gives null, and so does removing an object that is not a child. Inserting
  // past the end throws instead.
  EXPECT_EQ(box->getChildAt(7), nullptr);
  EXPECT_EQ(box->removeChild(t.leaf.get()), nullptr);
  EXPECT_THROW(box->addChildAt(std::make_shared<Sprite>(), 9), std::out_of_range);
  // box already contains a, so this would make a cycle in the tree.
  EXPECT_THROW(a->addChild(box), std::invalid_argument);
  t.mid->addChild(a);  // taken from box
  // Adding a to another parent takes it out of box first, leaving b and c. Removing index 0 below
  // then drops b.
  EXPECT_EQ(box->numChildren(), 2);
  EXPECT_EQ(a->parent(), t.mid.get());
  box->removeChildAt(0);
  EXPECT_EQ(box->numChildren(), 1);
}

TEST(EventFlow, EnterFrameReachesObjectsOffStageAndStopsWhenRemoved) {
  Loop loop;
  auto s = std::make_shared<Sprite>();
  int frames = 0;
  auto id = s->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  loop.advance(100);  // 30 fps: a frame every 33 ms
  EXPECT_EQ(frames, 3);
  s->removeEventListener(Event::ENTER_FRAME, id);
  loop.advance(100);
  EXPECT_EQ(frames, 3);
  s->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  s.reset();  // a dead object gets nothing and the loop survives
  loop.advance(100);
  EXPECT_EQ(frames, 3);
}

TEST(EventFlow, RenderFollowsInvalidateOnceBeforeTheNextDraw) {
  Loop loop;
  auto stage = Stage::create();
  std::vector<std::string> log;
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("frame"); });
  stage->addEventListener(Event::RENDER, [&](Event&) { log.push_back("render"); });
  // The hook is told whether the pass belongs to a frame, and passes that do not are left out of
  // the log.
  loop.addPhaseHook(Phase::Draw, [&](bool frame) {
    if (frame) log.push_back("draw");
  });
  loop.advance(40);
  // The first frame fell within the 40 ms before this call, so it has no render. The frame in the
  // next 33 ms gets one between enterFrame and the draw, and the frame after that has none again,
  // because one invalidate pays for one render.
  stage->invalidate();
  loop.advance(33);
  loop.advance(33);
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "draw", "frame", "render", "draw", "frame", "draw"}));
}

TEST(EventFlow, ActivateDeactivateAndResizeAreBroadcast) {
  Loop loop;
  auto stage = Stage::create();
  auto off = std::make_shared<Sprite>();  // not on the stage
  std::vector<std::string> log;
  off->addEventListener(Event::ACTIVATE, [&](Event&) { log.push_back("activate"); });
  off->addEventListener(Event::DEACTIVATE, [&](Event&) { log.push_back("deactivate"); });
  stage->addEventListener(Event::RESIZE, [&](Event&) { log.push_back("resize"); });
  // A stage starts out active, so setting the same state logs nothing. Only the two real changes
  // that follow reach the sprite.
  stage->setActive(true);  // no change
  stage->setActive(false);
  stage->setActive(true);
  stage->setScreenSize(1080, 1920);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "resize"}));
}

TEST(EventFlow, KeysGoToTheFocusAndTheBackKeyIsCancelable) {
  Tree t;
  std::vector<std::string> log;
  t.stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    // The cast is valid only if what arrives under KEY_DOWN really is a KeyboardEvent, as the
    // plain Event& carries no key data.
    auto& k = static_cast<KeyboardEvent&>(e);
    log.push_back(std::to_string(k.keyCode) + (k.ctrlKey ? "+ctrl" : ""));
    if (k.keyCode == Keyboard::BACK) e.preventDefault();
  });
  EXPECT_TRUE(t.stage->keyDown('A', 'a', true));
  // keyDown passes on the result of the dispatch: false means that a listener prevented the
  // default, as the one above does for this key.
  EXPECT_FALSE(t.stage->keyDown(Keyboard::BACK));
  // With the focus set, the leaf becomes the target of key events, so its own KEY_UP listener is
  // called.
  t.stage->setFocus(t.leaf.get());
  int atLeaf = 0;
  t.leaf->addEventListener(KeyboardEvent::KEY_UP, [&](Event&) { ++atLeaf; });
  t.stage->keyUp(Keyboard::ENTER);
  EXPECT_EQ(atLeaf, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"65+ctrl", std::to_string(Keyboard::BACK)}));
  t.mid->removeChild(t.leaf);
  EXPECT_EQ(t.stage->focus(), nullptr);  // focus does not stay on an object off the stage
}
