/*
 * Checks how windows are centred, stacked, moved between layers, removed and hit by presses. The
 * fixture puts a WindowContainer on the kit's stage, and each test adds plain filled windows
 * through the layer methods. Results are read back from the layers' child lists, from window
 * positions, or from the name of the object the stage finds under a point. The hit test therefore
 * depends on both the fill and the name that the helper gives each window.
 */
#include <gtest/gtest.h>

#include "container/WindowContainer.h"
#include "ulvar/KitFixture.h"

using tarvek::WindowContainer;

namespace {

class Windows : public kittest::KitFixture {
protected:
  Windows() { main->addChild(container); }

  /// A window of the kit with an opaque fill over its whole size.
  ulvar::ComponentPtr window(const std::string& name, double w, double h) {
    auto c = ulvar::make<ulvar::Component>();
    c->setName(name);
    c->setSize(w, h);
    // Gives the window a solid area to hit over its full size.
    c->graphics().beginFill(0x336699);
    c->graphics().drawRect(0, 0, w, h);
    c->graphics().endFill();
    return c;
  }
  std::string hitName(double x, double y) {
    rt::InteractiveObject* t = stage->hitTarget(x, y);
    // A point that hits nothing gives an empty name rather than a null access.
    return t ? t->name() : "";
  }

  std::shared_ptr<WindowContainer> container = std::make_shared<WindowContainer>();
};

}  // namespace

TEST_F(Windows, CentringKeepsWholePixelsByDroppingTheFraction) {
  struct Case {
    double w, h;
    double x, y;
  };
  // The stage is 640 by 960. A 300 by 201 window gets (640 - 300) / 2 = 170 and (960 - 201) / 2 =
  // 379.5, cut to 379. A 641 by 961 window gives -0.5 both ways, which must become 0; rounding
  // down would give -1. A window wider than the stage keeps its negative offset, -30 for 700.
  const std::vector<Case> cases = {
      {640, 960, 0, 0}, {300, 201, 170, 379}, {700, 960, -30, 0}, {641, 961, 0, 0}, {2, 3, 319, 478},
  };
  using Add = void (WindowContainer::*)(const WindowContainer::Window&);
  // Each layer's add method has to centre alike, so the same cases run through all four.
  for (Add add : {Add(&WindowContainer::addOnSystemLayer), Add(&WindowContainer::addOnPopLayer),
                  Add(&WindowContainer::addOnTopLayer), Add(&WindowContainer::addOnAlertLayer)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
      auto w = window("w", c.w, c.h);
      (container.get()->*add)(w);
      EXPECT_EQ(w->x(), c.x);
      EXPECT_EQ(w->y(), c.y);
    }
  }
}

TEST_F(Windows, LayersAreTheOnlyRecordAndAWindowHasOnePlace) {
  auto& layers = *container->getLayerContainer();
  ASSERT_EQ(container->numChildren(), 1);
  ASSERT_EQ(layers.numChildren(), 3);
  EXPECT_EQ(layers.getChildAt(0), container->getSystemLayer());
  EXPECT_EQ(layers.getChildAt(1), container->getPopWindowContainer());
  EXPECT_EQ(layers.getChildAt(2), container->getAlertWindowLayer());
  EXPECT_EQ(container->scrollRect()->width, 640);
  EXPECT_EQ(container->scrollRect()->height, 960);

  auto a = window("a", 100, 100), b = window("b", 200, 100);
  container->addOnSystemLayer(a);
  container->addOnSystemLayer(b);
  // Moved off centre on purpose, so that the second add has to restore (640 - 100) / 2 = 270.
  a->setX(5);
  container->addOnSystemLayer(a);  // again: one copy, now on top, centred again
  auto& system = *container->getSystemLayer();
  ASSERT_EQ(system.numChildren(), 2);
  EXPECT_EQ(system.getChildAt(1), a);
  EXPECT_EQ(a->x(), 270);

  container->addOnPopLayer(a);  // moves it
  EXPECT_EQ(system.numChildren(), 1);
  EXPECT_EQ(container->getPopWindowChildrenNum(), 1);
  // Removal is tied to the layer: a now sits on the pop layer and must stay there.
  container->removeOnSystemLayer(a);  // not on the system layer: nothing
  container->removeOnSystemLayer(nullptr);
  EXPECT_EQ(container->getPopWindowChildrenNum(), 1);
  container->removeOnSystemLayer(b);
  EXPECT_EQ(system.numChildren(), 0);
}

TEST_F(Windows, LowerLayersFlagAndRemoveAllChildren) {
  // Two removals followed by one recovery show the layer again, so the calls are a flag and not a
  // count.
  container->removeLowerLayers();
  container->removeLowerLayers();
  container->recoverLowerLayers();
  EXPECT_TRUE(container->getSystemLayer()->visible());

  auto a = window("a", 10, 10), b = window("b", 10, 10), c = window("c", 10, 10), d = window("d", 10, 10);
  container->addOnSystemLayer(a);
  container->addOnPopLayer(b);
  container->addOnAlertLayer(c);
  container->addChild(d);  // placed on the container itself
  // Hides the lower layers first, so the check below shows that removeAllChildren also brings them
  // back.
  container->removeLowerLayers();
  // Held here to prove that the same layer object survives, rather than a new one taking its
  // place.
  auto layers = container->getLayerContainer();
  container->removeAllChildren();
  EXPECT_TRUE(container->getSystemLayer()->visible());
  EXPECT_EQ(container->numChildren(), 1);
  EXPECT_EQ(container->getChildAt(0), layers);
  ASSERT_EQ(layers->numChildren(), 3);
  EXPECT_EQ(layers->getChildAt(2), container->getAlertWindowLayer());
  for (auto* layer : {container->getSystemLayer().get(), container->getPopWindowContainer().get(),
                      container->getAlertWindowLayer().get()})
    EXPECT_EQ(layer->numChildren(), 0);
  // The layer itself must not take presses, or it could block those that land beside an alert
  // window.
  EXPECT_FALSE(container->getAlertWindowLayer()->mouseEnabled());
  // The removed windows can be placed again.
  container->addOnPopLayer(b);
  EXPECT_EQ(container->getPopWindowChildrenNum(), 1);
}

TEST_F(Windows, PressesReachAlertWindowsAndPassBesideThemToLowerLayers) {
  container->addOnSystemLayer(window("page", 640, 960));
  container->addOnPopLayer(window("popup", 400, 400));      // 120..520 × 280..680
  container->addOnAlertLayer(window("alert", 200, 100));    // 220..420 × 430..530
  struct Case {
    double x, y;
    const char* target;
  };
  // The point (500, 470) is level with the alert but right of its edge at 420, so the popup, which
  // reaches 520, gets the press.
  for (const auto& c : std::vector<Case>{{320, 480, "alert"}, {150, 300, "popup"}, {20, 20, "page"}, {500, 470, "popup"}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(hitName(c.x, c.y), c.target);
  }
  // The busy overlay switches the whole container off.
  container->setMouseEnabled(false);
  container->setMouseChildren(false);
  EXPECT_NE(hitName(320, 480), "alert");
}
