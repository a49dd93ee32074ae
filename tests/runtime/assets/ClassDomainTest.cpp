#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include "AssetTestSupport.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DecodePool.h"
#include "runtime/display/TimelineClip.h"
#include "support/DecodeGate.h"

using namespace rt;
using namespace assettest;
using testsupport::DecodeGate;

namespace {

const char* kManifest = R"({"classes": {
  "png.public.ok": {"kind": "bitmap", "file": "ok.png"},
  "IMG_logo": {"kind": "bitmap", "file": "pics/logo.png"},
  "frame_star": {"kind": "animation", "sheet": "star.png", "columns": 2, "rows": 2, "count": 3,
                 "registration": [5, 5], "labels": {"shine": 2, "end": 3}, "frameRate": 24},
  "frame_walk": {"kind": "animation", "frames": [[{"file": "ok.png", "x": 1, "y": 2}],
                                                 {"class": "IMG_logo"}, []]},
  "skin_panel": {"kind": "display", "children": [{"class": "png.public.ok", "x": 4, "y": 6, "name": "bg"},
                                                 {"class": "frame_star", "name": "fx", "scaleX": -1}]},
  "snd_click": {"kind": "sound", "file": "click.mp3"},
  "EmbedFont": {"kind": "font", "face": "MyFont", "file": "font.ttf"},
  "embed": {"kind": "object", "fields": {"MyFont": "EmbedFont"}}
}})";

// Writes the sources into a folder and builds the package the way the packer does.
std::vector<uint8_t> buildPackage(const std::string& tag, const std::string& manifest = kManifest) {
  auto dir = tempDir(tag);
  std::filesystem::create_directories(dir / "pics");
  writeFile(dir / "ok.png", twoTonePng(20, 10, 0xFFFF0000, 0xFF0000FF));
  writeFile(dir / "pics/logo.png", twoTonePng(8, 4, 0xFF00FF00, 0x8000FF00));
  writeFile(dir / "star.png", twoTonePng(16, 16, 0xFFFFFF00, 0xFF00FFFF));
  writeFile(dir / "click.mp3", std::string("ID3-not-really-mp3"));
  writeFile(dir / "font.ttf", std::string("font-bytes"));
  writeFile(dir / "manifest.json", manifest);
  std::string error;
  EXPECT_TRUE(PackageBuilder::buildFromManifest((dir / "manifest.json").string(), (dir / "out.pkg").string(), &error))
      << error;
  auto bytes = readFile(dir / "out.pkg");
  std::filesystem::remove_all(dir);
  return bytes;
}

struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~TraceCapture() { setTraceSink({}); }
};

}  // namespace

