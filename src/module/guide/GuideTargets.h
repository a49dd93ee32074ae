#pragma once
// What a tutorial step points at, found on the screens as they are: the control named by the step's
// "target", the screen it belongs to, and whether a tap at a point reaches it through the real display tree.
#include <string>

#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace tarvek {

class ControllerContainer;

class GuideTargets {
public:
  /// Where a step stands with its target.
  enum class Reach {
    Yes,     // the target is shown and a tap at the point reaches it
    NotYet,  // its screen is up (or the screen is busy or covered) but the target cannot be tapped yet
    Gone,    // its screen is not on the stage
  };
  struct Found {
    rt::DisplayObject* screen = nullptr;   // the page or battle screen the target belongs to
    rt::DisplayObject* control = nullptr;  // the control itself, once drawn
    /// The hole is laid over the control's own bounds (rows and buttons), not the step's fixed spot.
    bool fitHole = false;
    /// The battle screen takes hand-card taps by position: a tap anywhere on it counts.
    bool byPosition = false;
  };

  /// `popUps`: the layer pop-ups and the battle screen sit on.
  explicit GuideTargets(ControllerContainer* controllers, std::shared_ptr<const rt::Container> popUps = nullptr)
      : controllers_(controllers), popUps_(std::move(popUps)) {}

  /// The names the scripts may give as "target".
  static bool known(const std::string& name);
  Found find(const std::string& name) const;
  /// A story, a text alert or a feature announcement is up over the screens.
  bool covered() const;
  /// Loading, or covered: nothing can be told about the screen underneath yet.
  bool busy() const;
  /// A pop-up (a card's details, a result window) lies over the target's screen.
  bool underPopUp(const Found& found) const;
  /// With `ignore` (the engine's own overlays) out of the way while the hit test runs.
  Reach reach(const Found& found, rt::Point at, rt::DisplayObject* const* ignore, size_t ignoreCount) const;

private:
  ControllerContainer* controllers_;
  std::shared_ptr<const rt::Container> popUps_;
};

}  // namespace tarvek
