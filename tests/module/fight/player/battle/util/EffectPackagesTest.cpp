#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "BuildSettings.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/FighterResource.h"
#include "module/util/UrlManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"

using namespace tarvek;

// The placeholder effects built with the program are what the battle asks for: one package per fixed effect,
// found through its asset path, exporting its animation with the frame count and centre registration it was drawn with.
TEST(EffectPackages, EveryFixedEffectLoadsWithItsFramesAndRegistration) {
  struct Drawn {
    int width, height, frames;
  };
  std::map<std::string, Drawn> drawn;
  std::ifstream list(std::string(build::sourceDir) + "/assets/fightEffects/effects.txt");
  ASSERT_TRUE(list);
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    Drawn d{};
    auto eq = line.find('=');
    ASSERT_EQ(std::sscanf(line.c_str() + eq + 1, "%dx%dx%d", &d.width, &d.height, &d.frames), 3) << line;
    drawn[line.substr(0, eq)] = d;
  }

  rt::Loop loop;
  rt::ClassDomain domain;
  UrlManager::init("/nonexistent/storage", std::string(build::binaryDir) + "/assets");
  FighterResource resource(domain);
  int checked = 0;
  for (const char* asset : AnimationType::kAssets) {
    const std::string path = asset;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0) continue;
    const std::string name = FighterResource::className(path);
    ASSERT_TRUE(drawn.count(name)) << name << " has no placeholder";
    const std::string url = UrlManager::getUrl(path);
    ASSERT_FALSE(url.empty()) << path;
    FighterResource::EffectPtr got;
    resource.getEffectClass(url, [&](FighterResource::EffectPtr e) { got = e; });
    loop.advance(1);
    ASSERT_TRUE(got) << path;
    EXPECT_DOUBLE_EQ(got->frameRate, 18) << path;
    auto clip = got->v.newInstance();
    ASSERT_TRUE(clip) << path;
    const Drawn& d = drawn[name];
    EXPECT_EQ(clip->totalFrames(), d.frames) << path;
    rt::Rect r = clip->getBounds(clip.get());
    EXPECT_DOUBLE_EQ(r.x, -d.width / 2) << path;
    EXPECT_DOUBLE_EQ(r.y, -d.height / 2) << path;
    EXPECT_DOUBLE_EQ(r.width, d.width) << path;
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(drawn.size()));
}