TEST(ClassDomain, PackageBuiltByThePackerLoadsOnALaterTickAndDefinesItsClasses) {
  Loop loop;
  ClassDomain domain;
  auto bytes = buildPackage("load");
  bool done = false, ok = false;
  domain.load(
      bytes, [&](bool success, const std::string&) { done = true, ok = success; }, "test.pkg");
  EXPECT_FALSE(done);
  EXPECT_FALSE(domain.hasDefinition("png.public.ok"));
  loop.tick();
  ASSERT_TRUE(done);
  ASSERT_TRUE(ok);

  struct Case {
    const char* name;
    ClassKind kind;
  };
  for (auto c : std::vector<Case>{{"png.public.ok", ClassKind::Bitmap},
                                  {"IMG_logo", ClassKind::Bitmap},
                                  {"frame_star", ClassKind::Animation},
                                  {"frame_walk", ClassKind::Animation},
                                  {"skin_panel", ClassKind::Display},
                                  {"snd_click", ClassKind::Sound},
                                  {"EmbedFont", ClassKind::Font},
                                  {"embed", ClassKind::Object}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(domain.hasDefinition(c.name));
    ASSERT_NE(domain.getDefinition(c.name), nullptr);
    EXPECT_EQ(domain.getDefinition(c.name)->kind, c.kind);
  }
  EXPECT_FALSE(domain.hasDefinition("png.public.missing"));
  EXPECT_EQ(domain.getDefinition("png.public.missing"), nullptr);
  EXPECT_EQ(domain.newInstance("png.public.missing"), nullptr);
  EXPECT_EQ(domain.newBitmapData("frame_star"), nullptr);       // not a bitmap class
  EXPECT_EQ(domain.getDefinition("png.public.ok")->width, 20);  // the size stored by the packer
  EXPECT_EQ(domain.getDefinition("png.public.ok")->height, 10);
}

TEST(ClassDomain, InstancesOfEveryKind) {
  Loop loop;
  ClassDomain domain;
  ASSERT_TRUE(domain.loadNow(buildPackage("kinds"), "kinds.pkg"));

  auto a = domain.newBitmapData("png.public.ok");
  auto b = domain.newBitmapData("png.public.ok");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);  // a new canvas each time: disposing one leaves the class intact
  EXPECT_EQ(a->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(a->getPixel32(19, 9), 0xFF0000FFu);
  a->dispose();
  EXPECT_EQ(domain.newBitmapData("png.public.ok")->getPixel32(0, 0), 0xFFFF0000u);
  auto logo = domain.newBitmapData("IMG_logo");
  EXPECT_TRUE(logo->transparent());
  EXPECT_NEAR(int(logo->getPixel32(7, 0) >> 24), 0x80, 1);

  auto bmp = std::dynamic_pointer_cast<Bitmap>(domain.newInstance("png.public.ok"));
  ASSERT_TRUE(bmp);
  EXPECT_DOUBLE_EQ(bmp->width(), 20);

  auto star = std::dynamic_pointer_cast<TimelineClip>(domain.newInstance("frame_star"));
  ASSERT_TRUE(star);
  EXPECT_EQ(star->totalFrames(), 3);
  EXPECT_EQ(star->currentFrame(), 1);
  star->gotoAndStop("end");
  EXPECT_EQ(star->currentFrame(), 3);
  EXPECT_EQ(star->currentLabel(), "end");
  Rect r = star->getBounds(star.get());
  EXPECT_EQ(r, (Rect{-5, -5, 8, 8}));  // one cell of the 2 × 2 sheet, registration point at the origin
  EXPECT_EQ(domain.getDefinition("frame_star")->frameRate, 24);

  auto walk = std::dynamic_pointer_cast<TimelineClip>(domain.newInstance("frame_walk"));
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->totalFrames(), 3);
  EXPECT_EQ(walk->getBounds(walk.get()), (Rect{1, 2, 20, 10}));
  walk->gotoAndStop(3);
  EXPECT_EQ(walk->numChildren(), 0);

  auto panel = std::dynamic_pointer_cast<Sprite>(domain.newInstance("skin_panel"));
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->getChildByName("bg"));
  EXPECT_DOUBLE_EQ(panel->getChildByName("bg")->x(), 4);
  EXPECT_DOUBLE_EQ(panel->getChildByName("fx")->scaleX(), -1);
  EXPECT_TRUE(std::dynamic_pointer_cast<TimelineClip>(panel->getChildByName("fx")));

  auto sound = domain.bytesOf("snd_click");
  ASSERT_TRUE(sound);
  EXPECT_EQ(std::string(sound->begin(), sound->end()), "ID3-not-really-mp3");
  EXPECT_EQ(domain.getDefinition("EmbedFont")->face, "MyFont");
  EXPECT_EQ(std::string(domain.bytesOf("EmbedFont")->begin(), domain.bytesOf("EmbedFont")->end()), "font-bytes");
  Value root = domain.newObject("embed");
  EXPECT_EQ(root["MyFont"].toString(), "EmbedFont");
  EXPECT_TRUE(domain.newObject("png.public.ok").isUndefined());
  EXPECT_EQ(domain.bytesOf("png.public.ok"), nullptr);
}

