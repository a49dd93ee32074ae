/*
 * Checks the desktop installer, the extension through which the app calls it, and the wifi lookup.
 * The fixture registers the installer, and its helpers make one call, tick the loop once and
 * return the code that came back. A package is taken in two steps: install only stages a verified
 * file, and takeStagedPackage checks it again and unpacks it into the storage. An answer reaches a
 * callback only while one is pending, and never inside the call that asked for it.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "extensions/CommonExtension.h"
#include "extensions/DesktopInstaller.h"
#include "runtime/core/Loop.h"
#include "runtime/device/ExtensionContext.h"
#include "runtime/device/NetworkInfo.h"
#include "support/FakeUpdateServer.h"
#include "support/TestSupport.h"
#include "update/UpdateTestSupport.h"
#include "util/AndroidWifiState.h"

using tarvek::CommonExtension;
using tarvek::DesktopInstaller;
using testsupport::FakeUpdateServer;
using updatetest::Folders;
namespace fs = std::filesystem;

TEST(AndroidWifiState, AnActiveInterfaceNamedWifiInAnyCase) {
  struct Case {
    const char* name;
    std::vector<rt::NetworkInterface> list;
    bool wifi;
  };
  // The whole name has to match, whatever its case, and the interface has to be active. So wifi0
  // fails although it contains the word, and WiFi fails while it is down.
  const Case cases[] = {
      {"none", {}, false},
      {"wifi up", {{"lo", true}, {"wifi", true}}, true},
      {"WIFI up", {{"WIFI", true}}, true},
      {"WiFi down", {{"WiFi", false}}, false},
      {"wlan0 is not wifi", {{"wlan0", true}}, false},
      {"wifi0 is not wifi", {{"wifi0", true}}, false},
      {"mobile only", {{"rmnet0", true}, {"lo", true}}, false},
  };
  for (const Case& c : cases) {
    rt::NetworkInfo::setInterfaces(c.list);
    EXPECT_EQ(tarvek::AndroidWifiState::isConnectionWifi(), c.wifi) << c.name;
  }
  // Drops the list set by the cases. It is shared state and would otherwise carry over into later
  // tests.
  rt::NetworkInfo::setInterfaces(std::nullopt);
  EXPECT_FALSE(rt::NetworkInfo::interfaces().empty());  // the machine's own, loopback at least
}

namespace {

class Installer : public ::testing::Test {
protected:
  Installer() { DesktopInstaller::registerStandIn(); }
  /// Calls and waits for the answer.
  int patch(const std::string& name = build::packageName) {
    std::optional<int> got;
    CommonExtension::instance().patchApkInSD(name, "/mirsk/mirsk.apk", "/mirsk/mirsk.patch", [&](int d) { got = d; });
    EXPECT_FALSE(got);  // never inside the call
    // The answer is delivered by this tick. It has to come before the return, because the callback
    // writes to a local variable.
    loop.tick();
    EXPECT_FALSE(CommonExtension::instance().pending());
    // -100 stands for a callback that never came, so a lost answer cannot pass for one of the
    // codes the tests expect.
    return got.value_or(-100);
  }
  int install() {
    std::optional<int> got;
    CommonExtension::instance().installApkStorageInSD("/mirsk/mirsk.apk", [&](int d) { got = d; });
    loop.tick();
    return got.value_or(-100);
  }
  // Declared before server, which takes it in its constructor. Members are destroyed in reverse
  // order, so the loop also outlives the server.
  rt::Loop loop;
  Folders f;
  FakeUpdateServer server{loop};
};

}  // namespace

TEST_F(Installer, APatchBuildsTheNewPackageFromTheInstalledOne) {
  // The patch is made against server.base(), so exactly that file has to be the installed package.
  // The /mirsk paths given to the extension land under f.user().
  Folders::write(f.installed() / "app.tvk", server.base());
  Folders::write(f.user() / "mirsk/mirsk.patch", server.patch());
  EXPECT_EQ(patch(), DesktopInstaller::kDone);
  EXPECT_EQ(Folders::read(f.user() / "mirsk/mirsk.apk"), std::string(server.package().begin(), server.package().end()));
}

TEST_F(Installer, APatchThatCannotBeAppliedAnswersAFailure) {
  testsupport::TraceCapture log;
  Folders::write(f.user() / "mirsk/mirsk.patch", server.patch());
  // The patch is already in place, so the missing package is the only reason to fail. Once it is
  // written, a package name other than the app's own still gives the same code.
  EXPECT_EQ(patch(), DesktopInstaller::kNoInstalledPackage);  // nothing installed to patch
  Folders::write(f.installed() / "app.tvk", server.base());
  EXPECT_EQ(patch("com.other.app"), DesktopInstaller::kNoInstalledPackage);
  auto broken = server.patch();
  // With half of the patch missing, the call must fail without leaving a partial mirsk.apk behind.
  broken.resize(broken.size() / 2);
  Folders::write(f.user() / "mirsk/mirsk.patch", broken);
  EXPECT_EQ(patch(), DesktopInstaller::kBadPatch);
  EXPECT_FALSE(fs::exists(f.user() / "mirsk/mirsk.apk"));
  EXPECT_TRUE(log.has("patch refused"));
}

TEST_F(Installer, InstallStagesAVerifiedPackageThatTheNextStartTakes) {
  Folders::write(f.user() / "mirsk/mirsk.apk", server.package());
  EXPECT_EQ(install(), DesktopInstaller::kDone);
  EXPECT_TRUE(fs::exists(DesktopInstaller::stagedPackagePath()));

  // Does what a start does with a staged package: unpacks its files into the storage, removes the
  // staging folder and keeps the package under package/, which installedPackagePath names from
  // then on.
  ASSERT_TRUE(DesktopInstaller::takeStagedPackage());
  EXPECT_EQ(Folders::read(f.storage() / "assets/readme.txt"), "version 2");
  EXPECT_EQ(Folders::read(f.storage() / "assets/new.txt"), "new in version 2");
  EXPECT_FALSE(fs::exists(f.storage() / "staging"));
  EXPECT_EQ(DesktopInstaller::installedPackagePath(), (f.storage() / "package/app.tvk").string());
  EXPECT_FALSE(DesktopInstaller::takeStagedPackage());  // nothing staged any more
}

TEST_F(Installer, APackageThatFailsItsCheckIsNeverStaged) {
  testsupport::TraceCapture log;
  auto bad = server.package();
  // A single changed bit has to fail the check. The same bytes are later put straight into the
  // staging folder, to show that the start does not rely on the check made by install.
  bad.back() ^= 1;
  Folders::write(f.user() / "mirsk/mirsk.apk", bad);
  EXPECT_EQ(install(), DesktopInstaller::kRejected);
  EXPECT_FALSE(fs::exists(DesktopInstaller::stagedPackagePath()));
  // Damaged in the staging folder between two runs: refused at start and removed.
  Folders::write(DesktopInstaller::stagedPackagePath(), bad);
  EXPECT_FALSE(DesktopInstaller::takeStagedPackage());
  EXPECT_FALSE(fs::exists(f.storage() / "assets"));
  EXPECT_FALSE(fs::exists(DesktopInstaller::stagedPackagePath()));
}

TEST_F(Installer, PackageEntriesNeverLeaveTheStorage) {
  testsupport::TraceCapture log;
  // The package is properly signed, so its signature does not stop it; the first entry is refused
  // for its path alone. The other entry is still unpacked and the call succeeds.
  Folders::write(DesktopInstaller::stagedPackagePath(),
                 FakeUpdateServer::signPackage({{"../escape.txt", "x"}, {"ok.txt", "fine"}}, "2.0.0"));
  EXPECT_TRUE(DesktopInstaller::takeStagedPackage());
  EXPECT_FALSE(fs::exists(f.root / "escape.txt"));
  EXPECT_EQ(Folders::read(f.storage() / "ok.txt"), "fine");
  EXPECT_TRUE(log.has("skipped"));
}

TEST_F(Installer, AnswersGoToThePendingCallbackOnlyAndBadAnswersCountAsFailures) {
  // A scripted native side, to send answers of every shape.
  struct Script : rt::ExtensionBackend {
    // Does nothing, so an answer comes only when the test calls status itself.
    rt::Value call(const std::string&, const std::vector<rt::Value>&) override { return {}; }
  };
  auto script = std::make_shared<Script>();
  // The factory hands out the same object each time, so the test holds the very backend that the
  // extension talks to.
  rt::ExtensionContext::registerExtension(CommonExtension::kId, [script] { return script; });
  auto& ext = CommonExtension::instance();
  script->status("{\"data\":0}", "x");  // nothing pending: dropped
  loop.tick();
  struct Case {
    const char* code;
    int data;
  };
  // Only a number under data counts. A 7 is passed on unchanged, while the text "0", a missing
  // field and broken JSON all become -1.
  const Case cases[] = {{"{\"data\":0}", 0}, {"{\"data\":7}", 7}, {"not json", -1}, {"{\"ok\":1}", -1}, {"{\"data\":\"0\"}", -1}};
  testsupport::TraceCapture log;
  for (const Case& c : cases) {
    std::vector<int> got;
    ext.patchApkInSD(build::packageName, "a", "b", [&](int d) { got.push_back(d); });
    script->status(c.code, "patchApkInSD");
    script->status(c.code, "patchApkInSD");  // a second answer finds nothing pending
    loop.tick();
    // Both answers were sent before the tick, so a callback that ran twice would show as two
    // entries.
    EXPECT_EQ(got, std::vector<int>{c.data}) << c.code;
  }
}

TEST(CommonExtensionMissing, WithoutTheNativeSideACallFailsLater) {
  rt::Loop loop;
  testsupport::TraceCapture log;
  std::optional<int> got;
  // A missing native side is reported like an answer, as -1 on the next tick, so callers need no
  // second way to handle it.
  CommonExtension::instance().installApkStorageInSD("/mirsk/mirsk.apk", [&](int d) { got = d; });
  EXPECT_FALSE(got);
  loop.tick();
  EXPECT_EQ(got, -1);
  EXPECT_TRUE(log.has("no native extension"));
}
