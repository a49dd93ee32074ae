/*
 * Cuts a bitmap sheet into frames and shows one of them. Changes to the url or the grid queue
 * changeClip, which takes the sheet from the assets or loads it; framesReady then cuts it and
 * setClips hands the frames to the bitmap. With caching on, cut lists go into one static map and
 * are reused for an equal key. Playing is driven by the base class, which calls setFrame on each
 * tick.
 */
#include "ulvar/core/components/Clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/LoaderManager.h"

namespace ulvar {

std::map<std::string, Clip::FramesPtr>& Clip::clipsDic() {
  // Built on first use, so it is ready even for a clip created during static initialisation.
  static std::map<std::string, FramesPtr> dic;
  return dic;
}

Clip::FramesPtr Clip::cachedClips(const std::string& key) {
  // A lookup with find leaves no null entry behind for a missing key.
  auto it = clipsDic().find(key);
  return it == clipsDic().end() ? nullptr : it->second;
}

void Clip::resetShared() { clipsDic().clear(); }

Clip::Clip(const std::string& url, int clipX, int clipY)
    : clipX_(clipX), clipY_(clipY), bitmap_(std::make_shared<AutoBitmap>()) {
  addChild(bitmap_);
  // This only queues the cut, so the frames are not there yet when the constructor returns.
  if (!url.empty()) setUrl(url);
}

Clip::~Clip() = default;

const PropTable& Clip::propertyTable() {
  static const PropTable table(&ClipPlayer::propertyTable(), {
      PropTable::prop("url", &Clip::setUrl),
      PropTable::prop("clipX", &Clip::setClipX),
      PropTable::prop("clipY", &Clip::setClipY),
      PropTable::prop("clipWidth", &Clip::setClipWidth),
      PropTable::prop("clipHeight", &Clip::setClipHeight),
      PropTable::prop("direction", &Clip::setDirection),
      PropTable::prop("sizeGrid", &Clip::setSizeGrid),
      PropTable::prop("smoothing", &Clip::setSmoothing),
  });
  return table;
}

void Clip::setFrame(int n) {
  bitmap_->setIndex(n);
  sendEvent(UIEvent::FRAME_CHANGED);
  // The comparison uses the index the bitmap reports, not n. The target is cleared before
  // reachTarget because the completion may call playFromTo and set a new one, which must survive.
  if (bitmap_->index() == target_) {
    target_ = -1;
    reachTarget();
  }
}

void Clip::playFromTo(int from, int to, const Handler& complete) {
  const int start = from == -1 ? 0 : from;
  // A 4 by 3 sheet gives 11 as its last frame. The product is taken in 64 bits and capped, as
  // 50000 by 50000 would overflow an int.
  target_ = to == -1 ? static_cast<int>(std::min<int64_t>(int64_t(clipX_) * clipY_ - 1, INT32_MAX)) : to;
  complete_ = complete;
  gotoAndPlay(start);
}

void Clip::setUrl(const std::string& v) {
  // An empty text is ignored, so it does not clear the picture.
  if (v.empty() || v == url_) return;
  url_ = v;
  callLater(Handler(this, &Clip::changeClip));
}

void Clip::setClipX(int v) {
  if (v == clipX_) return;
  clipX_ = v;
  callLater(Handler(this, &Clip::changeClip));
}

void Clip::setClipY(int v) {
  if (v == clipY_) return;
  clipY_ = v;
  callLater(Handler(this, &Clip::changeClip));
}

void Clip::setClipWidth(double v) {
  clipWidth_ = v;
  callLater(Handler(this, &Clip::changeClip));
}

void Clip::setClipHeight(double v) {
  clipHeight_ = v;
  callLater(Handler(this, &Clip::changeClip));
}

// Measuring calls this hook, so asking for an unset width or height runs a pending cut first. A
// sheet that still has to load brings its size later.
void Clip::commitMeasure() { exeCallLater(Handler(this, &Clip::changeClip)); }

void Clip::changeClip() {
  if (url_.empty()) return;
  if (App::asset().hasClass(url_)) {
    framesReady(url_, App::asset().getBitmapData(url_));
    return;
  }
  const std::string url = url_;
  // The load may finish after this clip is gone, so the callback checks the token before it
  // touches any member.
  rt::LifetimeRef alive = lifeToken();
  App::loader().loadBMD(url, Handler([this, alive, url](const Args& a) {
    if (!alive.expired()) framesReady(url, a.empty() ? nullptr : a[0].as<rt::BitmapData>());
  }));
}

void Clip::framesReady(const std::string& url, const rt::BitmapDataPtr& loaded) {
  // A late answer for an earlier url is dropped: if b is set while a still loads, a no longer
  // matches when it arrives.
  if (url != url_ || !loaded) return;
  rt::BitmapDataPtr bitmap = BitmapUtils::copyBitmapData(loaded, direction_);
  // A frame width overrides the column count: a sheet 250 wide with frames of 100 gives 2.5,
  // rounded up to 3 columns.
  if (clipWidth_ && *clipWidth_ > 0) clipX_ = rt::toInt32(std::ceil(bitmap->width() / *clipWidth_));
  if (clipHeight_ && *clipHeight_ > 0) clipY_ = rt::toInt32(std::ceil(bitmap->height() / *clipHeight_));
  if (!AssetManager::isCache) {
    setClips(std::make_shared<Frames>(BitmapUtils::createClips(bitmap, clipX_, clipY_)));
    return;
  }
  // The key is built after the counts are settled, so a grid given by frame size shares its entry
  // with the same grid given by counts.
  const std::string key = url_ + "," + direction_ + "," + std::to_string(clipX_) + "," + std::to_string(clipY_);
  FramesPtr& stored = clipsDic()[key];
  if (!stored) stored = std::make_shared<Frames>(BitmapUtils::createClips(bitmap, clipX_, clipY_));
  setClips(stored);
}

void Clip::setClips(const FramesPtr& frames) {
  // A null list leaves the frames and the size as they were.
  if (frames) {
    bitmap_->setClips(*frames);
    contentWidth_ = bitmap_->width();
    contentHeight_ = bitmap_->height();
    invalidateSize();
  }
  sendEvent(UIEvent::IMAGE_LOADED);
}

void Clip::setDirection(const std::string& v) {
  direction_ = v;
  // With no frames yet the direction waits for framesReady, which applies it to the whole sheet
  // before cutting.
  if (bitmap_->clips().empty()) return;
  // Mirrored copies of the frames as they are now; they are this clip's own, never shared.
  auto mirrored = std::make_shared<Frames>();
  for (const auto& f : bitmap_->clips()) mirrored->push_back(BitmapUtils::copyBitmapData(f, v));
  bitmap_->setClips(*mirrored);
}

void Clip::setSizeGrid(const std::string& v) { bitmap_->setSizeGrid(BitmapUtils::parseSizeGrid(v)); }

void Clip::setWidth(double w) {
  Component::setWidth(w);
  // The base keeps its own scaled width, and the bitmap expects scaled pixels too: 40 at a scale
  // of 1.5 becomes 60 in both.
  bitmap_->setWidth(w * MConfig::scaleX);
}

void Clip::setHeight(double h) {
  Component::setHeight(h);
  bitmap_->setHeight(h * MConfig::scaleY);
}

void Clip::dispose(bool clearFromLoader) {
  App::asset().destroyClips(url_);
  bitmap_->setBitmap(nullptr);
  if (clearFromLoader) ResLoader::forgetResLoaded(url_);
}

}  // namespace ulvar
