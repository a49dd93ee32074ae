/*
 * Runs the static App on a bare stage and checks what it leaves in state that outlives a test:
 * MConfig's settings, View's class and layout maps, the font registry and the log. Tables of cases
 * feed App::init or getResPath, and each row compares that state with what the row expects. Rows
 * and tests share it, so those that change settings or layouts put them back with a reset or by
 * erasing their key; a test added without that can alter the result of a later one.
 */
#include "ulvar/App.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <unistd.h>

#include "KitFixture.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/PackageBuilder.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/ByteArray.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/text/FontRegistry.h"
#include "support/TestSupport.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/embed.h"
#include "ulvar/editor/core/View.h"

using ulvar::App;
using ulvar::MConfig;

TEST(App, InitSetsTheClipIntervalAndTakesKnownStartParameters) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> params;
    int tipDelay;
    bool tipFollowMove;
    std::string resPath;
  };
  const Case cases[] = {
      {"no parameters", {}, 200, true, ""},
      {"a setting takes its text converted", {{"tipDelay", "350"}}, 350, true, ""},
      {"an integer keeps the whole part", {{"tipDelay", "350.9"}}, 350, true, ""},
      {"a yes/no setting takes any non-empty text as yes", {{"tipFollowMove", "false"}}, 200, true, ""},
      {"an empty text is no", {{"tipFollowMove", ""}}, 200, false, ""},
      {"names that are no setting are ignored", {{"nothing", "1"}, {"resPath", "res/"}}, 200, true, "res/"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    rt::Loop loop;
    auto stage = rt::Stage::create();
    auto main = std::make_shared<rt::Sprite>();
    stage->addChild(main);
    App::reset();
    // 99 is neither the expected 41 nor a value from the table, so the check below passes only if
    // init wrote the interval itself.
    MConfig::MOVIE_INTERVAL = 99;
    // The sprite must already be on the stage: init receives no stage, yet App::stage() has to
    // return this one.
    App::init(*main, tc.params);
    EXPECT_EQ(MConfig::MOVIE_INTERVAL, 41);
    EXPECT_EQ(MConfig::tipDelay, tc.tipDelay);
    EXPECT_EQ(MConfig::tipFollowMove, tc.tipFollowMove);
    EXPECT_EQ(MConfig::resPath, tc.resPath);
    EXPECT_EQ(App::stage(), stage.get());
    EXPECT_FALSE(stage->tabChildren());
    App::reset();
  }
}

TEST(App, GetResPathCases) {
  struct Case {
    std::string resPath, url, out;
  };
  const Case cases[] = {
      {"", "ui/a.png", "ui/a.png"},
      {"res/", "ui/a.png", "res/ui/a.png"},
      {"res/", "http://127.0.0.1/a.png", "http://127.0.0.1/a.png"},
      {"res/", "HTTP://127.0.0.1/a.png", "res/HTTP://127.0.0.1/a.png"},
      {"res/", "https://127.0.0.1/a.png", "res/https://127.0.0.1/a.png"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.url);
    MConfig::resPath = tc.resPath;
    EXPECT_EQ(App::getResPath(tc.url), tc.out);
  }
  // resPath was written directly, so without this the last row's res/ would stay for later tests.
  MConfig::reset();
}

TEST(App, RegistersTheGameTagsThatHaveClasses) {
  App::registerComponents();
  EXPECT_TRUE(ulvar::View::uiClassMap().count("UItemRenderer"));
  EXPECT_TRUE(ulvar::View::uiClassMap().count("UProgressBar"));
  for (const char* kitTag : {"Box", "Component", "Container", "View", "HBox", "Label", "Image", "Clip", "FrameClip"})
    EXPECT_TRUE(ulvar::View::uiClassMap().count(kitTag)) << kitTag;
}

TEST(App, AConfiguredUiPathLoadsThePackedLayoutsOnTheQueue) {
  const std::string key = "ulvar/tests/PackedOnly";
  // The packed file is one table from layout name to XML text, encoded as AMF3 and then deflated.
  rt::Value table = rt::Value::object({{key, "<View width=\"12\" height=\"34\"/>"}});
  auto plain = rt::amf3::encode(table).bytes();
  auto packed = rt::zlib::deflate(plain.data(), plain.size());
  const std::string path = ::testing::TempDir() + "kit-layouts-" + std::to_string(::getpid()) + ".db";
  {
    // The enclosing block closes the stream, so the bytes are on disk before init is given the
    // path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
  }
  struct Case {
    const char* name;
    std::map<std::string, std::string> params;
    bool loaded;
  };
  const Case cases[] = {{"no uiPath", {}, false}, {"uiPath given", {{"uiPath", path}}, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    rt::Loop loop;
    auto stage = rt::Stage::create();
    auto main = std::make_shared<rt::Sprite>();
    stage->addChild(main);
    App::reset();
    // The layout map is shared by both rows, so the key must be absent before init for its count
    // to tell whether this row loaded it.
    ulvar::View::xmlMap().erase(key);
    App::init(*main, tc.params);
    // The layouts arrive while the loop advances, not inside init. The row without a path waits
    // just as long, which shows that nothing turns up late.
    for (int i = 0; i < 10; ++i) loop.advance(34);
    EXPECT_EQ(ulvar::View::xmlMap().count(key) == 1, tc.loaded);
    ulvar::View::xmlMap().erase(key);
    App::reset();
  }
}

TEST(Embed, FontPackageRegistersMyFontUnderTheLayoutFace) {
  rt::Loop loop;
  App::reset();
  // The test needs this system font and fails at the next line where it is not installed.
  std::ifstream in("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", std::ios::binary);
  ASSERT_TRUE(in);
  std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rt::PackageBuilder pkg;
  // Two linked entries: the object's MyFont field holds the name of the font class, and the font
  // class holds the face and the file.
  pkg.setManifest(testsupport::json(R"({"classes": {
      "EmbedFont": {"kind": "font", "face": "Microsoft YaHei", "file": "font.ttc"},
      "embed": {"kind": "object", "fields": {"MyFont": "EmbedFont"}}}})"));
  pkg.addFile("font.ttc", std::move(font));
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(pkg.toBytes(bytes, &error)) << error;
  rt::ClassDomain domain;
  EXPECT_EQ(ulvar::embed::create(domain), nullptr);  // nothing loaded yet
  ASSERT_TRUE(domain.loadNow(bytes, "embed.pkg", &error)) << error;
  auto e = ulvar::embed::create(domain);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->MyFont, "EmbedFont");
  EXPECT_TRUE(e->registerFont(domain));
  EXPECT_TRUE(rt::FontRegistry::instance().isRegistered("Microsoft YaHei"));

  // A class name the domain lacks makes registerFont return false and log that name as the newest
  // message.
  e->MyFont = "NoSuchFont";
  EXPECT_FALSE(e->registerFont(domain));
  ASSERT_FALSE(App::log().messages().empty());
  EXPECT_NE(App::log().messages().back().find("NoSuchFont"), std::string::npos);
  App::reset();
}