// Canvases of one class share one decoded picture while any of them is alive, a write copies only the writer's
// pixels, and a picture that nothing shows any more is let go (and decoded again when asked for).
TEST(ClassDomain, PicturesAreSharedWhileShownAndLetGoOnceNothingShowsThem) {
  Loop loop;
  ClassDomain domain;
  ASSERT_TRUE(domain.loadNow(buildPackage("shared"), "shared.pkg"));
  auto partOf = [](const DisplayObjectPtr& clip) {
    auto bmp = std::dynamic_pointer_cast<Bitmap>(std::dynamic_pointer_cast<TimelineClip>(clip)->getChildAt(0));
    return bmp ? bmp->bitmapData() : nullptr;
  };

  auto a = domain.newBitmapData("IMG_logo");
  auto b = domain.newBitmapData("IMG_logo");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->surface(), b->surface());
  const uint32_t green = a->getPixel32(0, 0);
  b->setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(a->getPixel32(0, 0), green);
  EXPECT_EQ(domain.newBitmapData("IMG_logo")->getPixel32(0, 0), green);

  // The second frame of frame_walk shows the class's picture itself.
  auto walk = std::dynamic_pointer_cast<TimelineClip>(domain.newInstance("frame_walk"));
  walk->gotoAndStop(2);
  std::weak_ptr<BitmapData> picture = partOf(walk);
  ASSERT_FALSE(picture.expired());
  EXPECT_EQ(picture.lock()->surface(), a->surface());
  walk.reset();
  EXPECT_FALSE(picture.expired());  // the canvases keep it
  a.reset();
  b.reset();
  EXPECT_TRUE(picture.expired());
  EXPECT_EQ(domain.newBitmapData("IMG_logo")->getPixel32(0, 0), green);

  // A sheet's cells are shared by the clips that show them and cut again once they are gone.
  auto star = domain.newInstance("frame_star");
  auto again = domain.newInstance("frame_star");
  std::weak_ptr<BitmapData> cell = partOf(star);
  EXPECT_EQ(partOf(again), cell.lock());
  star.reset();
  again.reset();
  EXPECT_TRUE(cell.expired());
  star = domain.newInstance("frame_star");
  EXPECT_EQ(star->getBounds(star.get()), (Rect{-5, -5, 8, 8}));
  EXPECT_EQ(partOf(star)->getPixel32(0, 0), 0xFFFFFF00u);
}

TEST(ClassDomain, CorruptArchivesAndManifestsAreClearErrorsAndDefineNothing) {
  auto good = buildPackage("corrupt");
  auto zipOf = [](std::map<std::string, std::vector<uint8_t>> files) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(rt::zip::write(files, out, error)) << error;
    return out;
  };
  auto withManifest = [&](const std::string& manifest) {
    return zipOf({{"manifest.json", std::vector<uint8_t>(manifest.begin(), manifest.end())},
                  {"ok.png", twoTonePng(4, 4, 0xFFFFFFFF, 0xFFFFFFFF)}});
  };
  auto truncated = std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2));
  auto damaged = good;
  // The first entry's data follows its 30-byte local header, name and extra field; a flipped byte fails its CRC.
  size_t dataAt = 30 + (damaged[26] | damaged[27] << 8) + (damaged[28] | damaged[29] << 8);
  damaged[dataAt + 2] ^= 0x5A;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the error
  };
  const std::vector<Case> cases = {
      {"empty", {}, "empty archive"},
      {"not a zip", std::vector<uint8_t>(200, 0x42), "not a zip archive"},
      {"truncated", truncated, "not a zip archive"},
      {"damaged entry", damaged, "damaged entry"},
      {"no manifest", zipOf({{"ok.png", {1, 2, 3}}}), "no manifest.json"},
      {"manifest not JSON", withManifest("{\"classes\": {"), "not valid JSON"},
      {"no classes", withManifest("{\"things\": {}}"), "no \"classes\""},
      {"missing file", withManifest(R"({"classes": {"a": {"kind": "bitmap", "file": "ok.png"},
                                                    "b": {"kind": "bitmap", "file": "gone.png"}}})"),
       "missing file \"gone.png\""},
      {"unknown kind", withManifest(R"({"classes": {"a": {"kind": "script", "file": "ok.png"}}})"), "unknown kind"},
      {"label outside the frames",
       withManifest(R"({"classes": {"a": {"kind": "animation", "sheet": "ok.png", "columns": 2, "rows": 1,
                                          "labels": {"x": 3}}}})"),
       "label \"x\""},
      {"sheet without cells", withManifest(R"({"classes": {"a": {"kind": "animation", "sheet": "ok.png",
                                                                  "columns": 0, "rows": 1}}})"),
       "bad columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop;
    ClassDomain domain;
    TraceCapture traces;
    bool done = false, ok = true;
    std::string error;
    domain.load(
        c.bytes, [&](bool success, const std::string& e) { done = true, ok = success, error = e; }, c.name);
    loop.tick();
    ASSERT_TRUE(done);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(domain.definitionNames().empty());
    ASSERT_EQ(traces.lines.size(), 1u);
    EXPECT_NE(traces.lines[0].find(std::string("package ") + c.name), std::string::npos) << traces.lines[0];
    EXPECT_NE(traces.lines[0].find("nothing defined"), std::string::npos);
  }
}

