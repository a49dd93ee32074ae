/*
 * Maintains an ordered child list and the children's parent pointers, sending added and removed
 * events around each change. The list holds shared pointers while parents are raw pointers, so
 * attach, detach and the destructor must keep both sides in step. Listeners run in the middle of
 * adding and removing and may alter the tree, so positions and parents are looked up again after
 * each dispatch. Reordering sends no events and only marks the picture dirty.
 */
#include "runtime/display/Container.h"

#include <stdexcept>

#include "runtime/display/Stage.h"

namespace rt {

namespace {

// Parent first, then children in list order. The parent test skips a child that an earlier
// listener moved elsewhere.
void sendToSubtree(DisplayObject& obj, const char* type) {
  Event e(type);
  obj.dispatchEvent(e);
  auto nodes = obj.childNodes();
  if (nodes.empty()) return;
  std::vector<DisplayObjectPtr> kids(nodes.begin(), nodes.end());  // listeners may change the list
  for (auto& k : kids)
    if (k->parent() == &obj) sendToSubtree(*k, type);
}

}  // namespace

Container::~Container() {
  // Children may outlive the container through other shared pointers and must not keep a dangling
  // parent.
  for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
  if (!child) throw std::invalid_argument("addChild: null child");
  // A child already here leaves its place first, so the last index is one lower: with three
  // children, re-adding one puts it at 2.
  return addChildAt(child, child->parent_ == this ? numChildren() - 1 : numChildren());
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) throw std::invalid_argument("addChildAt: null child");
  if (child.get() == this) throw std::invalid_argument("addChildAt: a container cannot hold itself");
  // Holding an ancestor would close a loop, and walks up the parents would not end.
  if (auto* cc = dynamic_cast<Container*>(child.get()); cc && cc->contains(this))
    throw std::invalid_argument("addChildAt: the child is an ancestor of the container");
  int limit = numChildren() - (child->parent_ == this ? 1 : 0);
  if (index < 0 || index > limit) throw std::out_of_range("addChildAt: index out of range");
  if (child->parent_) child->parent_->removeChild(child.get());
  // A removed listener may have re-parented it or changed this list.
  if (child->parent_) child->parent_->removeChild(child.get());
  // The range was checked before the removal events ran; the list may have become shorter since.
  index = std::min(index, numChildren());
  attach(child, static_cast<size_t>(index));
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // An ADDED listener may already have taken the child away again.
  if (child->parent_ == this && stage()) sendToSubtree(*child, Event::ADDED_TO_STAGE);
  return child;
}

DisplayObjectPtr Container::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
  DisplayObjectPtr child = children_[static_cast<size_t>(index)];
  Event removed(Event::REMOVED, true);
  // Sent while the child is still attached, so listeners can still see its parent and stage.
  child->dispatchEvent(removed);
  if (stage()) sendToSubtree(*child, Event::REMOVED_FROM_STAGE);
  int now = getChildIndex(child.get());  // listeners may have moved it
  if (now >= 0) detach(static_cast<size_t>(now));
  return child;
}

void Container::removeChildren(int begin, int end) {
  end = std::min(end, numChildren() - 1);
  // Goes backwards so that a removal does not shift the indexes still to come. The upper test
  // stops the loop if listeners have shortened the list below i.
  for (int i = end; i >= begin && i < numChildren(); --i) removeChildAt(i);
}

DisplayObjectPtr Container::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

DisplayObjectPtr Container::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void Container::setChildIndex(DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) throw std::invalid_argument("setChildIndex: not a child");
  if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
  if (from == index) return;
  auto keep = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  // The index counts after the erase, so it is the final position: moving A to 2 in A, B, C gives
  // B, C, A.
  children_.insert(children_.begin() + index, keep);
  keep->markParentsDirty();  // only where the moved child lies can the picture change
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b) {
  int i = getChildIndex(a), j = getChildIndex(b);
  if (i < 0 || j < 0) throw std::invalid_argument("swapChildren: not a child");
  std::swap(children_[static_cast<size_t>(i)], children_[static_cast<size_t>(j)]);
  a->markParentsDirty();
  b->markParentsDirty();
}

bool Container::contains(const DisplayObject* obj) const {
  // Starts at obj itself, so a container contains itself.
  for (const DisplayObject* n = obj; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Container::attach(DisplayObjectPtr child, size_t index) {
  child->parent_ = this;
  // The pointer is moved into the list here, so the lines below reach the child through its index.
  children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
  children_[index]->markDirty();
  children_[index]->noteChange(kPlaced);
}

DisplayObjectPtr Container::detach(size_t index) {
  DisplayObjectPtr child = children_[index];
  children_.erase(children_.begin() + static_cast<long>(index));
  child->parent_ = nullptr;
  // Its pixels go: the parent's next damage covers where it was drawn.
  lost_ = lost_.unite(child->drawn_);
  child->drawn_ = {};
  dirty_ = true;
  // Stops at the first ancestor already dirty, which relies on everything above a dirty object
  // being dirty too.
  for (DisplayObject* p = parent_; p && !p->dirty_; p = p->parent_) p->dirty_ = true;
  noteChange(kLost);
  return child;
}

}  // namespace rt
