/*
 * Gives a tween one way to read, write and identify what it moves, whether that is a record, a
 * display object or a pair of functions. Each tweenTarget overload wraps its argument in the
 * matching adapter. The identity is a plain address that is compared when the tweens of an object
 * are looked up.
 */
#include "runtime/tween/TweenTarget.h"

#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {

// Keeps the default alive, so a tween on a record never ends for a lost target.
class RecordTarget : public TweenTarget {
public:
  explicit RecordTarget(Value v) : record_(std::move(v)) {}
  double get(const std::string& p) const override { return record_.get(p).toNumber(); }
  void set(const std::string& p, double v) override { record_.set(p, Value(v)); }
  const void* identity() const override {
    if (auto o = record_.asObject()) return o.get();
    if (auto a = record_.asArray()) return a.get();
    return nullptr;
  }

private:
  Value record_;
};

// The weak pointer lets the object go while a tween still runs. identity_ is taken at
// construction, so it can be compared even afterwards.
class DisplayTarget : public TweenTarget {
public:
  explicit DisplayTarget(const std::shared_ptr<DisplayObject>& o) : object_(o), identity_(o.get()) {}
  bool alive() const override { return !object_.expired(); }
  double get(const std::string& p) const override {
    auto o = object_.lock();
    // A tween checks alive once per update, so the object may still vanish between two writes;
    // reads then give 0 and writes are dropped.
    if (!o) return 0;
    if (p == "x") return o->x();
    if (p == "y") return o->y();
    if (p == "scaleX") return o->scaleX();
    if (p == "scaleY") return o->scaleY();
    if (p == "rotation") return o->rotation();
    if (p == "alpha") return o->alpha();
    if (p == "width") return o->width();
    if (p == "height") return o->height();
    unknown(p);
    return 0;
  }
  void set(const std::string& p, double v) override {
    auto o = object_.lock();
    if (!o) return;
    if (p == "x") o->setX(v);
    else if (p == "y") o->setY(v);
    else if (p == "scaleX") o->setScaleX(v);
    else if (p == "scaleY") o->setScaleY(v);
    else if (p == "rotation") o->setRotation(v);
    else if (p == "alpha") o->setAlpha(v);
    else if (p == "width") o->setWidth(v);
    else if (p == "height") o->setHeight(v);
    else unknown(p);
  }
  const void* identity() const override { return identity_; }

private:
  static void unknown(const std::string& p) { trace("tween: a display object has no numeric property \"" + p + "\""); }
  std::weak_ptr<DisplayObject> object_;
  const void* identity_;
};

// Ignores the property name: several tracks on one such target would all go through the same
// setter.
class FunctionTarget : public TweenTarget {
public:
  FunctionTarget(std::function<double()> g, std::function<void(double)> s, const void* id)
      : get_(std::move(g)), set_(std::move(s)), id_(id) {}
  double get(const std::string&) const override { return get_ ? get_() : 0; }
  void set(const std::string&, double v) override {
    if (set_) set_(v);
  }
  const void* identity() const override { return id_; }

private:
  std::function<double()> get_;
  std::function<void(double)> set_;
  const void* id_;
};

}  // namespace

TweenTargetPtr tweenTarget(const Value& record) { return std::make_shared<RecordTarget>(record); }

// A null object gives a target that is never alive, so its tween is killed at the first update
// past the delay.
TweenTargetPtr tweenTarget(const std::shared_ptr<DisplayObject>& object) {
  return std::make_shared<DisplayTarget>(object);
}

TweenTargetPtr tweenTarget(std::function<double()> get, std::function<void(double)> set, const void* identity) {
  return std::make_shared<FunctionTarget>(std::move(get), std::move(set), identity);
}

}  // namespace rt
