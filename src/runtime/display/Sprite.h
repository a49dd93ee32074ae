#pragma once
// A container with its own vector graphics below its children.
#include "runtime/display/Container.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public Container {
public:
  Sprite() : graphics_(this) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  /// Shows the hand cursor over the sprite on the desktop.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }

  Rect contentBounds() const override { return graphics_.bounds(); }
  void drawContent(cairo_t* cr) override { graphics_.draw(cr); }
  bool hitContent(double x, double y) const override { return graphics_.hit(x, y); }
  uint64_t contentStamp() const override { return graphics_.bitmapStamp(); }

private:
  Graphics graphics_;
  bool buttonMode_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace rt
