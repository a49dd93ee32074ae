#include "funComponents/pool/CPool.h"

#include <algorithm>

namespace ulvar {

void CPool::grow() {
  std::vector<rt::DisplayObjectPtr> made;
  for (int i = 0; i < growth_; ++i) made.push_back(class_.create());
  // The first new instance ends on top, so a fresh pool hands out in creation order.
  free_.insert(free_.end(), made.rbegin(), made.rend());
  size_ += growth_;
}

rt::DisplayObjectPtr CPool::getItem() {
  if (!class_) return nullptr;
  if (free_.empty()) grow();
  rt::DisplayObjectPtr item = std::move(free_.back());
  free_.pop_back();
  if (handedOut_.size() >= sweepAt_) sweep();
  handedOut_[item.get()] = item;
  return item;
}

void CPool::recycleItem(const rt::DisplayObject* item) {
  auto it = handedOut_.find(item);
  if (it == handedOut_.end()) return;
  // An address noted for an instance that is gone may since be another object's.
  if (rt::DisplayObjectPtr alive = it->second.lock(); alive && alive.get() == item) free_.push_back(std::move(alive));
  handedOut_.erase(it);
}

void CPool::sweep() {
  std::erase_if(handedOut_, [](const auto& e) { return e.second.expired(); });
  sweepAt_ = std::max<size_t>(64, handedOut_.size() * 2);
}

void CPool::release() {
  free_.clear();
  handedOut_.clear();
  sweepAt_ = 64;
  size_ = 0;
}

void CPool::setGrowth(int n) {
  growth_ = std::max(n, 1);
  grow();
}

}  // namespace ulvar
