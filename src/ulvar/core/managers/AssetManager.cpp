/*
 * Resolves asset names through the class domain and keeps bitmaps and frame lists in two maps. A
 * lookup tries its map first and the domain second, and a missing class is logged and gives null.
 * The maps hold shared pointers, so dropping an entry leaves other holders untouched, while
 * disposing affects them all.
 */
#include "ulvar/core/managers/AssetManager.h"

#include "ulvar/App.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/utils/BitmapUtils.h"

namespace ulvar {

bool AssetManager::hasClass(const std::string& name) const { return domain_.hasDefinition(name); }

const rt::ClassInfo* AssetManager::getClass(const std::string& name) const {
  const rt::ClassInfo* info = domain_.getDefinition(name);
  if (!info) App::log().error("Miss Asset:" + name);
  return info;
}

rt::DisplayObjectPtr AssetManager::getAsset(const std::string& name) const {
  if (!getClass(name)) return nullptr;
  return domain_.newInstance(name);
}

rt::BitmapDataPtr AssetManager::getBitmapData(const std::string& name, bool cache) {
  // A cached bitmap is returned even when cache is false or isCache is off; those two only control
  // storing.
  if (auto it = bitmaps_.find(name); it != bitmaps_.end()) return it->second;
  if (!getClass(name)) return nullptr;
  // Resized before it is stored, so later hits need no second pass.
  auto bitmap = BitmapUtils::resizeBitmapdata(domain_.newBitmapData(name));
  if (bitmap && cache && isCache) bitmaps_[name] = bitmap;
  return bitmap;
}

AssetManager::FramesPtr AssetManager::getClips(const std::string& name, int xNum, int yNum, bool cache) {
  const std::string key = name + "," + std::to_string(xNum) + "," + std::to_string(yNum);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  // Passing false keeps the uncut sheet out of bitmaps_, though one already there is still used.
  auto bitmap = getBitmapData(name, false);
  if (!bitmap) return nullptr;
  auto frames = std::make_shared<Frames>(BitmapUtils::createClips(bitmap, xNum, yNum));
  if (cache && isCache) clips_[key] = frames;
  return frames;
}

void AssetManager::cacheBitmapData(const std::string& name, const rt::BitmapDataPtr& bitmap) {
  if (bitmap) bitmaps_[name] = bitmap;
}

void AssetManager::disposeBitmapData(const std::string& name) {
  auto it = bitmaps_.find(name);
  if (it == bitmaps_.end()) return;
  // Moved out first, so the bitmap outlives its map entry and can still be disposed.
  rt::BitmapDataPtr bitmap = std::move(it->second);
  bitmaps_.erase(it);
  if (bitmap) bitmap->dispose();
}

void AssetManager::cacheClips(const std::string& key, const FramesPtr& frames) {
  if (frames) clips_[key] = frames;
}

void AssetManager::destroyClips(const std::string& key) {
  auto it = clips_.find(key);
  if (it == clips_.end()) return;
  FramesPtr frames = std::move(it->second);
  clips_.erase(it);
  if (!frames) return;
  for (auto& f : *frames)
    if (f) f->dispose();
  // The list itself is shared, so other holders see it become empty.
  frames->clear();
}

void AssetManager::clearCache() {
  bitmaps_.clear();
  clips_.clear();
}

}  // namespace ulvar
