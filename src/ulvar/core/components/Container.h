#pragma once
// A box anchored to its parent's edges or centre, re-anchored whenever the parent resizes.
#include <optional>

#include "ulvar/core/components/Box.h"

namespace ulvar {

class Container : public Box {
public:
  Container();
  ~Container() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  std::optional<double> top() const { return top_; }
  std::optional<double> bottom() const { return bottom_; }
  std::optional<double> left() const { return left_; }
  std::optional<double> right() const { return right_; }
  std::optional<double> centerX() const { return centerX_; }
  std::optional<double> centerY() const { return centerY_; }
  void setTop(double v);
  void setBottom(double v);
  void setLeft(double v);
  void setRight(double v);
  void setCenterX(double v);
  void setCenterY(double v);

protected:
  void commitMeasure() override;
  /// The anchoring step; only while the container has a parent.
  virtual void resetPosition();

private:
  void queueReset();
  void onAdded(rt::Event& e);
  void onRemoved(rt::Event& e);
  void onParentResize();
  void stopListening();

  std::optional<double> top_, bottom_, left_, right_, centerX_, centerY_;
  rt::EventDispatcher* watched_ = nullptr;
  std::weak_ptr<rt::DisplayObject> watchedLife_;
};

}  // namespace ulvar
