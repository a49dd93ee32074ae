#pragma once
// The page list of a view object (the list a detail window or pager pages through).
#include <algorithm>
#include <memory>
#include <vector>

namespace tarvek {

/// An object that is itself in its page list refers to the list weakly, so a list and its items never keep
/// each other alive: whoever shows the items keeps the list. An object outside the list keeps the list alive.
template <class T>
class PageListRef {
public:
  using List = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

  List get() const { return strong_ ? strong_ : weak_.lock(); }

  /// self: the object that holds this reference.
  template <class Self>
  void set(const List& list, const Self* self) {
    strong_.reset();
    weak_.reset();
    if (!list) return;
    bool member = std::any_of(list->begin(), list->end(), [self](const std::shared_ptr<T>& e) {
      return static_cast<const void*>(static_cast<const Self*>(e.get())) == static_cast<const void*>(self);
    });
    if (member) weak_ = list;
    else strong_ = list;
  }

private:
  List strong_;
  std::weak_ptr<std::vector<std::shared_ptr<T>>> weak_;
};

/// A new empty list that keeps `keep` alive for as long as the list lives: a builder returns it when its
/// items page through a list the caller never sees (the filled deck cells, the collected handbook cards).
template <class T>
typename PageListRef<T>::List makeListKeeping(typename PageListRef<T>::List keep) {
  struct Holder {
    std::vector<std::shared_ptr<T>> items;
    typename PageListRef<T>::List keep;
  };
  auto holder = std::make_shared<Holder>();
  holder->keep = std::move(keep);
  return typename PageListRef<T>::List(holder, &holder->items);
}

}  // namespace tarvek
