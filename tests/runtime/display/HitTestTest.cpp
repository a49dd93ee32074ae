/*
 * Checks which object a point on the stage belongs to, and which mouse events follow from moving,
 * pressing and releasing there. The first part builds a small scene per case and asks
 * Stage::hitTarget for the object under a point. The second part uses a fixture with two boxes
 * side by side and a smaller one inside the first, and logs the events whose target is the
 * listening object. The log keeps their order, so tests clear it after bringing the pointer into
 * its starting position.
 */
#include <gtest/gtest.h>

#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

using namespace rt;

namespace {

// The position is that of the sprite in its parent, while the rectangle is drawn from the local
// origin. A box at 100 with width 50 therefore covers 100 to 150 in its parent.
SpritePtr box(const char* name, double x, double y, double w, double h, double fillAlpha = 1) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->setX(x);
  s->setY(y);
  s->graphics().beginFill(0x00FF00, fillAlpha);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// Turns a hit result into text for comparison. The stage has no name in these tests, so an empty
// name is reported as "stage".
std::string nameOf(InteractiveObject* o) {
  if (!o) return "null";
  return o->name().empty() ? "stage" : o->name();
}

}  // namespace

TEST(HitTest, TargetsFollowTheTable) {
  struct Case {
    const char* name;
    std::function<void(Stage&)> build;
    double x, y;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"fill at alpha 0 still hits", [](Stage& s) { s.addChild(box("ghost", 0, 0, 50, 50, 0)); }, 10, 10, "ghost"},
      {"nothing under the point gives the stage", [](Stage& s) { s.addChild(box("a", 0, 0, 50, 50)); }, 60, 60,
       "stage"},
      {"topmost wins",
       [](Stage& s) {
         s.addChild(box("low", 0, 0, 50, 50));
         s.addChild(box("high", 20, 20, 50, 50));
       },
       30, 30, "high"},
      {"lower one where the top does not cover",
       [](Stage& s) {
         s.addChild(box("low", 0, 0, 50, 50));
         s.addChild(box("high", 20, 20, 50, 50));
       },
       5, 5, "low"},
      {"clipped content is not hit",
       [](Stage& s) {
         auto clip = box("clip", 0, 0, 10, 10);
         // The point (50, 50) lies inside the 100 × 100 child but outside this 20 × 20 window, so
         // the search passes on to the box below.
         clip->setScrollRect(Rect{0, 0, 20, 20});
         clip->addChild(box("inner", 0, 0, 100, 100));
         s.addChild(box("below", 0, 0, 200, 200));
         s.addChild(clip);
       },
       50, 50, "below"},
      {"inside the clip the child is hit",
       [](Stage& s) {
         auto clip = box("clip", 0, 0, 10, 10);
         // The point (15, 15) is outside the 10 × 10 fill of the clip itself but inside the
         // window, so the hit can come only from the child.
         clip->setScrollRect(Rect{0, 0, 20, 20});
         clip->addChild(box("inner", 0, 0, 100, 100));
         s.addChild(clip);
       },
       15, 15, "inner"},
      {"scrolled clip shifts its content",
       [](Stage& s) {
         auto clip = std::make_shared<Sprite>();
         clip->setName("clip");
         // The window starts at content x 100, which is drawn at the left edge of the clip. Stage
         // point (10, 10) therefore maps to content (110, 10), inside "right" and past the end of
         // "left".
         clip->setScrollRect(Rect{100, 0, 50, 50});
         clip->addChild(box("left", 0, 0, 100, 50));
         clip->addChild(box("right", 100, 0, 50, 50));
         s.addChild(clip);
       },
       10, 10, "right"},
      {"invisible is skipped",
       [](Stage& s) {
         s.addChild(box("below", 0, 0, 50, 50));
         auto top = box("top", 0, 0, 50, 50);
         top->setVisible(false);
         s.addChild(top);
       },
       10, 10, "below"},
      {"mouseEnabled false is skipped",
       [](Stage& s) {
         s.addChild(box("below", 0, 0, 50, 50));
         auto top = box("top", 0, 0, 50, 50);
         top->setMouseEnabled(false);
         s.addChild(top);
       },
       10, 10, "below"},
      {"mouseEnabled false still lets its children be hit",
       [](Stage& s) {
         auto top = box("top", 0, 0, 50, 50);
         // This rules out the sprite itself as a target, not its subtree, unlike setVisible(false)
         // and mouseChildren.
         top->setMouseEnabled(false);
         top->addChild(box("child", 0, 0, 20, 20));
         s.addChild(top);
       },
       10, 10, "child"},
      {"mouseChildren false makes the container the target",
       [](Stage& s) {
         auto btn = std::make_shared<Sprite>();
         btn->setName("button");
         // The button draws nothing of its own. The hit is found on the face and handed up to the
         // button.
         btn->setMouseChildren(false);
         btn->addChild(box("face", 0, 0, 20, 20));
         s.addChild(btn);
       },
       10, 10, "button"},
      {"a shape hit targets its container",
       [](Stage& s) {
         auto holder = std::make_shared<Sprite>();
         holder->setName("holder");
         // A Shape cannot be a mouse target, so its hit counts for the nearest container.
         auto shape = std::make_shared<Shape>();
         shape->graphics().beginFill(0);
         shape->graphics().drawCircle(20, 20, 10);
         holder->addChild(shape);
         s.addChild(holder);
       },
       20, 20, "holder"},
      {"outside the circle is not hit",
       [](Stage& s) {
         auto holder = std::make_shared<Sprite>();
         holder->setName("holder");
         holder->graphics().beginFill(0);
         // The point (11, 11) is inside the bounding square from 10 to 30, but about 12.7 from the
         // centre with a radius of 10. The test must follow the outline and not the bounds.
         holder->graphics().drawCircle(20, 20, 10);
         s.addChild(holder);
       },
       11, 11, "stage"},
      {"even-odd hole is not hit",
       [](Stage& s) {
         auto ring = std::make_shared<Sprite>();
         ring->setName("ring");
         ring->graphics().beginFill(0);
         ring->graphics().drawRect(0, 0, 40, 40);
         // Both rectangles belong to one fill. The point (20, 20) lies in two of them, an even
         // number, and so counts as outside.
         ring->graphics().drawRect(10, 10, 20, 20);
         s.addChild(ring);
       },
       20, 20, "stage"},
      {"a bitmap hit targets its container even where transparent",
       [](Stage& s) {
         auto holder = std::make_shared<Sprite>();
         holder->setName("holder");
         holder->addChild(std::make_shared<Bitmap>(BitmapData::create(30, 30, true, 0)));
         s.addChild(holder);
       },
       5, 5, "holder"},
      {"mirrored and scaled parents map the point",
       [](Stage& s) {
         auto m = std::make_shared<Sprite>();
         m->setName("mirror");
         m->setX(100);
         // The point is mapped back through the parent: (85 - 100) / -2 = 7.5, which is inside the
         // child's 0 to 10.
         m->setScaleX(-2);
         m->addChild(box("child", 0, 0, 10, 10));  // covers x 80..100 on the stage
         s.addChild(m);
       },
       85, 5, "child"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loop and stage for each case, so children of an earlier scene cannot catch the point.
    Loop loop;
    Stage stage;
    c.build(stage);
    EXPECT_EQ(nameOf(stage.hitTarget(c.x, c.y)), c.expected);
  }
}

