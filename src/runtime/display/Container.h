#pragma once
// A display object holding an ordered list of children, bottom first.
#include <climits>
#include <string_view>

#include "runtime/display/InteractiveObject.h"

namespace rt {

/// Holds children; adding a child that has a parent takes it from there first (also the same parent: it goes on top).
/// Index arguments out of range throw std::out_of_range; adding an ancestor throws std::invalid_argument.
class Container : public InteractiveObject {
public:
  ~Container() override;

  virtual DisplayObjectPtr addChild(DisplayObjectPtr child);
  virtual DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  /// Null (and nothing happens) when the object is not a child.
  virtual DisplayObjectPtr removeChild(DisplayObject* child);
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
  virtual DisplayObjectPtr removeChildAt(int index);
  void removeChildren(int begin = 0, int end = INT_MAX);
  /// Null when out of range.
  DisplayObjectPtr getChildAt(int index) const;
  /// The first child of that name, or null.
  DisplayObjectPtr getChildByName(std::string_view name) const;
  /// −1 when not a child.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  void swapChildren(DisplayObject* a, DisplayObject* b);
  /// The object itself or any descendant.
  bool contains(const DisplayObject* obj) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  std::span<const DisplayObjectPtr> childNodes() const override { return children_; }

  /// When false, a hit on any child makes this container the target.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }
  bool tabChildren() const { return tabChildren_; }
  void setTabChildren(bool v) { tabChildren_ = v; }

  /// The topmost child target under the point, else this container when its content or a plain child covers it.
  InteractiveObject* targetAt(Point local) override;

private:
  friend class DisplayObject;
  void attach(DisplayObjectPtr child, size_t index);
  DisplayObjectPtr detach(size_t index);

  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
  bool tabChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace rt
