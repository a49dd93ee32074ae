/*
 * Resolves a pointer position to an interactive object by walking down the tree, mapping the point
 * through each object's inverse matrix. HitPass::find() checks visibility and scroll rectangle,
 * then calls targetAt(), which for a container returns to find() for interactive children and to
 * covers() for plain ones.
 */
#include "runtime/display/HitPass.h"

#include "runtime/display/Container.h"

namespace rt {

InteractiveObject* HitPass::find(DisplayObject& obj, Point parentPoint) {
  if (!obj.visible_) return nullptr;
  InteractiveObject* io = obj.asInteractive();
  if (!io) return nullptr;  // plain content is answered for by its container
  Point local = obj.matrix().inverted().transformPoint(parentPoint);
  if (obj.scrollRect_ && !obj.scrollRect_->contains(local.x, local.y)) return nullptr;
  return io->targetAt(local);
}

bool HitPass::covers(const DisplayObject& obj, Point parentPoint) {
  if (!obj.visible_) return false;
  Point local = obj.matrix().inverted().transformPoint(parentPoint);
  if (obj.scrollRect_ && !obj.scrollRect_->contains(local.x, local.y)) return false;
  if (obj.hitContent(local.x, local.y)) return true;
  for (auto& k : obj.childNodes())
    if (covers(*k, local)) return true;
  return false;
}

InteractiveObject* Container::targetAt(Point local) {
  // The whole subtree acts as one target here: a hit on a child reports this container.
  if (!mouseChildren()) {
    bool hit = hitContent(local.x, local.y);
    for (auto& k : children_)
      if (!hit && HitPass::covers(*k, local)) hit = true;
    return hit && mouseEnabled() ? this : nullptr;
  }
  auto kids = children_;  // hit tests of components may touch the list
  // The last child is asked first, so a plain child covering the point can claim it ahead of
  // earlier siblings.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& k = **it;
    if (k.asInteractive()) {
      if (auto* r = HitPass::find(k, local)) return r;
    } else if (mouseEnabled() && HitPass::covers(k, local)) {
      return this;
    }
  }
  return mouseEnabled() && hitContent(local.x, local.y) ? this : nullptr;
}

}  // namespace rt
