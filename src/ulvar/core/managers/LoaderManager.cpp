/*
 * Answers cached requests at once and runs the others one at a time. A request goes from load to
 * the queue, next hands it to the ResLoader, loadDone receives the content, and finish either
 * queues it again or calls its handlers. loading_ is the gate: while it is set, new requests only
 * join the queue. Null content means failure throughout.
 */
#include "ulvar/core/managers/LoaderManager.h"


#include "runtime/core/Guard.h"
#include "runtime/display/Event.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/LogManager.h"

namespace ulvar {

namespace {
// A handler that throws stops only itself: the queue goes on.
void call(const Handler& h, std::initializer_list<rt::Value> values) {
  if (!h) return;
  rt::guarded("a load handler", [&] { h.executeWith(values); });
}
}  // namespace

LoaderManager::LoaderManager() = default;
LoaderManager::~LoaderManager() = default;

void LoaderManager::load(const std::string& url, unsigned type, const Handler& complete, const Handler& progress,
                         const Handler& error, bool isCacheContent) {
  ResInfo info{url, type, complete, progress, error, isCacheContent};
  // A cached result skips the queue: complete runs before load returns, ahead of requests that are
  // still waiting.
  rt::Value cached = ResLoader::getResLoaded(url, type);
  if (!cached.isNullish()) {
    finish(info, cached);
    return;
  }
  queue_.push_back(std::move(info));
  next();
}

void LoaderManager::loadPackage(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::PACKAGE, c, p, e, k);
}
void LoaderManager::loadBMD(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::BMD, c, p, e, k);
}
void LoaderManager::loadAMF(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::AMF, c, p, e, k);
}
void LoaderManager::loadTXT(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::TXT, c, p, e, k);
}
void LoaderManager::loadDB(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::DB, c, p, e, k);
}
void LoaderManager::loadBYTE(const std::string& url, const Handler& c, const Handler& p, const Handler& e, bool k) {
  load(url, ResLoader::BYTE, c, p, e, k);
}

void LoaderManager::next() {
  if (loading_) return;
  // Set before the loop, so a handler that calls load from inside finish only adds to the queue,
  // which this loop then picks up.
  loading_ = true;
  while (!queue_.empty()) {
    ResInfo info = std::move(queue_.front());
    queue_.pop_front();
    // Looked up again because an earlier request for the same url may have filled the cache while
    // this one waited.
    rt::Value cached = ResLoader::getResLoaded(info.url, info.type);
    if (!cached.isNullish()) {
      finish(info, cached);
      continue;
    }
    rt::LifetimeRef alive = alive_;
    // The request is captured by value, as the local info is gone by the time a transfer ends.
    Handler done([this, alive, info](const Args& a) {
      if (!alive.expired()) loadDone(info, a.empty() ? rt::Value::null() : a[0]);
    });
    resLoader_.load(info.url, info.type, done, info.progress, info.isCacheContent);
    return;
  }
  // Cleared before the event, so a listener that loads something starts it at once.
  loading_ = false;
  rt::Event e(rt::Event::COMPLETE);
  dispatchEvent(e);
}

void LoaderManager::loadDone(const ResInfo& info, const rt::Value& content) {
  // The gate stays closed while the handlers run; their new requests are started by next below.
  finish(info, content);
  loading_ = false;
  next();
}

void LoaderManager::finish(const ResInfo& info, const rt::Value& content) {
  if (content.isNullish()) {
    int& n = failures_[info.url];
    // With retryNum_ at 1, the first failure raises the count from 0 to 1 and requeues at the
    // back; the second finds 1 < 1 false and is reported.
    if (n < retryNum_) {
      ++n;
      queue_.push_back(info);
      return;
    }
    App::log().warn("load error:", info.url);
    call(info.error, {info.url});
  }
  // Runs after error too, with null, which is how loadAssets can count failed items as ended.
  call(info.complete, {content.isNullish() ? rt::Value::null() : content});
}

void LoaderManager::loadAssets(const rt::Value& items, const Handler& complete, const Handler& progress,
                               const Handler& error, bool isCacheContent) {
  struct Batch {
    int count = 0, loaded = 0;
    double total = 0, loadedWeight = 0;
  };
  auto list = items.asArray();
  if (!list) return;
  auto batch = std::make_shared<Batch>();
  struct Item {
    std::string url;
    unsigned type;
    double size;
  };
  std::vector<Item> parsed;
  for (const rt::Value& v : list->dense) {
    if (v.isString()) parsed.push_back({v.str(), ResLoader::PACKAGE, 1});
    else parsed.push_back({v["url"].toString(), v["type"].toUint32(), v["size"].toNumber()});
  }
  batch->count = static_cast<int>(parsed.size());
  // Count and total must be final before the first load: a cached item completes inside load, and
  // a growing count would end the batch early.
  for (const Item& it : parsed) batch->total += it.size;
  for (const Item& it : parsed) {
    const double size = it.size;
    Handler done([batch, size, complete](const Args&) {
      batch->loaded += 1;
      batch->loadedWeight += size;
      if (batch->loaded == batch->count) call(complete, {});
    });
    Handler step;
    if (progress)
      step = Handler([batch, size, progress](const Args& a) {
        const double f = a.empty() ? 0 : a[0].toNumber();
        // With sizes 1 and 3, the first item done and the second half loaded, this gives (1 + 3 *
        // 0.5) / 4 = 0.625.
        call(progress, {batch->total > 0 ? (batch->loadedWeight + size * f) / batch->total : 0.0});
      });
    load(it.url, it.type, done, step, error, isCacheContent);
  }
}

void LoaderManager::tryToCloseLoad(const std::string& url) {
  if (resLoader_.url() != url) return;
  resLoader_.tryToCloseLoad();
  App::log().warn("Try to close load:", url);
  // The ResLoader drops a load without calling back, so loadDone will not come and the gate has to
  // be opened here.
  loading_ = false;
  next();
}

}  // namespace ulvar
