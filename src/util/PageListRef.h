#pragma once
// The page list of a view object (the list a detail window or pager pages through).
#include <algorithm>
#include <memory>
#include <vector>

namespace tarvek {

/// A page list's items are owned once, by its pages block. The list handed out, and every element taken from
/// it (copied into a filtered list, kept alone by a screen), is a handle that owns the block; an item refers to
/// its pages weakly. So an item pages for as long as anyone holds it, and no item or list owns itself.
/// An object outside the list (a deck cell left empty, a refreshed copy) keeps the list alive.
template <class T>
class PageListRef {
public:
  using Item = std::shared_ptr<T>;
  using Array = std::vector<Item>;
  using List = std::shared_ptr<Array>;

  /// A new page list of these items; point them at it with set.
  static List make(const Array& items) {
    auto pages = std::make_shared<Pages>();
    pages->items = items;
    return handOut(pages);
  }

  /// Replaces every entry of items that is on the page list by the list's own element, so that holding the
  /// entry keeps the pages.
  static void useElementsOf(const List& list, Array& items) {
    if (!list) return;
    for (auto& item : items)
      for (const auto& e : *list)
        if (item && e.get() == item.get()) item = e;
  }

  List get() const {
    if (strong_) return strong_;
    if (auto pages = pages_.lock()) return handOut(pages);
    return weak_.lock();
  }

  /// self: the object that holds this reference.
  template <class Self>
  void set(const List& list, const Self* self) {
    strong_.reset();
    pages_.reset();
    weak_.reset();
    if (!list) return;
    bool member = std::any_of(list->begin(), list->end(), [self](const Item& e) {
      return static_cast<const void*>(static_cast<const Self*>(e.get())) == static_cast<const void*>(self);
    });
    if (!member) strong_ = list;
    else if (auto* handle = std::get_deleter<Handle>(list)) pages_ = handle->pages;
    else weak_ = list;  // a plain list holding the item: whoever shows the items keeps it
  }

private:
  struct Pages {
    Array items;
    std::weak_ptr<Array> list;  // the list handed out, while anyone holds it
  };
  struct Handle {
    // Let go with the list, not with the control block (which the pages' weak reference keeps).
    mutable std::shared_ptr<Pages> pages;
    void operator()(Array* list) const {
      delete list;
      pages.reset();
    }
  };

  /// The handed-out list, made again (same items, same order) once every holder of the last one let it go.
  static List handOut(const std::shared_ptr<Pages>& pages) {
    if (auto list = pages->list.lock()) return list;
    auto* elements = new Array;
    for (const auto& item : pages->items) elements->push_back(item ? Item(pages, item.get()) : Item());
    List list(elements, Handle{pages});
    pages->list = list;
    return list;
  }

  List strong_;
  std::weak_ptr<Pages> pages_;
  std::weak_ptr<Array> weak_;
};

}  // namespace tarvek
