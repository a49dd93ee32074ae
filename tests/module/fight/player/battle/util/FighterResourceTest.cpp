/*
 * Checks how FighterResource loads effect packages and sounds by URL and answers those who ask.
 * Packages are written to a temporary directory, requests are made with callbacks that record who
 * was answered and with what, and loop.advance delivers the answers. Requests made while a load is
 * pending share it, a failed effect URL is remembered for as long as the resource lives, and
 * destroying the resource silences its callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/fight/player/battle/util/FighterResource.h"
#include "runtime/assets/AssetTestSupport.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/Sound.h"
#include "support/DecodeGate.h"

using namespace tarvek;
namespace fs = std::filesystem;

namespace {

// An effect package of `frames` frames exporting the class `exported`, written at dir/rel.
void writeEffect(const fs::path& dir, const std::string& rel, const std::string& exported, int frames) {
  // The sheet is a single row of 8 by 8 cells, so 6 frames make it 48 pixels wide. The exported
  // name is separate from the path so that a package can be written that lacks the class its URL
  // implies.
  rt::PackageBuilder b;
  b.addFile("sheet.png", assettest::twoTonePng(8 * frames, 8, 0xffff0000, 0xff0000ff));
  rt::Value classes = rt::Value::object();
  classes.set(exported, rt::Value::object({{"kind", "animation"}, {"sheet", "sheet.png"}, {"columns", frames},
                                           {"rows", 1}, {"count", frames}, {"frameRate", 18}}));
  b.setManifest(rt::Value::object({{"classes", classes}}));
  fs::create_directories((dir / rel).parent_path());
  ASSERT_TRUE(b.write((dir / rel).string()));
}

struct Effects : ::testing::Test {
  Effects() { rt::setTraceSink([this](const std::string& l) { traces.push_back(l); }); }
  ~Effects() override {
    // The sink captures this fixture, so it has to be removed before the members it writes to are
    // destroyed.
    rt::setTraceSink(nullptr);
    // The error_code form keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Records what each request received, in the order the callbacks ran.
  FighterResource::EffectCallback keep(const std::string& who) {
    // who is copied into the callback because the callback runs later, from the loop, when the
    // argument is gone.
    return [this, who](FighterResource::EffectPtr e) {
      answers.push_back(who);
      got.push_back(e);
    };
  }

  rt::Loop loop;
  rt::ClassDomain domain;
  fs::path dir = assettest::tempDir("fighter-resource");
  // Declared after domain, which it is built with, so it is also destroyed before it.
  FighterResource resource{domain};
  std::vector<std::string> answers, traces;
  std::vector<FighterResource::EffectPtr> got;
};

}  // namespace

TEST(FighterResourceName, TheClassIsTheFileNameOfTheUrl) {
  struct Case {
    const char* url;
    const char* name;
  };
  // The name is what follows the last slash. An extension stays part of it, and a URL without a
  // slash is returned whole.
  for (const Case& c : {Case{"/opt/game/fight/daoGuang1", "daoGuang1"}, Case{"fight/daoGuang1.pkg", "daoGuang1.pkg"},
                        Case{"soul", "soul"}})
    EXPECT_EQ(FighterResource::className(c.url), c.name) << c.url;
}

TEST_F(Effects, RequestsDuringOneLoadShareItAndAreAnsweredInOrder) {
  writeEffect(dir, "fight/daoGuang1", "daoGuang1", 6);
  const std::string url = (dir / "fight/daoGuang1").string();
  resource.getEffectClass(url, keep("first"));
  // The file is gone once the first request's load has read it: a second load would fail.
  ASSERT_TRUE(testsupport::DecodeGate::eventually([] { return rt::DecodePool::shared().busy() == 0; }));
  // The first load has read its data but not yet delivered it, so the next two requests still join
  // it. Had either started its own load, it would get null here.
  fs::remove(dir / "fight/daoGuang1");
  resource.getEffectClass(url, keep("second"));
  resource.getEffectClass(url, keep("third"));
  // Nothing is answered inside the request, not even when the data is ready; the callbacks wait
  // for the loop.
  EXPECT_TRUE(answers.empty());
  loop.advance(1);
  ASSERT_EQ(answers, (std::vector<std::string>{"first", "second", "third"}));
  ASSERT_TRUE(got[0]);
  // Equal pointers show that all three received the result of one load and not equal copies.
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], got[0]);
  EXPECT_EQ(got[0]->v.name, "daoGuang1");
  EXPECT_DOUBLE_EQ(got[0]->frameRate, 18);
  auto clip = got[0]->v.newInstance();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->totalFrames(), 6);

  // A request after the load completed loads again (and finds the file gone).
  resource.getEffectClass(url, keep("later"));
  loop.advance(1);
  EXPECT_EQ(answers.back(), "later");
  // A success is not kept by the resource, so this request starts a new load, which fails on the
  // removed file.
  EXPECT_EQ(got.back(), nullptr);
}

TEST_F(Effects, AFailedUrlAnswersEveryWaiterWithNothingForTheRestOfTheBattle) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::string rel;
  };
  // The rows fail at different stages: finding the file, opening it as a package and finding the
  // expected class in it. Each must give the waiters the same null answer and leave a trace.
  const Case cases[] = {
      {"missing file", [](const fs::path&) {}, "fight/none"},
      {"corrupt package", [](const fs::path& d) {
         fs::create_directories(d / "fight");
         assettest::writeFile(d / "fight/broken", std::string("not a zip"));
       }, "fight/broken"},
      {"package without its class", [](const fs::path& d) { writeEffect(d, "fight/other", "somethingElse", 2); },
       "fight/other"},
      {"asset found nowhere", [](const fs::path&) {}, ""},
  };
  for (const Case& c : cases) {
    answers.clear();
    got.clear();
    traces.clear();
    c.prepare(dir);
    const std::string url = c.rel.empty() ? "" : (dir / c.rel).string();
    resource.getEffectClass(url, keep("a"));
    resource.getEffectClass(url, keep("b"));
    loop.advance(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"a", "b"})) << c.name;
    EXPECT_EQ(got, (std::vector<FighterResource::EffectPtr>{nullptr, nullptr})) << c.name;
    EXPECT_FALSE(traces.empty()) << c.name;

    // Remembered: even once a good package is there, this battle plays it as no effect, and never inside the call.
    if (!c.rel.empty()) writeEffect(dir, c.rel, FighterResource::className(url), 2);
    resource.getEffectClass(url, keep("again"));
    // Still the two earlier answers: a remembered failure is also delivered by the loop and never
    // from within the call.
    EXPECT_EQ(answers.size(), 2u) << c.name;
    loop.advance(1);
    EXPECT_EQ(answers.back(), "again") << c.name;
    EXPECT_EQ(got.back(), nullptr) << c.name;
  }
  // The next battle has its own resource, and tries again.
  FighterResource next(domain);
  // The loop above has written a good package at this path, so only the remembered failure kept
  // the first resource from loading it. A new resource starts without that memory.
  next.getEffectClass((dir / "fight/none").string(), keep("next battle"));
  loop.advance(1);
  ASSERT_EQ(answers.back(), "next battle");
  EXPECT_NE(got.back(), nullptr);
}

TEST_F(Effects, AResourceGoneBeforeItsLoadEndsCallsNobody) {
  writeEffect(dir, "fight/soul", "soul", 2);
  {
    // The inner scope destroys the resource while an effect load and a sound load are both
    // outstanding. The loop is advanced only afterwards, when their answers would have come due.
    FighterResource shortLived(domain);
    shortLived.getEffectClass((dir / "fight/soul").string(), keep("gone"));
    shortLived.getSoundClass((dir / "none.mp3").string(), [this](FighterResource::SoundPtr) { answers.push_back("x"); });
  }
  loop.advance(2);
  EXPECT_TRUE(answers.empty());
}

TEST_F(Effects, SoundRequestsShareOneLoadAndAFailureAnswersNothing) {
  std::vector<std::pair<std::string, FighterResource::SoundPtr>> sounds;
  auto keepSound = [&](const std::string& who) {
    return [&sounds, who](FighterResource::SoundPtr s) { sounds.emplace_back(who, s); };
  };
  const std::string missing = (dir / "fight/beautyEffectSound.mp3").string();
  resource.getSoundClass(missing, keepSound("a"));
  resource.getSoundClass(missing, keepSound("b"));
  resource.getSoundClass(missing, keepSound("c"));
  loop.advance(1);
  ASSERT_EQ(sounds.size(), 3u);
  // Joining the names in order of arrival checks the number and the order of the answers in one
  // comparison.
  EXPECT_EQ(sounds[0].first + sounds[1].first + sounds[2].first, "abc");
  for (auto& [who, s] : sounds) EXPECT_EQ(s, nullptr) << who;
  // A request made after the failure is answered with null too, so a caller waiting for a sound is
  // never left without its callback.
  resource.getSoundClass(missing, keepSound("d"));
  loop.advance(1);
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_EQ(sounds[3].second, nullptr);
}
