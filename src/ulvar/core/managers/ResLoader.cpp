/*
 * Fetches one url at a time and turns its bytes into a value chosen by type. load answers from the
 * shared cache or starts a transfer and a repeating stall check; onBytes decodes, finish caches,
 * and end reports to the complete handler, with null for failure. Each load and each close raises
 * serial_, and callbacks carry the serial they began with, so late results of a dropped load are
 * ignored.
 */
#include "ulvar/core/managers/ResLoader.h"

#include "runtime/assets/ClassDomain.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/ByteArray.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/managers/TimerManager.h"
#include "ulvar/core/utils/BitmapUtils.h"

namespace ulvar {

// One table for all loaders, keyed by url and type together, so the same url can be held both as
// text and as bytes.
std::map<std::pair<std::string, unsigned>, rt::Value>& ResLoader::cache() {
  static std::map<std::pair<std::string, unsigned>, rt::Value> results;
  return results;
}

rt::Value ResLoader::getResLoaded(const std::string& url, unsigned type) {
  auto it = cache().find({url, type});
  // Null stands for "not cached"; finish stores no failed result, so a failed url can be loaded
  // again.
  return it == cache().end() ? rt::Value::null() : it->second;
}

void ResLoader::setResLoaded(const std::string& url, unsigned type, const rt::Value& content) {
  cache()[{url, type}] = content;
}

void ResLoader::clearResLoaded(const std::string& url, bool dispose) {
  auto& c = cache();
  // Keys sort by url, then type, so a url's entries lie side by side starting at type 0, and the
  // loop stops at the first other url.
  for (auto it = c.lower_bound({url, 0}); it != c.end() && it->first.first == url;) {
    if (dispose) {
      if (auto bmd = it->second.as<rt::BitmapData>()) bmd->dispose();
      else if (auto bmp = it->second.as<rt::Bitmap>(); bmp && bmp->bitmapData()) bmp->bitmapData()->dispose();
    }
    it = c.erase(it);
  }
}

// Unlike clearResLoaded, this drops the entries without disposing any picture.
void ResLoader::resetCache() { cache().clear(); }

ResLoader::ResLoader(std::unique_ptr<ResTransfer> transfer)
    : transfer_(transfer ? std::move(transfer) : std::make_unique<UrlTransfer>()) {}

ResLoader::~ResLoader() {
  if (transfer_) transfer_->close();
}

void ResLoader::setTransfer(std::unique_ptr<ResTransfer> transfer) {
  // The running load is dropped while its own transfer is still in place to be closed; its
  // complete handler is not called.
  tryToCloseLoad();
  transfer_ = transfer ? std::move(transfer) : std::make_unique<UrlTransfer>();
}

void ResLoader::load(const std::string& url, unsigned type, const Handler& complete, const Handler& progress,
                     bool isCache) {
  if (loading_) {
    App::log().warn("Loader is try to close.", url_);
    // A new load displaces the running one, whose complete handler never runs. Callers that need
    // every answer have to wait their turn, as LoaderManager does.
    tryToCloseLoad();
  }
  url_ = url;
  type_ = type;
  complete_ = complete;
  progress_ = progress;
  isCache_ = isCache;
  ++serial_;
  rt::Value cached = getResLoaded(url, type);
  if (!cached.isNullish()) {
    end(cached);
    return;
  }
  bytesLoaded_ = checkedBytes_ = 0;
  checkedAt_ = rt::Loop::current().now();
  // Started before the transfer: one that fails inside start reaches end, which clears this timer.
  // In the other order the timer would be left running.
  App::timer().doLoop(kStallPeriodMs, Handler(this, &ResLoader::checkStall), std::nullopt, true, alive_);
  transfer();
}

void ResLoader::transfer() {
  // Set before start, since the callbacks ignore anything that arrives while it is false.
  loading_ = true;
  if (type_ > BYTE) return;  // nothing starts; only the stall check ends the load
  const uint64_t serial = serial_;
  // The callbacks hold a bare this with no lifetime check, so a transfer must not call them once
  // the destructor has closed it.
  ResTransfer::Listener l;
  l.progress = [this, serial](double loaded, double total) { onProgress(serial, loaded, total); };
  l.complete = [this, serial](std::vector<uint8_t> bytes) { onBytes(serial, std::move(bytes)); };
  l.error = [this, serial](const std::string& e) { onFailed(serial, e); };
  transfer_->start(App::getResPath(url_), std::move(l));
}

void ResLoader::onProgress(uint64_t serial, double loaded, double total) {
  if (serial != serial_ || !loading_) return;
  bytesLoaded_ = loaded;
  // An unknown total is reported as 0; the byte count above still feeds the stall check.
  if (progress_) progress_.executeWith({total > 0 ? loaded / total : 0.0});
}

void ResLoader::onFailed(uint64_t serial, const std::string& error) {
  if (serial != serial_ || !loading_) return;
  App::log().error("Load Error:" + error);
  end(rt::Value::null());
}

// Packages and pictures finish in a later callback, which checks lifetime and serial again because
// another load may have begun; the other types finish before this returns. A decoding error is
// logged and becomes null.
void ResLoader::onBytes(uint64_t serial, std::vector<uint8_t> bytes) {
  if (serial != serial_ || !loading_) return;
  rt::LifetimeRef alive = alive_;
  switch (type_) {
    case PACKAGE:
      // The classes are defined in the program's domain; the package's content is the number 1.
      rt::ClassDomain::program().load(
          std::move(bytes),
          [this, alive, serial](bool ok, const std::string& error) {
            if (alive.expired() || serial != serial_ || !loading_) return;
            if (!ok) App::log().error("Load Error:" + error);
            finish(serial, ok ? rt::Value(1) : rt::Value::null());
          },
          url_);
      return;
    case BMD:
      decoder_.decode(std::move(bytes), [this, alive, serial](rt::BitmapDataPtr bmd) {
        if (alive.expired() || serial != serial_ || !loading_) return;
        if (!bmd) App::log().error("Load Error:the file holds no picture: " + url_);
        finish(serial, bmd ? rt::Value(BitmapUtils::resizeBitmapdata(bmd)) : rt::Value::null());
      });
      return;
    case AMF: {
      auto v = rt::amf3::readMarked(rt::ByteArray(std::move(bytes)));
      if (!v) App::log().error("Load Error:" + url_ + " holds no marked AMF value");
      finish(serial, v ? *v : rt::Value::null());
      return;
    }
    case TXT:
      finish(serial, rt::Value(std::string(bytes.begin(), bytes.end())));
      return;
    case DB: {
      std::string why;
      // kMaxInflated limits the output, so a small file cannot expand without bound.
      auto inflated = rt::zlib::inflate(bytes.data(), bytes.size(), kMaxInflated, &why);
      if (!inflated) {
        App::log().error("Load Error:" + url_ + " does not inflate: " + why);
        finish(serial, rt::Value::null());
        return;
      }
      auto r = rt::amf3::decode(inflated->data(), inflated->size());
      if (!r.ok()) App::log().error("Load Error:" + url_ + ": " + r.error);
      finish(serial, r.ok() ? r.value : rt::Value::null());
      return;
    }
    default:
      finish(serial, rt::Value(std::make_shared<rt::ByteArray>(std::move(bytes))));
  }
}

void ResLoader::finish(uint64_t serial, const rt::Value& content) {
  if (serial != serial_ || !loading_) return;
  // Needs a real result, this request's wish to cache and the global switch. Stored before end, so
  // the complete handler already finds it in the cache.
  if (!content.isNullish() && isCache_ && AssetManager::isCache) setResLoaded(url_, type_, content);
  end(content);
}

void ResLoader::end(const rt::Value& content) {
  App::timer().clearTimer(Handler(this, &ResLoader::checkStall));
  loading_ = false;
  progress_ = Handler();
  if (complete_) {
    // The handler is moved aside first because it may start the next load on this same loader;
    // clearing complete_ after the call would wipe the new load's handler.
    Handler h = complete_;
    complete_ = Handler();
    h.executeWith({content});
  }
}

void ResLoader::checkStall() {
  if (!loading_) return;
  const double now = rt::Loop::current().now();
  // For a period of 1000 ms, 400 would be skipped, 1000 judged and 2500 would restart the window.
  const double elapsed = now - checkedAt_;
  // Checks replayed in one late tick cover no time of their own: they judge nothing.
  if (elapsed < 0.5 * kStallPeriodMs) return;
  // A check that comes long after the last one means the program was held up (in the background); the bytes
  // it would judge were never given the time to arrive, so the window starts again.
  if (elapsed > 2.0 * kStallPeriodMs) {
    checkedAt_ = now;
    checkedBytes_ = bytesLoaded_;
    return;
  }
  if (bytesLoaded_ - checkedBytes_ < kStallMinBytes) {
    App::log().warn("load time out:" + url_);
    // Closing makes late bytes stale but leaves complete_ in place, so end can still report the
    // failure.
    tryToCloseLoad();
    end(rt::Value::null());
    return;
  }
  checkedAt_ = now;
  checkedBytes_ = bytesLoaded_;
}

void ResLoader::tryToCloseLoad() {
  // Raised first, so anything that cancelling or closing still triggers is already out of date. No
  // handler is called here.
  ++serial_;
  decoder_.cancel();
  if (transfer_) transfer_->close();
  App::timer().clearTimer(Handler(this, &ResLoader::checkStall));
  loading_ = false;
}

}  // namespace ulvar