TEST(ClassDomain, FirstDefinitionStaysAndABadPictureIsReportedAtUse) {
  Loop loop;
  ClassDomain domain;
  std::map<std::string, std::vector<uint8_t>> files;
  std::string m = R"({"classes": {"png.public.ok": {"kind": "bitmap", "file": "x.png"},
                                  "frame_bad": {"kind": "animation", "frames": [{"file": "x.png"}]}}})";
  files["manifest.json"] = std::vector<uint8_t>(m.begin(), m.end());
  files["x.png"] = {0x89, 'P', 'N', 'G', 0, 0, 0};
  std::vector<uint8_t> bad;
  std::string error;
  ASSERT_TRUE(rt::zip::write(files, bad, error));
  const auto first = buildPackage("first");
  ASSERT_TRUE(domain.loadNow(first, "first.pkg"));
  ASSERT_TRUE(domain.loadNow(bad, "second.pkg"));
  EXPECT_EQ(domain.getDefinition("png.public.ok")->package, "first.pkg");
  EXPECT_EQ(domain.packageCount(), 2u);  // the second still adds frame_bad
  // The same package again defines nothing new and is not kept twice.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(domain.loadNow(first, "first.pkg"));
  EXPECT_EQ(domain.packageCount(), 2u);
  EXPECT_EQ(domain.newBitmapData("png.public.ok")->getPixel32(0, 0), 0xFFFF0000u);
  TraceCapture traces;
  auto clip = std::dynamic_pointer_cast<TimelineClip>(domain.newInstance("frame_bad"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->numChildren(), 0);
  ASSERT_EQ(traces.lines.size(), 1u);
  EXPECT_NE(traces.lines[0].find("not a readable picture"), std::string::npos);
  clip.reset();
  ASSERT_TRUE(domain.newInstance("frame_bad"));
  EXPECT_EQ(traces.lines.size(), 1u);  // once, however often it is asked for
}

TEST(ClassDomain, MissingFileAndBadPictureStopThePacker) {
  auto dir = tempDir("packer");
  writeFile(dir / "manifest.json", std::string(R"({"classes": {"a": {"kind": "bitmap", "file": "a.png"}}})"));
  std::string error;
  EXPECT_FALSE(PackageBuilder::buildFromManifest((dir / "manifest.json").string(), (dir / "a.pkg").string(), &error));
  EXPECT_NE(error.find("a.png"), std::string::npos);
  writeFile(dir / "a.png", std::string("not a picture"));
  EXPECT_FALSE(PackageBuilder::buildFromManifest((dir / "manifest.json").string(), (dir / "a.pkg").string(), &error));
  EXPECT_NE(error.find("not a readable picture"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.pkg"));
  std::filesystem::remove_all(dir);
}

TEST(ClassDomain, ProgramDomainResetsWithTheServicesAndAPendingLoadDefinesNothing) {
  Loop loop;
  auto bytes = buildPackage("reset");
  ClassDomain& program = ClassDomain::program();
  ASSERT_TRUE(program.loadNow(bytes, "first.pkg"));
  bool done = false;
  program.load(bytes, [&](bool, const std::string&) { done = true; }, "pending.pkg");
  resetServices();
  EXPECT_FALSE(program.hasDefinition("png.public.ok"));
  loop.tick();
  EXPECT_FALSE(done);
  EXPECT_FALSE(program.hasDefinition("png.public.ok"));
  // The same package loads again: nothing of the old session stands in its way.
  EXPECT_TRUE(program.loadNow(bytes, "again.pkg"));
  EXPECT_TRUE(program.hasDefinition("png.public.ok"));
}

// On a real clock: a package's archive is opened off the loop, which ticks on meanwhile, and packages are defined
// in the order they were asked for (the first definition of a name stays).
TEST(ClassDomain, APackageOpensOffTheLoopAndPackagesAreDefinedInTheOrderAskedFor) {
  Loop loop(Loop::ClockKind::Real);
  ClassDomain domain;
  const auto first = buildPackage("order1");
  const auto second =
      buildPackage("order2", R"({"classes": {"png.public.ok": {"kind": "bitmap", "file": "star.png"},
                                              "frame_other": {"kind": "animation", "frames": [{"file": "ok.png"}]}}})");
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  int unpacks = 0;
  DecodePool::setBeforeUnpack([&] {
    std::unique_lock<std::mutex> lk(m);
    if (unpacks++ == 0) cv.wait(lk, [&] { return open; });
  });
  std::vector<std::string> done;
  domain.load(first, [&](bool ok, const std::string&) { done.push_back(ok ? "first" : "first failed"); }, "1.pkg");
  domain.load(second, [&](bool ok, const std::string&) { done.push_back(ok ? "second" : "second failed"); }, "2.pkg");
  for (int i = 0; i < 30; ++i) {
    loop.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(done.empty());
  EXPECT_FALSE(domain.hasDefinition("png.public.ok"));
  {
    std::lock_guard<std::mutex> lk(m);
    open = true;
  }
  cv.notify_all();
  EXPECT_TRUE(DecodeGate::eventually([&] {
    loop.tick();
    return done.size() == 2;
  }));
  DecodePool::setBeforeUnpack(nullptr);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(domain.getDefinition("png.public.ok"));
  EXPECT_EQ(domain.getDefinition("png.public.ok")->package, "1.pkg");
  EXPECT_TRUE(domain.hasDefinition("frame_other"));
}

namespace {

// Eight bitmap classes, more than the pool has workers, so some of their decodes wait in its queue.
std::vector<uint8_t> manyPictures() {
  std::map<std::string, std::vector<uint8_t>> files;
  std::string m = R"({"classes": {)";
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    files["p" + n + ".png"] = twoTonePng(10 + i, 6, 0xFF000000u | uint32_t(i * 30) << 16, 0x80FFFFFFu);
    m += (i ? ", " : "") + std::string("\"pic") + n + R"(": {"kind": "bitmap", "file": "p)" + n + R"(.png"})";
  }
  m += "}}";
  files["manifest.json"] = std::vector<uint8_t>(m.begin(), m.end());
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(rt::zip::write(files, out, error)) << error;
  return out;
}

