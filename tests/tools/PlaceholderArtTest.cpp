// The placeholder maker run as the build runs it: the package keeps every class's size, frame count and
// registration point, its listing names what was drawn for each class, and the pictures are drawn shapes
// (a round button is round, two captions make two different buttons) rather than labelled rectangles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BuildSettings.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/TimelineClip.h"

namespace fs = std::filesystem;

namespace {

const char* kClasses =
    "# a test package\n"
    "png.t.menubtn_闯关=170x170\n"
    "png.t.menubtn_竞技=170x170\n"
    "png.t.menubtn_按钮=240x84\n"
    "png.t.开始游戏=160x40\n"
    "png.t.btn_购买=130x156\n"
    "png.t.clip_数字=11x16x10\n"
    "jpg.t.登录背景=64x96\n"
    "png.t.领地=64x96@8,16,32,40\n"
    "frame_连接中=88x88x12\n"
    "png.t.活动公告2=260x40\n"
    "png.t.战斗特殊=160x60\n"
    "png.t.一章图标=84x80\n"
    "png.t.clip_转盘按钮字=120x60x4\n"
    "IMG_month_card=96x96\n"
    "frame_按钮转圈=150x80x8\n"
    "png.t.输入底=640x320\n"
    "png.t.clip_竞技场底=614x114x4\n"
    "png.t.半身像经验低=206x392\n"
    "png.t.街亭1=640x960@40,120,220,160\n"
    "png.t.转盘底=560x560\n"
    "png.t.聊天显示信息低=600x590\n";

const char* kLayout =
    "<View width=\"640\" height=\"960\">\n"
    "  <UMenuButton var=\"btn_start\" x=\"200\" y=\"740\" skin=\"png.t.menubtn_按钮\" skinMouseUp=\"png.t.开始游戏\"/>\n"
    "  <Button var=\"btn_buy\" skin=\"png.t.btn_购买\" label=\"购买1次\"/>\n"
    "</View>\n";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class PlaceholderArt : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarvek-placeholder-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    write(dir / "assets/t/classes.txt", kClasses);
    write(dir / "layouts/T.xml", kLayout);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool; true when it ended well.
  bool run(const std::string& args) {
    const std::string tool = std::string(build::binaryDir) + "/tools/placeholder/placeholder";
    return std::system(("'" + tool + "' " + args + " 2>'" + (dir / "err.txt").string() + "'").c_str()) == 0;
  }
  bool makePackage() {
    return run("--layouts '" + (dir / "layouts").string() + "' --classes '" + (dir / "assets").string() + "' '" +
               (dir / "t.pkg").string() + "' @'" + (dir / "assets/t/classes.txt").string() + "'");
  }
  bool load(rt::ClassDomain& domain, const fs::path& pkg) {
    const std::string bytes = readAll(pkg);
    std::string error;
    const bool ok = domain.loadNow(std::vector<uint8_t>(bytes.begin(), bytes.end()), pkg.string(), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }

  fs::path dir;
};

uint32_t alphaAt(const rt::BitmapDataPtr& b, int x, int y) { return b->getPixel32(x, y) >> 24; }
double lumaAt(const rt::BitmapDataPtr& b, int x, int y) {
  const uint32_t p = b->getPixel32(x, y);
  return 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
}

}  // namespace

TEST_F(PlaceholderArt, EveryClassKeepsItsSizeFramesAndRegistration) {
  ASSERT_TRUE(makePackage()) << readAll(dir / "err.txt");
  ASSERT_TRUE(run("'" + (dir / "burst").string() + "' effect:burst=80x60x5")) << readAll(dir / "err.txt");
  rt::ClassDomain domain;
  ASSERT_TRUE(load(domain, dir / "t.pkg"));
  ASSERT_TRUE(load(domain, dir / "burst"));

  struct Case {
    const char* name;
    int width, height;
  };
  // A sheet is its cells side by side; a Button skin keeps its height, its three states stacked inside it.
  for (const Case& c : {Case{"png.t.menubtn_闯关", 170, 170}, Case{"png.t.开始游戏", 160, 40},
                        Case{"png.t.btn_购买", 130, 156}, Case{"png.t.clip_数字", 110, 16},
                        Case{"jpg.t.登录背景", 64, 96}}) {
    auto b = domain.newBitmapData(c.name);
    ASSERT_TRUE(b) << c.name;
    EXPECT_EQ(b->width(), c.width) << c.name;
    EXPECT_EQ(b->height(), c.height) << c.name;
  }
  struct Strip {
    const char* name;
    int frames;
    double x, y, width, height, frameRate;
  };
  // Frame strips play from their top left corner, effects from their centre.
  for (const Strip& s : {Strip{"frame_连接中", 12, 0, 0, 88, 88, 24}, Strip{"burst", 5, -40, -30, 80, 60, 18}}) {
    auto clip = std::dynamic_pointer_cast<rt::TimelineClip>(domain.newInstance(s.name));
    ASSERT_TRUE(clip) << s.name;
    EXPECT_EQ(clip->totalFrames(), s.frames) << s.name;
    const rt::Rect r = clip->getBounds(clip.get());
    EXPECT_DOUBLE_EQ(r.x, s.x) << s.name;
    EXPECT_DOUBLE_EQ(r.y, s.y) << s.name;
    EXPECT_DOUBLE_EQ(r.width, s.width) << s.name;
    EXPECT_DOUBLE_EQ(r.height, s.height) << s.name;
    ASSERT_TRUE(domain.getDefinition(s.name));
    EXPECT_DOUBLE_EQ(domain.getDefinition(s.name)->frameRate, s.frameRate) << s.name;
  }
}

