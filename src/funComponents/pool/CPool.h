#pragma once
// The object pool of one class: instances are created on demand and handed out last given back, first out.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace ulvar {

/// A class as the pools know it: an identity and a maker of instances without arguments.
struct PoolClass {
  const void* id = nullptr;
  std::function<rt::DisplayObjectPtr()> create;
  explicit operator bool() const { return id != nullptr && create; }
};

/// Unlike a pool that keeps every instance it made, a handed-out instance belongs to its taker: one whose
/// list went without giving it back goes with it instead of staying in the pool for good.
class CPool {
public:
  explicit CPool(PoolClass cls) : class_(std::move(cls)) {}

  /// Null for a pool without a class.
  rt::DisplayObjectPtr getItem();
  void recycleItem(const rt::DisplayObject* item);
  /// Forgets every instance (nothing is destroyed that others still hold).
  void release();
  void setGrowth(int n);
  void setMaxSize(int n) { maxSize_ = n; }
  int getMaxSize() const { return maxSize_; }
  /// Instances created.
  int getSize() const { return size_; }
  int getCount() const { return static_cast<int>(free_.size()); }
  /// Creates growth instances at once.
  void grow();

private:
  PoolClass class_;
  /// Forgets the handed-out instances that are gone.
  void sweep();

  std::vector<rt::DisplayObjectPtr> free_;
  std::unordered_map<const rt::DisplayObject*, std::weak_ptr<rt::DisplayObject>> handedOut_;
  size_t sweepAt_ = 64;
  int growth_ = 1;
  int maxSize_ = 0;
  int size_ = 0;
};

}  // namespace ulvar
