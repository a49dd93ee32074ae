#pragma once
// The kit's registry of named assets over the program's class domain, with a bitmap cache and a frame-list cache.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/ClassDomain.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace ulvar {

class AssetManager {
public:
  using Frames = std::vector<rt::BitmapDataPtr>;
  using FramesPtr = std::shared_ptr<Frames>;

  /// The kit's one cache switch: when false nothing is kept by the registry, the loader or the clips.
  static inline bool isCache = true;

  explicit AssetManager(rt::ClassDomain& domain = rt::ClassDomain::program()) : domain_(domain) {}

  bool hasClass(const std::string& name) const;
  /// The class of that name; null, after a "Miss Asset:" error in the console, when there is none.
  const rt::ClassInfo* getClass(const std::string& name) const;
  /// A new instance of the named class; null (logged) when it is missing.
  rt::DisplayObjectPtr getAsset(const std::string& name) const;
  rt::BitmapDataPtr getBitmapData(const std::string& name, bool cache = true);
  /// The named bitmap cut into xNum × yNum frames, cached under "name,xNum,yNum".
  FramesPtr getClips(const std::string& name, int xNum, int yNum, bool cache = true);

  void cacheBitmapData(const std::string& name, const rt::BitmapDataPtr& bitmap);
  /// Forgets the cached bitmap, then frees its pixels: whoever still shows it shows nothing.
  void disposeBitmapData(const std::string& name);
  /// Forgets the cached bitmap only; whoever shows it keeps showing it.
  void forgetBitmapData(const std::string& name) { bitmaps_.erase(name); }
  void cacheClips(const std::string& key, const FramesPtr& frames);
  void destroyClips(const std::string& key);
  /// Empties both caches; nothing is disposed.
  void clearCache();

  bool hasCachedBitmap(const std::string& name) const { return bitmaps_.count(name) != 0; }
  bool hasCachedClips(const std::string& key) const { return clips_.count(key) != 0; }

private:
  rt::ClassDomain& domain_;
  std::map<std::string, rt::BitmapDataPtr> bitmaps_;
  std::map<std::string, FramesPtr> clips_;
};

}  // namespace ulvar
