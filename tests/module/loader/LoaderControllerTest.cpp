/*
 * Exercises the loader controller against real files in a temporary directory and a simulated
 * event loop, so every wait is driven by hand. The fixture writes small package files under an
 * installed and a storage root, points the URL lookup at both, and hands out the controller of a
 * test world. Each test then starts loads or raises the busy overlay, moves the loop on, and
 * checks what the handlers received and when. The moment matters as much as the result: some
 * answers must come before the call returns, others only once the loop has run. The last test
 * reads the built packages instead of the temporary ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "BuildSettings.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoadType.h"
#include "module/util/LinkWorld.h"
#include "module/util/UrlManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/PackageBuilder.h"
#include "support/TestSupport.h"

using rt::Value;
using tarvek::LoaderController;
namespace fs = std::filesystem;

namespace {

// The world `w` is built before the constructor body writes the files and sets the lookup roots.
// On teardown the destructor body deletes the files first, while `w` still stands.
class Loader : public ::testing::Test {
protected:
  Loader() {
    // The process id keeps test processes running side by side out of each other's directory.
    root = fs::temp_directory_path() / ("tarvek-loader-" + std::to_string(::getpid()));
    for (const char* f : {"installed/assets/public.pkg", "installed/assets/login.pkg", "storage/assets/loader.pkg"})
      touch(f);
    tarvek::UrlManager::init((root / "storage").string(), (root / "installed").string());
  }
  ~Loader() override {
    // With an error code `remove_all` reports failure instead of throwing, which out of a
    // destructor would end the whole run.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  /// A package defining one object class of that name.
  void writePackage(const std::string& rel, const std::string& className) {
    rt::PackageBuilder pkg;
    // The class name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    pkg.setManifest(testsupport::json(R"({"classes": {")" + className + R"(": {"kind": "object", "fields": {"a": 1}}}})"));
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on without the package.
    ASSERT_TRUE(pkg.toBytes(bytes, &error)) << error;
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a load can look for the file.
    std::ofstream(root / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The file's content is its own relative path, so its size is the path's length:
  // "storage/assets/loader.pkg" gives 25 bytes. The byte counts expected below rest on this.
  void touch(const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << rel;
  }
  LoaderController& loader() { return *w.controllers().loaderController; }
  void settle() { w.loop.advance(1); }
  /// Exactly up to the next frame, where the overlay's frame step runs.
  void frame() {
    // Steps from one due time to the next until the frame count changes. The clamp to 0 covers a
    // due time that has already passed.
    const uint64_t f = w.loop.frameCount();
    while (w.loop.frameCount() == f) w.loop.advance(std::max(0.0, w.loop.nextDue() - w.loop.now()));
  }

  fs::path root;
  utiltest::LinkWorld w;
};

}  // namespace

TEST_F(Loader, BusyOverlayCountsItsShowsBlocksInputAndGivesUpWithTheNetworkAlert) {
  auto& windows = w.world->windowContainer();
  loader().show();
  loader().show();
  EXPECT_TRUE(loader().isShowing());
  EXPECT_FALSE(windows.mouseEnabled());
  EXPECT_FALSE(windows.mouseChildren());
  loader().hide();  // the other show still waits
  EXPECT_TRUE(loader().isShowing());
  loader().hide();
  EXPECT_FALSE(loader().isShowing());
  // `isShowing` drops with the last hide, but input is given back only by the frame step, hence
  // the frame before these checks.
  frame();
  EXPECT_TRUE(windows.mouseEnabled());
  EXPECT_TRUE(windows.mouseChildren());
  // One hide too many must leave no debt: the single show that follows still raises the overlay.
  loader().hide();

  loader().show();
  frame();  // the periods count from the frame step
  w.loop.advance(6999);
  EXPECT_TRUE(loader().isShowing());
  w.loop.advance(1);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(windows.mouseChildren());
  const auto& alerts = w.controllers().alertController->queue();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "您的网络不给力啊!");
  // A hidden overlay never times out.
  loader().show();
  loader().hide();
  // Twice the 7000 ms limit, so a period left running by the hide would have added a second alert.
  w.loop.advance(14000);
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(Loader, SingleLoadsAreSharedAndCachedAndGroupsLoadOnlyWhatIsNew) {
  std::vector<std::string> got;
  auto keep = [&](const char* who) {
    // An answer without bytes is recorded as length 0, which is how "missing 0" comes about below.
    return rt::Handler([&got, who](const Value& content) { got.push_back(std::string(who) + " " + std::to_string(content.asBytes() ? content.asBytes()->length() : 0)); });
  };
  loader().loadUrl("assets/loader.pkg", keep("a"));
  loader().loadUrl("assets/loader.pkg", keep("b"));
  EXPECT_TRUE(got.empty());  // never inside the call
  settle();
  EXPECT_EQ(got, (std::vector<std::string>{"a 25", "b 25"}));  // the storage copy
  loader().loadUrl("assets/loader.pkg", keep("c"));
  EXPECT_EQ(got.back(), "c 25");  // cached: at once
  loader().loadUrl("assets/missing.pkg", keep("missing"));
  EXPECT_EQ(got.back(), "missing 0");  // found nowhere: answered with nothing

  int groups = 0;
  // The call rewrites the list it is given, so the second group below starts from a freshly built
  // one.
  auto list = tarvek::LoadType::getResURlByType(tarvek::LoadType::TYPE_PLAYER);
  EXPECT_EQ(list, (std::vector<std::string>{"assets/public.pkg", "assets/login.pkg"}));
  loader().loadUrlList(list, rt::Handler([&] { ++groups; }));
  EXPECT_EQ(list[0], (root / "installed/assets/public.pkg").string());  // resolved in place
  EXPECT_TRUE(loader().isLoading());
  settle();
  EXPECT_EQ(groups, 1);
  auto again = tarvek::LoadType::getResURlByType(tarvek::LoadType::TYPE_PUBLIC);
  loader().loadUrlList(again, rt::Handler([&] { ++groups; }));
  EXPECT_EQ(groups, 2);  // nothing new: done at once
}

TEST_F(Loader, PackagesAreDefinedInTheProgramBeforeDoneAndACorruptOneIsLoggedAndPassedOver) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  auto& domain = rt::ClassDomain::program();
  writePackage("installed/assets/single.pkg", "loadertest_single");
  writePackage("installed/assets/group.pkg", "loadertest_group");
  touch("installed/assets/broken.pkg");  // its own path as text: not an archive
  // Counts the lines holding both the file name and the phrase. "broken.pkg" does not occur inside
  // "broken2.pkg", so the two counts stay apart.
  auto tracedAbout = [&](const std::string& file) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(file) != std::string::npos && l.find("nothing defined") != std::string::npos;
    });
  };

  std::vector<std::string> seen;
  // The definition is looked up inside the handler, since a check after `settle` could not tell
  // whether it came before or after the answer.
  loader().loadUrl("assets/single.pkg", rt::Handler([&](const Value&) {
    seen.push_back(std::string("single ") + (domain.hasDefinition("loadertest_single") ? "defined" : "missing"));
  }));
  loader().loadUrl("assets/broken.pkg", rt::Handler([&](const Value& content) {
    // A package that cannot be defined still hands its caller the raw bytes, 27 for
    // "installed/assets/broken.pkg".
    seen.push_back("broken " + std::to_string(content.asBytes() ? content.asBytes()->length() : 0));
  }));
  settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"single defined", "broken 27"}));
  EXPECT_EQ(tracedAbout("broken.pkg"), 1);

  // A group with a corrupt and a missing package still finishes, once, after the good one is defined.
  std::vector<std::string> group = {"assets/group.pkg", "assets/broken2.pkg", "assets/missing.pkg"};
  touch("installed/assets/broken2.pkg");
  int done = 0;
  bool definedAtDone = false;
  loader().loadUrlList(group, rt::Handler([&] {
    ++done;
    definedAtDone = domain.hasDefinition("loadertest_group");
  }));
  EXPECT_FALSE(domain.hasDefinition("loadertest_group"));
  settle();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(definedAtDone);
  EXPECT_FALSE(loader().isLoading());
  EXPECT_EQ(tracedAbout("broken2.pkg"), 1);
  // "a" is a field name in the written manifests and must not turn into a definition of its own.
  EXPECT_FALSE(domain.hasDefinition("a"));
}

TEST_F(Loader, AFileThatFailsIsLoggedLeftUncachedAndTriedAgainLater) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  auto failed = [&](const std::string& file) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(file) != std::string::npos && l.find("could not be read") != std::string::npos;
    });
  };
  const fs::path single = root / "installed/assets/gone.pkg";
  const fs::path grouped = root / "installed/assets/gone2.pkg";

  // A single load: found, then gone before it is read; every caller is answered with nothing.
  touch("installed/assets/gone.pkg");
  std::vector<bool> answers;
  auto answer = rt::Handler([&](const Value& content) { answers.push_back(content.asBytes() != nullptr); });
  loader().loadUrl("assets/gone.pkg", answer);
  loader().loadUrl("assets/gone.pkg", answer);
  // The path was already resolved by the calls above, while the read waits for the loop; removing
  // the file in between makes the read itself fail.
  fs::remove(single);
  settle();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  // Two callers but one log line, because they shared a single read.
  EXPECT_EQ(failed("gone.pkg"), 1);
  touch("installed/assets/gone.pkg");
  loader().loadUrl("assets/gone.pkg", answer);
  settle();
  EXPECT_EQ(answers.back(), true);  // read again, not a cached failure

  // In a group: the group completes once; a later group queues the file again.
  touch("installed/assets/gone2.pkg");
  int done = 0;
  auto list = std::vector<std::string>{"assets/gone2.pkg"};
  loader().loadUrlList(list, rt::Handler([&] { ++done; }));
  fs::remove(grouped);
  settle();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(failed("gone2.pkg"), 1);
  touch("installed/assets/gone2.pkg");
  // Refilled with the relative path, as the earlier call left the resolved one in the list.
  list = {"assets/gone2.pkg"};
  loader().loadUrlList(list, rt::Handler([&] { ++done; }));
  EXPECT_TRUE(loader().isLoading());
  settle();
  EXPECT_EQ(done, 2);
  list = {"assets/gone2.pkg"};
  loader().loadUrlList(list, rt::Handler([&] { ++done; }));
  EXPECT_EQ(done, 3);  // loaded now: at once
  EXPECT_FALSE(loader().isLoading());
}

TEST_F(Loader, AGroupDoneThatStartsAnotherGroupRunsOnce) {
  touch("installed/assets/first.pkg");
  touch("installed/assets/second.pkg");
  std::vector<std::string> log;
  // Declared outside the handler, which captures it by reference and runs only later, from
  // `settle`.
  std::vector<std::string> second = {"assets/second.pkg"};
  std::vector<std::string> first = {"assets/first.pkg"};
  loader().loadUrlList(first, rt::Handler([&] {
    log.push_back("first");
    loader().loadUrlList(second, rt::Handler([&] { log.push_back("second"); }));
  }));
  settle();
  settle();
  std::vector<std::string> loaded = {"assets/first.pkg"};
  // This group completes at once. If the first done were still held, it would run again here and
  // the log would show "first" twice.
  loader().loadUrlList(loaded, rt::Handler([&] { log.push_back("loaded"); }));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "loaded"}));
}

TEST_F(Loader, GroupsRequestedWhileOneLoadsJoinItAndOnlyTheLatestDoneRuns) {
  for (const char* f : {"installed/assets/temple.pkg", "installed/assets/evolution.pkg", "installed/assets/mail.pkg"})
    touch(f);
  std::vector<std::string> log;
  auto temple = tarvek::LoadType::getResURlByType("TYPE_TEMPLE");
  auto mail = tarvek::LoadType::getResURlByType("TYPE_MAIL");
  EXPECT_EQ(temple, (std::vector<std::string>{"assets/public.pkg", "assets/temple.pkg", "assets/evolution.pkg"}));
  loader().loadUrlList(temple, rt::Handler([&] { log.push_back("temple"); }));
  loader().loadUrlList(mail, rt::Handler([&] { log.push_back("mail"); }));
  EXPECT_TRUE(log.empty());
  settle();
  // Temple's done was replaced when the mail group joined, so it never runs, although its files
  // are loaded too.
  EXPECT_EQ(log, (std::vector<std::string>{"mail"}));
  EXPECT_FALSE(loader().isLoading());

  // Everything loaded: done runs before the call returns, and a queued path answers true at once.
  auto again = tarvek::LoadType::getResURlByType("TYPE_TEMPLE");
  loader().loadUrlList(again, rt::Handler([&] { log.push_back("again"); }));
  EXPECT_EQ(log.back(), "again");
  Value answered;
  // A path loaded by a group answers with the boolean true, whereas a repeated single load answers
  // with its bytes.
  loader().loadUrl("assets/evolution.pkg", rt::Handler([&](const Value& v) { answered = v; }));
  EXPECT_TRUE(answered.isBool() && answered.toBoolean());
}

TEST_F(Loader, AtMostSixFilesOfAGroupLoadAtOnce) {
  std::vector<std::string> list;
  for (int i = 0; i < 10; ++i) {
    touch("installed/assets/many" + std::to_string(i) + ".pkg");
    list.push_back("assets/many" + std::to_string(i) + ".pkg");
  }
  int done = 0;
  loader().loadUrlList(list, rt::Handler([&] { ++done; }));
  // Ten files are queued and six start inside the call, leaving four to wait for a free place.
  EXPECT_EQ(loader().loadsInFlight(), 6u);
  size_t most = 0;
  while (loader().isLoading()) {
    // Steps of 0 ms let the number in flight be sampled as the loads finish, not just at the end.
    w.loop.advance(0);
    most = std::max(most, loader().loadsInFlight());
  }
  EXPECT_LE(most, 6u);
  EXPECT_EQ(done, 1);
  loader().dispose("TYPE_MAIN");
  // The copy holds resolved paths, since the first call rewrote `list`; they too must be
  // recognised as loaded.
  auto loaded = list;
  loader().loadUrlList(loaded, rt::Handler([&] { ++done; }));
  EXPECT_EQ(done, 2);  // still loaded after dispose
}

TEST_F(Loader, TheStartUpGroupIsPublicThenItsThirtyPackagesEachBuiltWithTheUpdatersArtAmongThem) {
  // Order and spelling both count: the list is compared element by element, and each name is also
  // the file name opened below.
  const std::vector<std::string> group = {
      "public", "default", "loading", "loader", "frame_exchange", "frame_attack", "frame_sword", "frame_stage",
      "frame_learn_fight_unlock_up", "frame_learn_fight_unlock", "frame_glow_border", "alert", "frame_active",
      "frame_news", "frame_magic_tower_glow", "frame_main_back", "frame_sign", "frame_main", "frame_glow_active_big",
      "frame_glow_active_tab", "frame_add", "frame_strength", "frame_count_down", "frame_upgrade", "frame_shop_buy",
      "frame_shop_stars", "frame_button_glow", "frame_circle_glow", "frame_button_glow_small", "vip",
      "frame_serverconncet"};
  std::vector<std::string> expected;
  for (const auto& name : group) expected.push_back("assets/" + name + ".pkg");
  EXPECT_EQ(tarvek::LoadType::getResURlByType("TYPE_DEFAULT"), expected);
  // Every package of the group is built, and together they hold the art of the updater that shows next.
  rt::ClassDomain domain;
  // Loads into a domain of its own, so definitions made in the program's domain by other tests
  // cannot satisfy the art checks.
  for (const auto& path : expected) {
    std::ifstream in(std::string(build::binaryDir) + "/" + path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is not built";
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_TRUE(domain.loadNow(bytes, path, &error)) << path << ": " << error;
  }
  // Checked once all the packages are in, so it doesn't matter which of them holds the art.
  for (const char* art : {"png.update.btn_更新", "png.update.更新提示框", "jpg.update.更新背景"})
    EXPECT_TRUE(domain.hasDefinition(art)) << art;
}
