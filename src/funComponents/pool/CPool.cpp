#include "funComponents/pool/CPool.h"

#include <algorithm>

namespace ulvar {

void CPool::grow() {
  const int first = static_cast<int>(instances_.size());
  for (int i = 0; i < growth_; ++i) instances_.push_back(class_.create());
  // The first new instance ends on top, so a fresh pool hands out in creation order.
  for (int i = static_cast<int>(instances_.size()) - 1; i >= first; --i) free_.push_back(i);
  size_ = static_cast<int>(instances_.size());
}

rt::DisplayObjectPtr CPool::getItem() {
  if (!class_) return nullptr;
  if (free_.empty()) grow();
  const int pos = free_.back();
  free_.pop_back();
  const rt::DisplayObjectPtr& item = instances_[pos];
  handedOut_[item.get()] = pos;
  return item;
}

void CPool::recycleItem(const rt::DisplayObject* item) {
  auto it = handedOut_.find(item);
  if (it == handedOut_.end()) return;
  free_.push_back(it->second);
  handedOut_.erase(it);
}

void CPool::release() {
  instances_.clear();
  free_.clear();
  handedOut_.clear();
  size_ = 0;
}

void CPool::setGrowth(int n) {
  growth_ = std::max(n, 1);
  grow();
}

}  // namespace ulvar
