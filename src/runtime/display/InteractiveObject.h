#pragma once
// A display object that can be the target of pointer and key events.
#include "runtime/display/DisplayObject.h"

namespace rt {

/// Pointer events target interactive objects only; plain shapes and bitmaps pass hits to their container.
class InteractiveObject : public DisplayObject {
public:
  /// When false the object is never a pointer target itself (its children still may be).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  /// Part of keyboard focus traversal.
  bool tabEnabled() const { return tabEnabled_; }
  void setTabEnabled(bool v) { tabEnabled_ = v; }
  /// Whether a pointer press on the object gives it the keyboard focus (input text fields do).
  virtual bool takesFocusOnPress() const { return false; }

  InteractiveObject* asInteractive() override { return this; }
  /// The target for a point in local space (already inside any scroll rectangle), or null.
  virtual InteractiveObject* targetAt(Point local) { return mouseEnabled_ && hitContent(local.x, local.y) ? this : nullptr; }

private:
  bool mouseEnabled_ = true;
  bool tabEnabled_ = false;
};

using InteractiveObjectPtr = std::shared_ptr<InteractiveObject>;

}  // namespace rt
