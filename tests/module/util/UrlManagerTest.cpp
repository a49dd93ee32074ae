/*
 * Tests how UrlManager turns a relative path into a file path under two roots, storage first and
 * then installed. The fixture builds both roots in a temporary directory, passes them to init and
 * collects trace lines. One test covers lookup order and the package fallback for images, the
 * other covers paths that must resolve to nothing and leave one trace line each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"

using tarvek::UrlManager;
namespace fs = std::filesystem;

namespace {

class Urls : public ::testing::Test {
protected:
  Urls() {
    // The process id keeps test processes running side by side out of each other's files.
    root = fs::temp_directory_path() / ("tarvek-urls-" + std::to_string(::getpid()));
    for (const char* f : {"storage/shared.png", "storage/assets/main.pkg", "storage/only-here.png",
                          "installed/shared.png", "installed/assets/main.pkg", "installed/sound/bNormal.mp3",
                          "installed/icons/a..b.png", "outside.png"})
      touch(f);
    fs::create_directories(root / "installed/folder.png");
    // Without trailing separators: init adds them.
    UrlManager::init((root / "storage").string(), (root / "installed").string());
    rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~Urls() override {
    // The sink captures this, so it has to go before the fixture and its lines do.
    rt::setTraceSink(nullptr);
    // With an error code remove_all reports failure without throwing, which would end the program
    // from a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void touch(const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << "x";
  }
  // Joined as plain text because results are compared as strings; an empty rel yields the root
  // with its trailing separator.
  std::string in(const std::string& base, const std::string& rel) { return (root / base).string() + "/" + rel; }

  fs::path root;
  std::vector<std::string> lines;
};

}  // namespace

TEST_F(Urls, StorageShadowsTheInstalledFileAndImagesFallBackToTheirPackage) {
  struct Case {
    const char* path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"shared.png", in("storage", "shared.png")},
      {"assets/main.pkg", in("storage", "assets/main.pkg")},
      {"only-here.png", in("storage", "only-here.png")},
      {"sound/bNormal.mp3", in("installed", "sound/bNormal.mp3")},
      {"icons/a..b.png", in("installed", "icons/a..b.png")},
      // Neither holds it: an image is looked for as the package of the same name, tested or not.
      {"cards/card_101.png", in("installed", "cards/card_101.pkg")},
      {"folder.png", in("installed", "folder.pkg")},  // a directory is no file
      {"sound/bFight.mp3", ""},
      {"assets/fight.pkg", ""},
      {"picture.PNG", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(UrlManager::getUrl(c.path), c.expected);
  }
  // A plain miss is silent, unlike a refused path.
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(UrlManager::urlBases, (std::vector<std::string>{in("storage", ""), in("installed", "")}));
}

TEST_F(Urls, PathsThatLeaveTheRootsResolveToNothing) {
  // The outside.png file exists, so its refusal cannot be put down to a missing file. The explicit
  // lengths keep the zero byte inside the string: 10 + 1 + 4 = 15 for the first.
  const std::vector<std::string> refused = {
      "",
      "/etc/passwd",
      (root / "outside.png").string(),
      "../outside.png",
      "..",
      "icons/../../outside.png",
      "icons/..",
      "..\\outside.png",
      "icons\\a..b.png",
      std::string("shared.png\0.txt", 15),
      std::string("sound/\0bNormal.mp3", 18),
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    lines.clear();
    EXPECT_EQ(UrlManager::getUrl(path), "");
    EXPECT_EQ(lines.size(), 1u);
  }
}
