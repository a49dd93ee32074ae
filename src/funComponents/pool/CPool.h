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
  int getSize() const { return size_; }
  int getCount() const { return static_cast<int>(free_.size()); }
  /// Creates growth instances at once.
  void grow();

private:
  PoolClass class_;
  std::vector<rt::DisplayObjectPtr> instances_;
  std::vector<int> free_;
  std::unordered_map<const rt::DisplayObject*, int> handedOut_;
  int growth_ = 1;
  int maxSize_ = 0;
  int size_ = 0;
};

}  // namespace ulvar
