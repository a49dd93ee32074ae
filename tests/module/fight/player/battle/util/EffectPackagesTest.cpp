#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/FighterResource.h"
#include "module/util/UrlManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/sound/Sound.h"
#include "support/TestSupport.h"

using namespace tarvek;

namespace {

// The effects the battle asks for by path: the fixed table, the beauty skill's backdrop, and every effect the
// fixture world's skill and model rows name (sounds are audio files, not packages).
std::vector<std::string> effectPaths() {
  std::vector<std::string> out(std::begin(AnimationType::kAssets), std::end(AnimationType::kAssets));
  out.push_back("fight/beautySkill");
  rt::Value world = testsupport::loadJsonFixture("facade/world.json");
  rt::Value skills = world["1600"];
  for (size_t i = 0; i < skills.length(); ++i)
    for (const char* field : {"useSkillEffect", "prepareUseSkillEffect", "ownSkillEffect"})
      if (skills[i].has(field)) out.push_back(skills[i][field].str());
  rt::Value models = world["800"]["content"];
  for (size_t i = 0; i < models.length(); ++i)
    if (models[i].has("skillEffect")) out.push_back(models[i]["skillEffect"].str());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// The placeholder effects built with the program are what the battle asks for: one package per effect,
// found through its asset path, exporting its animation with the frame count and centre registration it was drawn with.
TEST(EffectPackages, EveryEffectLoadsWithItsFramesAndRegistration) {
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
  for (const std::string& path : effectPaths()) {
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

// Every effect sound the battle asks for (the fixed burst sound and the skill rows' hit sounds) has a placeholder
// file that loads as a sound of the length it was written with.
TEST(EffectPackages, EverySoundLoadsWithItsLength) {
  std::map<std::string, int> written;
  std::ifstream list(std::string(build::sourceDir) + "/assets/fightEffects/sounds.txt");
  ASSERT_TRUE(list);
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    written[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
  }
  std::vector<std::string> paths;
  for (const std::string asset : AnimationType::kAssets)
    if (asset.size() > 4 && asset.compare(asset.size() - 4, 4, ".mp3") == 0) paths.push_back(asset);
  ASSERT_EQ(paths, std::vector<std::string>{"fight/beautyEffectSound.mp3"});
  rt::Value skills = testsupport::loadJsonFixture("facade/world.json")["1600"];
  for (size_t i = 0; i < skills.length(); ++i)
    if (skills[i].has("useSkillSound")) paths.push_back(skills[i]["useSkillSound"].str());

  rt::Loop loop;
  rt::ClassDomain domain;
  UrlManager::init("/nonexistent/storage", std::string(build::binaryDir) + "/assets");
  FighterResource resource(domain);
  for (const std::string& path : paths) {
    const std::string name = FighterResource::className(path);
    ASSERT_TRUE(written.count(name)) << name << " has no placeholder";
    FighterResource::SoundPtr got;
    resource.getSoundClass(UrlManager::getUrl(path), [&](FighterResource::SoundPtr s) { got = s; });
    loop.advance(1);
    ASSERT_TRUE(got) << path;
    EXPECT_NEAR(got->length(), written[name], 1) << path;
  }
}