/// Loads manyPictures() and ticks the loop once; whether the load was done by then.
bool loadMany(ClassDomain& domain, Loop& loop) {
  bool done = false;
  domain.load(manyPictures(), [&](bool ok, const std::string&) { done = ok; }, "many.pkg");
  // On a real clock the archive is opened on the pool while the loop goes on.
  return DecodeGate::eventually([&] {
    loop.tick();
    return done;
  });
}

}  // namespace

// On a real clock, so the load can be caught while the pool works: the load is done once the classes are
// defined, the pool decoding on; a picture asked for meanwhile waits for its own decode only (one that no worker
// has started is run here), and the rest come from the pool.
TEST(ClassDomain, PicturesDecodeOnThePoolAsTheirPackageLoads) {
  Loop loop(Loop::ClockKind::Real);
  ClassDomain domain;
  DecodeGate gate;
  EXPECT_TRUE(loadMany(domain, loop));
  ASSERT_TRUE(domain.hasDefinition("pic7"));
  ASSERT_TRUE(DecodeGate::eventually([&] { return gate.waiting > 0; }));
  // Every worker is held, and the smallest picture's decode waits behind the others (largest first): it is run
  // here.
  auto last = domain.newBitmapData("pic0");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->width(), 10);
  EXPECT_EQ(last->getPixel32(0, 0), 0xFF000000u);
  gate.release();
  ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::shared().busy() == 0; }));
  for (int i = 0; i < 8; ++i) {
    auto bmp = domain.newBitmapData("pic" + std::to_string(i));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF000000u | uint32_t(i * 30) << 16);
  }
}

