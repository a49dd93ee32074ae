#pragma once
// The base of everything shown: transform, appearance, bounds, coordinate conversion and the drawing hooks.
#include <cairo.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/display/EventDispatcher.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

namespace rt {

class Container;
class InteractiveObject;
class Stage;
class DisplayObject;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

/// How an object's pixels combine with what lies below.
enum class BlendMode { Normal, Add, Screen };

/// A node of the display tree. Always owned by a shared_ptr: the parent holds its children,
/// a child knows its parent by plain pointer.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
  DisplayObject();
  ~DisplayObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  Container* parent() const { return parent_; }
  /// The stage when this object is on it (the stage is its own stage), else null.
  Stage* stage() const;
  /// The topmost ancestor (this object when it has no parent).
  DisplayObject* root() const;

  virtual double x() const { return x_; }
  virtual double y() const { return y_; }
  virtual void setX(double v);
  virtual void setY(double v);
  /// −1 mirrors.
  virtual double scaleX() const { return scaleX_; }
  virtual double scaleY() const { return scaleY_; }
  virtual void setScaleX(double v);
  virtual void setScaleY(double v);
  /// Degrees, clockwise on screen, kept in −180..180.
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  virtual bool visible() const { return visible_; }
  virtual void setVisible(bool v);
  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode m);
  /// Copies of the filters are kept: changing a filter afterwards needs setting the list again.
  const std::vector<FilterPtr>& filters() const { return filters_; }
  void setFilters(const std::vector<FilterPtr>& f);
  /// Shows only this rectangle of the local space, placed at the origin (it scrolls and clips drawing and touches).
  const std::optional<Rect>& scrollRect() const { return scrollRect_; }
  void setScrollRect(std::optional<Rect> r);

  /// Width and height of the bounds in the parent's space; setting them changes the scale.
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  /// Local space to the parent's space.
  Matrix matrix() const;
  /// Local space to the root's space (the stage's, when on it).
  Matrix concatenatedMatrix() const;
  /// Bounds of this object and its children in targetSpace's coordinates (null: the root's space).
  Rect getBounds(const DisplayObject* targetSpace) const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  /// The pointer position in local space.
  double mouseX() const;
  double mouseY() const;
  /// Whether the stage point hits this object's bounds, or its content geometry when shapeFlag is set.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

  DisplayObjectPtr self() { return shared_from_this(); }

  // Hooks for objects that draw their own content (bitmaps, shapes, text fields, components).
  /// Bounds of the object's own content in local space, children excluded; empty when it has none.
  virtual Rect contentBounds() const { return {}; }
  /// Draws the own content below the children; cr is in local space, alpha, blend and filters are applied around it.
  virtual void drawContent(cairo_t* cr) {}
  /// Whether the own content covers the local point (by geometry: transparent fills count).
  virtual bool hitContent(double x, double y) const { return false; }
  /// Draws the whole object with an alpha straight into cr when it needs no group (a lone bitmap);
  /// false when it cannot, and nothing was drawn.
  virtual bool paintAlone(cairo_t* cr, double alpha) { return false; }
  /// The own content changed: cached renderings of this object and its ancestors are dropped.
  void invalidateContent() { markDirty(); }
  /// Changes when shared content the own content shows (bitmap pixels, fonts) changed without this object
  /// being told; the stage compares it after any such change anywhere (see sharedContentChanged()).
  virtual uint64_t contentStamp() const { return 0; }
  /// Shared content (bitmap pixels, registered fonts) changed somewhere: the next stage draw asks every
  /// object for its contentStamp().
  static void sharedContentChanged();
  static uint64_t sharedChanges();

  // Tree walks of the render and hit passes go through these, never through type tests.
  /// The children, bottom first (none for objects that cannot hold any).
  virtual std::span<const DisplayObjectPtr> childNodes() const { return {}; }
  /// This object when it can be a pointer target, else null.
  virtual InteractiveObject* asInteractive() { return nullptr; }

protected:
  void propagationPath(std::vector<EventDispatcher*>& out) const override;
  std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }
  /// The pixels of this object changed (its cached rendering is stale).
  void markDirty();
  /// Only how this object lands in its parent changed (position, alpha): its own cache stays valid.
  void markParentsDirty();

private:
  friend class Container;
  friend class Stage;
  friend struct RenderPass;
  friend struct HitPass;
  friend struct DamagePass;
  struct RenderCache;

  // What changed since the stage last drew this object, for its damage pass.
  enum Change : uint8_t {
    kPlaced = 1,   // how the subtree lands (transform, alpha, visibility, blend, filters, clip, order, parent)
    kContent = 2,  // the own content
    kLost = 4,     // children were removed
    kBelow = 8,    // something in the subtree changed
  };
  /// Records a change for the damage pass; ancestors learn that something below them changed.
  void noteChange(uint8_t what);

  /// Bounds of the subtree in the space that m maps local coordinates to.
  Rect boundsThrough(const Matrix& m) const;

  std::string name_;
  Container* parent_ = nullptr;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  BlendMode blend_ = BlendMode::Normal;
  std::vector<FilterPtr> filters_;
  std::optional<Rect> scrollRect_;
  bool dirty_ = true;
  std::unique_ptr<RenderCache> cache_;
  // Kept by the stage's damage pass, in stage pixels: where the subtree and the own content were drawn last,
  // where removed children were, and the content stamp drawn.
  uint8_t changes_ = kPlaced;
  PixelBox drawn_, drawnOwn_, lost_;
  uint64_t drawnStamp_ = 0;
};

}  // namespace rt
