// The registry of named assets: its two caches against dispose and clearCache, and "Miss Asset:" per lookup.
#include <gtest/gtest.h>

#include "../../PictureFixture.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"

namespace {

class AssetManagerTest : public kittest::KitFixture {
protected:
  AssetManagerTest() {
    kittest::PackageSpec spec;
    spec.bitmaps = {{"png.amtest.ok", kittest::solid(30, 90, 0xFF208040)}};
    spec.define("amtest.pkg");
  }
  ulvar::AssetManager& asset = ulvar::App::asset();
};

}  // namespace

TEST_F(AssetManagerTest, AMissingNameIsLoggedAtEveryCall) {
  struct Case {
    const char* what;
    std::function<bool()> isNull;
  };
  const Case cases[] = {
      {"getClass", [&] { return asset.getClass("png.amtest.none") == nullptr; }},
      {"getAsset", [&] { return asset.getAsset("png.amtest.none") == nullptr; }},
      {"getBitmapData", [&] { return asset.getBitmapData("png.amtest.none") == nullptr; }},
      {"getClips", [&] { return asset.getClips("png.amtest.none", 1, 3) == nullptr; }},
  };
  int expected = 0;
  for (const Case& c : cases) {
    for (int call = 0; call < 2; ++call) {
      EXPECT_TRUE(c.isNull()) << c.what;
      EXPECT_EQ(kittest::logged("Miss Asset:png.amtest.none"), ++expected) << c.what;
    }
  }
  EXPECT_FALSE(asset.hasClass("png.amtest.none"));
  EXPECT_EQ(kittest::logged("Miss Asset:png.amtest.none"), expected);
}

TEST_F(AssetManagerTest, BitmapsAreSharedUntilClearedOrDisposed) {
  // Uncached reads leave no entry; a cached one is shared.
  auto loose = asset.getBitmapData("png.amtest.ok", false);
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(asset.hasCachedBitmap("png.amtest.ok"));
  auto a = asset.getBitmapData("png.amtest.ok");
  EXPECT_NE(a, loose);
  EXPECT_EQ(asset.getBitmapData("png.amtest.ok"), a);
  EXPECT_EQ(asset.getBitmapData("png.amtest.ok", false), a);  // the cache is read whatever the flag says

  // clearCache forgets without disposing: the old bitmap stays whole for whoever shows it.
  asset.clearCache();
  auto b = asset.getBitmapData("png.amtest.ok");
  EXPECT_NE(b, a);
  EXPECT_FALSE(a->disposed());

  // disposeBitmapData forgets and frees; a name not cached is left alone.
  asset.disposeBitmapData("png.amtest.ok");
  EXPECT_TRUE(b->disposed());
  EXPECT_FALSE(asset.hasCachedBitmap("png.amtest.ok"));
  asset.disposeBitmapData("png.amtest.none");
  asset.cacheBitmapData("png.amtest.kept", a);
  asset.cacheBitmapData("png.amtest.kept", nullptr);
  EXPECT_EQ(asset.getBitmapData("png.amtest.kept"), a);
}

TEST_F(AssetManagerTest, FrameListsAreKeyedByNameAndCounts) {
  auto three = asset.getClips("png.amtest.ok", 1, 3);
  ASSERT_NE(three, nullptr);
  ASSERT_EQ(three->size(), 3u);
  EXPECT_EQ((*three)[0]->height(), 30);
  // Cutting never puts the sheet in the bitmap cache.
  EXPECT_FALSE(asset.hasCachedBitmap("png.amtest.ok"));
  EXPECT_TRUE(asset.hasCachedClips("png.amtest.ok,1,3"));
  EXPECT_EQ(asset.getClips("png.amtest.ok", 1, 3), three);
  auto other = asset.getClips("png.amtest.ok", 1, 2);
  EXPECT_NE(other, three);

  asset.destroyClips("png.amtest.ok,1,3");
  EXPECT_TRUE(three->empty());
  EXPECT_FALSE(asset.hasCachedClips("png.amtest.ok,1,3"));
  asset.destroyClips("png.amtest.ok,9,9");
  asset.cacheClips("png.amtest.ok,1,2", nullptr);
  EXPECT_EQ(asset.getClips("png.amtest.ok", 1, 2), other);
}

TEST_F(AssetManagerTest, WithTheCacheSwitchOffNothingIsKept) {
  ulvar::AssetManager::isCache = false;
  auto a = asset.getBitmapData("png.amtest.ok");
  EXPECT_NE(asset.getBitmapData("png.amtest.ok"), a);
  EXPECT_FALSE(asset.hasCachedBitmap("png.amtest.ok"));
  EXPECT_NE(asset.getClips("png.amtest.ok", 1, 3), asset.getClips("png.amtest.ok", 1, 3));
  EXPECT_FALSE(asset.hasCachedClips("png.amtest.ok,1,3"));
  ulvar::AssetManager::isCache = true;
}