TEST_F(PlaceholderArt, ListingNamesEveryClassWithWhatWasDrawnForIt) {
  ASSERT_TRUE(makePackage()) << readAll(dir / "err.txt");
  const std::string list = readAll(dir / "t.pkg.list");
  for (const char* line : {"png.t.menubtn_闯关\t170x170\tround button \"闯关\"\n",
                           "png.t.menubtn_按钮\t240x84\tbutton plate\n",
                           "png.t.开始游戏\t160x40\tcaption \"开始游戏\", over a 240x84 plate\n",
                           "png.t.btn_购买\t130x156\tbutton plate, three states stacked\n",
                           "png.t.clip_数字\t11x16x10\tdigits\n", "jpg.t.登录背景\t64x96\tscene\n",
                           "frame_连接中\t88x88x12\tspinner\n",
                           // a title reads as words, not as an empty field
                           "png.t.活动公告2\t260x40\tcaption \"活动公告\"\n",
                           // the artist's word for the kind of button is not read
                           "png.t.战斗特殊\t160x60\tcaption \"战斗\"\n",
                           // one picture for every chapter names none of them
                           "png.t.一章图标\t84x80\tbadge \"章\"\n",
                           // the spin button's words, the plate showing through
                           "png.t.clip_转盘按钮字\t120x60x4\tfeature titles\n",
                           // an icon's image package is a picture with its words
                           "IMG_month_card\t96x96\tpicture \"月卡\"\n",
                           // a ring round a button, which leaves its caption clear
                           "frame_按钮转圈\t150x80x8\torbit\n",
                           // a pop-up's ground hides the page under it
                           "png.t.输入底\t640x320\tpanel\n",
                           // the arena's divider row is a rule, not an empty row
                           "png.t.clip_竞技场底\t614x114x4\trows after a divider\n",
                           // the ground under a portrait: a second figure there would stand behind the card's own
                           "png.t.半身像经验低\t206x392\tpanel\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << "in\n" << list;
}

// Every picture the build made shows something: a caption or title with no words to draw is a blank.
TEST(PlaceholderArtBuilt, NoPictureIsDrawnBlank) {
  int lists = 0;
  for (const auto& e : fs::recursive_directory_iterator(std::string(build::binaryDir) + "/assets")) {
    const std::string path = e.path().string();
    if (path.size() < 9 || path.compare(path.size() - 9, 9, ".pkg.list") != 0) continue;
    ++lists;
    std::istringstream in(readAll(e.path()));
    for (std::string line; std::getline(in, line);)
      for (const char* blank : {"\tcaption", "\ttitle"})
        EXPECT_FALSE(line.size() >= std::strlen(blank) &&
                     line.compare(line.size() - std::strlen(blank), std::strlen(blank), blank) == 0)
            << line << " in " << path;
  }
  EXPECT_GT(lists, 50);
}

// A Button skin is its three states stacked: each state must still be a button a finger can press.
TEST(PlaceholderArtBuilt, EveryButtonStateIsTallEnoughToPress) {
  for (const auto& e : fs::recursive_directory_iterator(std::string(build::binaryDir) + "/assets")) {
    const std::string path = e.path().string();
    if (path.size() < 9 || path.compare(path.size() - 9, 9, ".pkg.list") != 0) continue;
    std::istringstream in(readAll(e.path()));
    for (std::string line; std::getline(in, line);) {
      if (line.find("three states stacked") == std::string::npos) continue;
      int width = 0, height = 0;
      ASSERT_EQ(std::sscanf(line.c_str() + line.find('\t') + 1, "%dx%d", &width, &height), 2) << line;
      EXPECT_GE(height / 3, 30) << line << " in " << path;
    }
  }
}

TEST_F(PlaceholderArt, PicturesAreDrawnShapesWithTheirCaptions) {
  ASSERT_TRUE(makePackage()) << readAll(dir / "err.txt");
  rt::ClassDomain domain;
  ASSERT_TRUE(load(domain, dir / "t.pkg"));
  auto pass = domain.newBitmapData("png.t.menubtn_闯关");
  auto arena = domain.newBitmapData("png.t.menubtn_竞技");
  ASSERT_TRUE(pass && arena);
  // Round: clear at the corners, solid in the middle.
  EXPECT_EQ(alphaAt(pass, 2, 2), 0u);
  EXPECT_EQ(alphaAt(pass, 167, 167), 0u);
  EXPECT_EQ(alphaAt(pass, 85, 30), 255u);
  // Same size, different captions: the pictures differ where the caption is written.
  int differing = 0;
  for (int y = 50; y < 120; ++y)
    for (int x = 30; x < 140; ++x) differing += pass->getPixel32(x, y) != arena->getPixel32(x, y);
  EXPECT_GT(differing, 200);
  // A caption is its text alone: clear around it, drawn in it.
  auto caption = domain.newBitmapData("png.t.开始游戏");
  ASSERT_TRUE(caption);
  EXPECT_EQ(alphaAt(caption, 0, 0), 0u);
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) inked += alphaAt(caption, x, y) > 128;
  EXPECT_GT(inked, 300);
  // The three states of a Button skin: the pointed-at state lighter, the pressed one darker.
  auto buy = domain.newBitmapData("png.t.btn_购买");
  ASSERT_TRUE(buy);
  auto luma = [&](int y) { return lumaAt(buy, 65, y); };
  EXPECT_GT(luma(52 + 30), luma(30));
  EXPECT_LT(luma(104 + 30), luma(30));
}

// Pale words laid over a picture need a dark ground there: the wheel's prizes write their names over its
// sectors, and the chat's input line (24,536 446x36), which has no box of its own, sits in a well its ground
// draws, rimmed so the player sees where to type.
TEST_F(PlaceholderArt, PaleWordsOverAPictureLieOnADarkGround) {
  ASSERT_TRUE(makePackage()) << readAll(dir / "err.txt");
  rt::ClassDomain domain;
  ASSERT_TRUE(load(domain, dir / "t.pkg"));
  auto wheel = domain.newBitmapData("png.t.转盘底");
  auto chat = domain.newBitmapData("png.t.聊天显示信息低");
  ASSERT_TRUE(wheel && chat);
  for (int k = 0; k < 8; ++k) {
    const double a = (k + 0.5) * 3.14159265 / 4 - 3.14159265 / 2;
    EXPECT_LT(lumaAt(wheel, int(280 + 180 * std::cos(a)), int(280 + 180 * std::sin(a))), 120) << "sector " << k;
  }
  auto brightest = [&](int x0, int y0, int x1, int y1) {
    double most = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) most = std::max(most, lumaAt(chat, x, y));
    return most;
  };
  EXPECT_GT(brightest(14, 554, 23, 554), 120) << "rim left";
  EXPECT_GT(brightest(470, 554, 482, 554), 120) << "rim right";
  EXPECT_GT(brightest(200, 524, 200, 535), 120) << "rim above";
  EXPECT_GT(brightest(200, 572, 200, 582), 120) << "rim below";
  EXPECT_LT(lumaAt(chat, 200, 554), 80);
}

