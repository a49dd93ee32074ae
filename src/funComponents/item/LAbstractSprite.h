#pragma once
// The item container of the pooled lists: shown at the exact position, read back as whole pixels.
#include "funComponents/touchMove/LBound.h"
#include "runtime/display/Sprite.h"

namespace ulvar {

class LAbstractSprite : public rt::Sprite {
public:
  double x() const override { return bound_.x(); }
  double y() const override { return bound_.y(); }
  void setX(double v) override {
    rt::Sprite::setX(v);
    bound_.setX(v);
  }
  void setY(double v) override {
    rt::Sprite::setY(v);
    bound_.setY(v);
  }
  const LBound& bound() const { return bound_; }

private:
  LBound bound_;
};

}  // namespace ulvar