// Decoding ahead: the pictures of the named classes not in memory are decoded on the pool, done comes once they
// are in, and the hold keeps them (shown or not) until it goes.
TEST(ClassDomain, DecodingAheadBringsAClassesPicturesInAndHoldsThem) {
  const size_t before = DecodePool::liveSurfaces();
  Loop loop(Loop::ClockKind::Real);
  ClassDomain domain;
  ASSERT_TRUE(domain.loadNow(manyPictures(), "many.pkg"));  // decodes nothing until asked
  auto shown = domain.newBitmapData("pic0");
  ASSERT_EQ(DecodePool::liveSurfaces(), before + 1);
  ClassDomain::PictureHold hold;
  {
    DecodeGate gate;
    domain.decodeAhead({"pic0", "pic1", "pic2", "nothing"}, [&](ClassDomain::PictureHold h) { hold = std::move(h); });
    ASSERT_TRUE(DecodeGate::eventually([&] { return gate.waiting > 0; }));
    loop.runUntil([] { return false; }, 20);
    EXPECT_FALSE(hold);  // not before the decodes are through
    gate.release();
    ASSERT_TRUE(loop.runUntil([&] { return bool(hold); }, 5000));
  }
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 3);
  // What the hold keeps is what a show takes.
  auto second = domain.newBitmapData("pic1");
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 3);
  EXPECT_EQ(second->getPixel32(0, 0), 0xFF1E0000u);
  second.reset();
  shown.reset();
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 3);
  hold.reset();
  EXPECT_EQ(DecodePool::liveSurfaces(), before);
}

TEST(ClassDomain, APackageDisposedMidDecodeFreesItsPicturesAndDropsTheLateResults) {
  Loop loop(Loop::ClockKind::Real);
  // What an earlier test left on the pool is handed back and freed before the count is taken.
  ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::shared().busy() == 0; }));
  loop.runUntil([] { return false; }, 50);
  const size_t before = DecodePool::liveSurfaces();
  ClassDomain domain;
  {
    DecodeGate gate;
    ASSERT_TRUE(loadMany(domain, loop));
    ASSERT_TRUE(DecodeGate::eventually([&] { return gate.waiting > 0; }));
    domain.reset();  // some decodes running, the rest queued
    gate.release();
    ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::shared().busy() == 0; }));
    loop.runUntil([] { return false; }, 50);
  }
  EXPECT_EQ(DecodePool::liveSurfaces(), before);
  EXPECT_FALSE(domain.hasDefinition("pic0"));
  // And a package loaded to the end lets go of its decoded pictures with the domain.
  {
    ClassDomain other;
    ASSERT_TRUE(loadMany(other, loop));
    ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::shared().busy() == 0; }));
    EXPECT_EQ(DecodePool::liveSurfaces(), before + 8);
  }
  EXPECT_EQ(DecodePool::liveSurfaces(), before);
}

// A package's pictures that no screen asks for soon after its load are let go, and decoded again when asked for.
TEST(ClassDomain, PicturesNeverAskedForAreLetGoAWhileAfterTheLoad) {
  const size_t before = DecodePool::liveSurfaces();
  Loop loop;
  ClassDomain domain;
  ASSERT_TRUE(loadMany(domain, loop));
  auto shown = domain.newBitmapData("pic3");
  ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::shared().busy() == 0; }));
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 8);
  loop.advance(4000);
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 8);
  loop.advance(1000);
  EXPECT_EQ(DecodePool::liveSurfaces(), before + 1);  // the one shown stays
  auto again = domain.newBitmapData("pic5");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getPixel32(0, 0), 0xFF000000u | uint32_t(5 * 30) << 16);
}

// Pictures are compressed already: the packer stores them as they are, so a load only copies them.
TEST(ClassDomain, PackagesStorePicturesAsTheyAreAndDeflateTheManifest) {
  std::map<std::string, std::vector<uint8_t>> files;
  std::string m = R"({"classes": {"pic": {"kind": "bitmap", "file": "p.png"}}})";
  files["manifest.json"] = std::vector<uint8_t>(m.begin(), m.end());
  files["p.png"] = twoTonePng(8, 8, 0xFF00FF00, 0xFF0000FF);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(rt::zip::write(files, bytes, error)) << error;
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
  ASSERT_NE(za, nullptr);
  for (auto [name, method] : {std::pair{"p.png", ZIP_CM_STORE}, std::pair{"manifest.json", ZIP_CM_DEFLATE}}) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat(za, name, 0, &st), 0) << name;
    EXPECT_EQ(st.comp_method, method) << name;
  }
  zip_discard(za);
  zip_error_fini(&zerr);
  Loop loop;
  ClassDomain domain;
  ASSERT_TRUE(domain.loadNow(bytes, "stored.pkg"));
  EXPECT_EQ(domain.newBitmapData("pic")->getPixel32(0, 0), 0xFF00FF00u);
}
