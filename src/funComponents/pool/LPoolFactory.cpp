/*
 * Keeps a pool per class id and a record per item handed out, so an item can be returned by
 * address alone. getItem takes from the class's pool and notes that pool and the release handler;
 * recycleItem finds the record, returns the item and then runs the handler. Records hold items
 * weakly, so an item dropped by its taker leaves a dead entry until a sweep.
 */
#include "funComponents/pool/LPoolFactory.h"

#include <algorithm>
#include <vector>

#include "ulvar/core/components/Component.h"

namespace ulvar {

LPoolFactory& LPoolFactory::getInstance() {
  static LPoolFactory factory;
  return factory;
}

PoolClass LPoolFactory::poolClass(const ComponentClass& cls) {
  if (!cls) return {};
  auto make = cls.make;
  // The maker function's address is the identity, so classes with the same maker share a pool.
  return {reinterpret_cast<const void*>(make), [make] { return rt::DisplayObjectPtr(make()); }};
}

CPool& LPoolFactory::pool(const PoolClass& cls) {
  auto& p = pools_[cls.id];
  if (!p) p = std::make_unique<CPool>(cls);
  return *p;
}

rt::DisplayObjectPtr LPoolFactory::getItem(const PoolClass& cls, ReleaseFn release) {
  if (!cls) return nullptr;
  CPool& p = pool(cls);
  rt::DisplayObjectPtr item = p.getItem();
  if (!item) return item;
  if (records_.size() >= sweepAt_) {
    std::erase_if(records_, [](const auto& r) { return r.second.item.expired(); });
    // Doubling keeps sweeps rare: with 50 records left the next waits for 100, with 10 for 64.
    sweepAt_ = std::max<size_t>(64, records_.size() * 2);
  }
  records_[item.get()] = ItemVo{item, &p, std::move(release)};
  return item;
}

void LPoolFactory::recycleItem(const rt::DisplayObject* item) {
  auto it = records_.find(item);
  if (it == records_.end()) return;
  ItemVo rec = std::move(it->second);
  // Erased before the handler runs, so a handler that recycles the same item again finds no
  // record.
  records_.erase(it);
  rec.pool->recycleItem(item);
  if (rt::DisplayObjectPtr alive = rec.item.lock(); alive && alive.get() == item && rec.releaseHandler)
    rec.releaseHandler(alive);
}

size_t LPoolFactory::handedOut() const {
  return static_cast<size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r.second.item.expired(); }));
}

size_t LPoolFactory::pooled() const {
  size_t n = 0;
  for (const auto& [id, p] : pools_) n += static_cast<size_t>(p->getCount());
  return n;
}

void LPoolFactory::recycleAllItems(const PoolClass& cls) {
  if (!cls) return;
  CPool* p = &pool(cls);
  // Collected first because recycleItem erases from records_, which would break a loop over it.
  std::vector<const rt::DisplayObject*> mine;
  for (const auto& [item, rec] : records_)
    if (rec.pool == p) mine.push_back(item);
  for (const rt::DisplayObject* item : mine) recycleItem(item);
}

void LPoolFactory::recycleAll() {
  for (auto& [id, p] : pools_) p->release();
  pools_.clear();
  // Records point to the pools just destroyed, so both must go together.
  records_.clear();
  sweepAt_ = 64;
}

void LPoolFactory::setPoolGrowth(const PoolClass& cls, int growth) {
  // Also creates that many instances at once, and at least one.
  if (cls) pool(cls).setGrowth(growth);
}

void LPoolFactory::setPoolMaxSize(const PoolClass& cls, int size) {
  if (cls) pool(cls).setMaxSize(size);
}

int LPoolFactory::getPoolSize(const PoolClass& cls) { return cls ? pool(cls).getSize() : 0; }

}  // namespace ulvar