TEST_F(PlaceholderArt, AnAreaPictureIsOpaqueOnlyInsideItsEllipse) {
  ASSERT_TRUE(makePackage()) << readAll(dir / "err.txt");
  rt::ClassDomain domain;
  ASSERT_TRUE(load(domain, dir / "t.pkg"));
  auto b = domain.newBitmapData("png.t.领地");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width(), 64);
  EXPECT_EQ(b->height(), 96);
  EXPECT_GT(alphaAt(b, 24, 36), 0u) << "the ellipse's centre";
  // The box's corners lie outside the ellipse, and everything outside the box is nothing at all.
  for (auto [x, y] : {std::pair{9, 17}, std::pair{38, 54}, std::pair{0, 0}, std::pair{63, 95}, std::pair{24, 10}})
    EXPECT_EQ(b->getPixel32(x, y), 0u) << x << "," << y;
  EXPECT_NE(readAll(dir / "t.pkg.list").find("opaque in the ellipse of 8,16 32x40"), std::string::npos);
  // A map region keeps its middle clear for the marks the map lays there and writes its name low.
  auto region = domain.newBitmapData("png.t.街亭1");
  ASSERT_TRUE(region);
  auto inkIn = [&](int y0, int y1) {
    int differing = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 40 + 70; x < 40 + 150; ++x) differing += region->getPixel32(x, y) != region->getPixel32(40 + 70, y);
    return differing;
  };
  EXPECT_EQ(inkIn(120 + 50, 120 + 115), 0) << "the middle, where the badge goes";
  EXPECT_GT(inkIn(120 + 124, 120 + 148), 50) << "the name below it";
  // A malformed area is refused.
  write(dir / "bad.txt", "png.t.x=64x96@8,16,0,40\n");
  EXPECT_FALSE(run("'" + (dir / "bad.pkg").string() + "' @'" + (dir / "bad.txt").string() + "'"));
}
