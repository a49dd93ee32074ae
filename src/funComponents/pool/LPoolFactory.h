#pragma once
// The registry of object pools, one per class for the whole application.
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "funComponents/pool/CPool.h"
#include "ulvar/core/components/IComponent.h"

namespace ulvar {

class LPoolFactory {
public:
  using ReleaseFn = std::function<void(const rt::DisplayObjectPtr&)>;

  static LPoolFactory& getInstance();

  /// A kit component class as layouts name it.
  static PoolClass poolClass(const ComponentClass& cls);
  /// A plain display class made with no arguments (text fields of the text log).
  template <class T>
  static PoolClass poolClass() {
    return {&typeid(T), [] { return rt::DisplayObjectPtr(std::make_shared<T>()); }};
  }

  rt::DisplayObjectPtr getItem(const PoolClass& cls, ReleaseFn release = {});
  template <class T>
  std::shared_ptr<T> getItem() {
    return std::dynamic_pointer_cast<T>(getItem(poolClass<T>()));
  }
  /// Back to its pool; an item that no pool handed out (or that recycleAll forgot) is ignored.
  void recycleItem(const rt::DisplayObject* item);
  void recycleAllItems(const PoolClass& cls);
  /// Forgets every pool and every handed-out item; what is on screen stays where it is.
  void recycleAll();
  void setPoolGrowth(const PoolClass& cls, int growth);
  void setPoolMaxSize(const PoolClass& cls, int size);
  int getPoolSize(const PoolClass& cls);
  /// Items handed out, not given back and still alive.
  size_t handedOut() const;
  /// Free instances the pools keep for the next taker.
  size_t pooled() const;

private:
  struct ItemVo {
    /// Not kept alive by the record: the taker owns it.
    std::weak_ptr<rt::DisplayObject> item;
    CPool* pool;
    ReleaseFn releaseHandler;
  };
  CPool& pool(const PoolClass& cls);

  std::map<const void*, std::unique_ptr<CPool>> pools_;
  std::unordered_map<const rt::DisplayObject*, ItemVo> records_;
  size_t sweepAt_ = 64;
};

}  // namespace ulvar