namespace {

// Scene for the pointer tests: a covers x 0 to 50, b covers 100 to 150, and inner covers 10 to 20
// on both axes within a. So (15, 15) hits inner, (5, 5) hits a, and (200, 200) hits the bare
// stage.
struct PointerFixture : ::testing::Test {
  Loop loop;
  StagePtr stage = Stage::create();
  SpritePtr a = box("a", 0, 0, 50, 50);
  SpritePtr b = box("b", 100, 0, 50, 50);
  SpritePtr inner = box("inner", 10, 10, 10, 10);
  std::vector<std::string> log;

  void SetUp() override {
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(inner);
    // The casts give the list a single element type, which the loop needs to deduce it from
    // pointers to different classes.
    for (auto* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(a.get()),
                    static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(inner.get())})
      for (auto type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER,
                        MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT}) {
        // The downcast holds because the four objects are a Stage and three Sprites, which are all
        // interactive.
        std::string who = nameOf(static_cast<InteractiveObject*>(o));
        o->addEventListener(type, [this, who](Event& e) {
          // Only what each object itself is the target of, so bubbling does not repeat lines.
          if (e.eventPhase() == Event::Phase::AtTarget) log.push_back(who + "." + e.type());
        });
      }
  }
};

}  // namespace

TEST_F(PointerFixture, ClickNeedsPressAndReleaseOnTheSameObject) {
  struct Case {
    const char* name;
    Point down, up;
    bool clicked;
  };
  const std::vector<Case> cases = {
      {"same object", {5, 5}, {40, 40}, true},
      {"released on another object", {5, 5}, {120, 10}, false},
      {"pressed on a child, released on its parent", {15, 15}, {5, 5}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    stage->pointerDown(c.down.x, c.down.y);
    stage->pointerUp(c.up.x, c.up.y);
    // The cases share one stage, so the pointer is still where the last case left it and over or
    // out lines may be logged as well. Searching for the click alone keeps those from mattering.
    bool clicked = std::any_of(log.begin(), log.end(), [](auto& l) { return l.find(".click") != std::string::npos; });
    EXPECT_EQ(clicked, c.clicked);
  }
}

TEST_F(PointerFixture, OverOutAndRollEventsComeInOrder) {
  // Puts the pointer on the bare stage first, so that the next move has a known object to leave.
  stage->pointerMove(200, 200);
  log.clear();
  stage->pointerMove(15, 15);  // stage -> inner
  // The old target is left first, then rollOver goes from the outer object to the inner one, and
  // mouseOver comes last. The stage gets no rollOut, because the pointer is still within its
  // subtree.
  EXPECT_EQ(log, (std::vector<std::string>{"stage.mouseOut", "a.rollOver", "inner.rollOver", "inner.mouseOver"}));
  log.clear();
  stage->pointerMove(5, 5);  // inner -> a: a is not rolled over again
  EXPECT_EQ(log, (std::vector<std::string>{"inner.mouseOut", "inner.rollOut", "a.mouseOver"}));
  log.clear();
  stage->pointerMove(120, 5);  // a -> b
  // a and b have only the stage in common, so each of them gets its roll event, leaving before
  // entering.
  EXPECT_EQ(log, (std::vector<std::string>{"a.mouseOut", "a.rollOut", "b.rollOver", "b.mouseOver"}));
  log.clear();
  stage->pointerMove(125, 5);
  // A move within the same target produces none of the logged events.
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerFixture, PressReleaseClickOrderAndWheel) {
  // Takes the over events out of the way, so that the press and release below log just their own
  // three lines.
  stage->pointerMove(15, 15);
  log.clear();
  stage->pointerDown(15, 15);
  stage->pointerUp(15, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"inner.mouseDown", "inner.mouseUp", "inner.click"}));
  int delta = 0;
  double localX = -1;
  a->addEventListener(MouseEvent::MOUSE_WHEEL, [&](Event& e) {
    delta = static_cast<MouseEvent&>(e).delta;
    localX = static_cast<MouseEvent&>(e).localX;
  });
  stage->wheel(15, 15, -3);  // bubbles up from inner
  EXPECT_EQ(delta, -3);
  // The listener sits on a, but the coordinate belongs to the target: 15 - 10 = 5. Relative to a
  // it would be 15.
  EXPECT_DOUBLE_EQ(localX, 5);  // relative to the target (inner at 10)
}

TEST_F(PointerFixture, ObjectRemovedBetweenPressAndReleaseGetsNoClick) {
  stage->pointerDown(15, 15);
  // The fixture still holds inner, so the object stays alive after leaving the tree.
  a->removeChild(inner);
  log.clear();
  stage->pointerUp(15, 15);
  // The release finds a under the point and first settles the change of target. inner still gets
  // its out events although it is off the stage, and a gets no rollOver because the pointer never
  // left it. The press was on inner, so a gets mouseUp without a click.
  EXPECT_EQ(log, (std::vector<std::string>{"inner.mouseOut", "inner.rollOut", "a.mouseOver", "a.mouseUp"}));
}
