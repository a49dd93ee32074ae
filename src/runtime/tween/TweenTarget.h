#pragma once
// What a tween moves: named numeric properties of one object.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class TweenTarget {
public:
  virtual ~TweenTarget() = default;
  /// False once the object is gone; its tweens then end without callbacks.
  virtual bool alive() const { return true; }
  virtual double get(const std::string& property) const = 0;
  virtual void set(const std::string& property, double value) = 0;
  /// The object itself, for finding the tweens of an object.
  virtual const void* identity() const = 0;
};

using TweenTargetPtr = std::shared_ptr<TweenTarget>;

/// Members of a plain record (an object or array value); the record is shared, so readers see each step.
TweenTargetPtr tweenTarget(const Value& record);
/// x, y, scaleX, scaleY, rotation, alpha, width and height of a display object, held weakly.
TweenTargetPtr tweenTarget(const std::shared_ptr<DisplayObject>& object);
template <class T, class = std::enable_if_t<std::is_base_of_v<DisplayObject, T> && !std::is_same_v<T, DisplayObject>>>
TweenTargetPtr tweenTarget(const std::shared_ptr<T>& object) {
  return tweenTarget(std::static_pointer_cast<DisplayObject>(object));
}
/// One property, "value", read and written through functions (a setter may cut the value, as its owner wants).
TweenTargetPtr tweenTarget(std::function<double()> get, std::function<void(double)> set, const void* identity);

}  // namespace rt
