/*
 * Plays whole updates against a fake server, from the version query through the question, the
 * download and the patch to the package that the next start takes. The Updater fixture puts the
 * updater on the system layer of a game world, and start() gives it a sign-in handler that only
 * counts its runs. A test sets the server's reply or fault, starts, then waits for a state, a
 * question or an alert; closing an alert is what sets off the retry. An update that succeeds ends
 * in Handed with the package staged, and sign-in runs only where there is no update to make.
 */
#include "update/Tarvek_Update.h"

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "extensions/CommonExtension.h"
#include "extensions/DesktopInstaller.h"
#include "layouts/update/LoadView.h"
#include "layouts/update/UpdateAlert.h"
#include "module/alert/AlertController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Json.h"
#include "runtime/device/NetworkInfo.h"
#include "support/FakeUpdateServer.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "ulvar/KitFixture.h"
#include "update/UpdatePackage.h"
#include "update/UpdateTestSupport.h"
#include "util/AndroidWifiState.h"
#include "util/SoftwareUtil.h"

using tarvek::DesktopInstaller;
using tarvek::Tarvek_Update;
using testsupport::FakeUpdateServer;
using updatetest::Folders;
using Query = FakeUpdateServer::Query;
using Fault = FakeUpdateServer::FileFault;
using State = Tarvek_Update::State;
namespace fs = std::filesystem;

namespace {

/// The desktop installer, whose answers the test can hold back to watch the install animation.
struct HeldInstaller : rt::ExtensionBackend {
  HeldInstaller() {
    // inner answers through the status of this object, read at the time of the answer because it
    // may be set after construction. With none set the answer is dropped. The lambda captures
    // this, so the object must not be copied or moved.
    inner.status = [this](const std::string& c, const std::string& l) {
      if (status) status(c, l);
    };
  }
  rt::Value call(const std::string& name, const std::vector<rt::Value>& args) override {
    calls.push_back(name);
    // The arguments are copied, since the caller's may be gone by the time release runs.
    if (hold) held.emplace_back(name, args);
    else inner.call(name, args);
    return {};
  }
  void release() {
    // The list is moved out first, so a call that is held while inner runs goes into a fresh list
    // and does not disturb this loop.
    auto h = std::move(held);
    for (auto& [n, a] : h) inner.call(n, a);
  }
  DesktopInstaller inner;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, std::vector<rt::Value>>> held;
  bool hold = false;
};

class Updater : public kittest::KitFixture {
protected:
  Updater() {
    // Set first, so that the traces of the setup below are kept too. The sink captures this and
    // has to be taken off before the fixture goes.
    rt::setTraceSink([this](const std::string& l) { log.push_back(l); });
    fs::create_directory_symlink(fs::path(build::binaryDir) / "assets", f.installed() / "assets");
    // A patch is applied to this file. One test removes it to make patching fail.
    Folders::write(f.installed() / DesktopInstaller::kPackageFile, server.base());
    // Hands out the fixture's own object, so a test can set hold or read calls on the installer
    // that the extension uses.
    rt::ExtensionContext::registerExtension(tarvek::CommonExtension::kId, [this] { return installer; });
    rt::NetworkInfo::setInterfaces(std::vector<rt::NetworkInterface>{{"lo", true}, {"WiFi", true}});
    tarvek::PlatformInterfaceManager::platformId = "zemra";
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::make_unique<testsupport::MemoryLink>());
    systemLayer()->addChild(updater);  // as the app puts it, under the alerts
    updater->init(server.updateUrl(), [] { return tarvek::AndroidWifiState::isConnectionWifi(); });
  }
  ~Updater() override {
    // The updater goes before the world: it sits on the world's system layer and was given the
    // world's controllers.
    if (updater->parent()) updater->parent()->removeChild(updater.get());
    updater.reset();
    world.reset();
    // The platform id and the trace sink are shared by the whole process and would reach into
    // later tests if they were left set.
    tarvek::PlatformInterfaceManager::platformId.clear();
    rt::setTraceSink(nullptr);
  }

  /// A new updater in place of the one on the screen, as at the next start.
  void renew() {
    if (updater->parent()) updater->parent()->removeChild(updater.get());
    // Setting up the new updater does part of a start's work even before startUpdate: a package
    // left in staging is unpacked, and the storage is checked for its marker.
    updater = std::make_shared<Tarvek_Update>();
    systemLayer()->addChild(updater);  // as the app puts it, under the alerts
    updater->init(server.updateUrl(), [] { return tarvek::AndroidWifiState::isConnectionWifi(); });
  }
  rt::Sprite* systemLayer() { return world->windowContainer().getSystemLayer().get(); }
  void start() {
    updater->startUpdate(rt::Handler([this] { ++signIns; }), world->controllerContainer);
  }
  bool waitFor(const std::function<bool()>& pred) { return loop.runUntil(pred, 20000); }
  const auto& alerts() { return world->controllerContainer->alertController->queue(); }
  bool alertShows(const char* text) { return !alerts().empty() && alerts().front().text == text; }
  /// Taps the alert shown away (it closes on a tap anywhere).
  void closeAlert() {
    world->controllerContainer->alertController->tap();
    frame();
  }
  // Gives an empty text while no load view is up, so it can be polled at any time. progressText
  // and barStep need the view to exist.
  std::string tip() { return updater->loadView() ? updater->loadView()->tipsTxt->text() : ""; }
  std::string progressText() { return updater->loadView()->progressTxt->text(); }
  // The bar's value runs from 0 to 1. Rounding gives step 12 for 0.12 even if the stored value
  // lies just below it.
  int barStep() { return int(std::lround(updater->loadView()->progressBar->value() * 100)); }
  bool asked() { return waitFor([&] { return updater->question() != nullptr; }); }
  void tapOk() {
    frame();
    // ASSERT_TRUE leaves only this helper, not the test that called it, so a missed tap shows up
    // again in the waits that follow.
    ASSERT_TRUE(driver.tap(*updater->question()->okBtn));
  }
  std::string staged() { return Folders::read(DesktopInstaller::stagedPackagePath()); }
  static std::string text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
  bool logged(const std::string& part) {
    for (auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  Folders f;
  FakeUpdateServer server{loop};
  // Made before the constructor body runs, which registers a factory for it.
  std::shared_ptr<HeldInstaller> installer = std::make_shared<HeldInstaller>();
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  std::shared_ptr<Tarvek_Update> updater = std::make_shared<Tarvek_Update>();
  screens::ScreenDriver driver{*stage, loop};
  std::vector<std::string> log;
  int signIns = 0;
};

}  // namespace

TEST(TarvekUpdateText, ProgressFiguresAndTheQueryAddress) {
  EXPECT_EQ(Tarvek_Update::percentOf(12582912 / 2, 0), 50);  // no total: 12 MiB assumed
  // 99.9 percent is shown as 99, so with a known total 100 appears only when the last byte is in.
  EXPECT_EQ(Tarvek_Update::percentOf(999, 1000), 99);          // rounded down
  EXPECT_EQ(Tarvek_Update::percentOf(1000, 1000), 100);
  // The index counts from 0 but is shown from 1, so 0 of 1 reads 1/1.
  EXPECT_EQ(Tarvek_Update::progressText(0, 1, 37), "正在加载资源（1/1） 37%");
  EXPECT_EQ(Tarvek_Update::progressText(1, 3, 0), "正在加载资源（2/3） 0%");
  // The JSON is percent-encoded as one value: braces, quotes and colon become %7B, %22, %3A and
  // %7D, while the dots of the version stay.
  EXPECT_EQ(Tarvek_Update::queryUrl("http://h/game_server/update.php", "zemra", "1.0.0"),
            "http://h/game_server/update.php?platform=zemra&params=%7B%22version%22%3A%221.0.0%22%7D");
}

TEST_F(Updater, NoUpdateRunsSignInWithNothingShown) {
  start();
  ASSERT_TRUE(waitFor([&] { return signIns > 0; }));
  EXPECT_EQ(signIns, 1);
  EXPECT_EQ(updater->numChildren(), 0);
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(server.queries(), 1u);
  const auto q = server.http().requestsTo(FakeUpdateServer::kQueryPath)[0];
  ASSERT_EQ(q.query.size(), 2u);
  EXPECT_EQ(q.query[0].first, "platform");
  EXPECT_EQ(q.query[0].second, "zemra");
  EXPECT_EQ(q.query[1].first, "params");
  // The server has decoded the query by now, so the plain JSON is compared here.
  EXPECT_EQ(q.query[1].second, std::string("{\"version\":\"") + build::version + "\"}");
  // The address that was fetched contains params=, so finding it in the log would mean that the
  // address was traced with its query.
  EXPECT_FALSE(logged("params="));
}

TEST_F(Updater, ASelfUpdatingChannelGoesOnAtOnceAndSendsNothing) {
  // The list is shared and keeps these names after the test. The fixture's default platform is not
  // among them, so other tests still send their query.
  Tarvek_Update::selfUpdatingChannels() = {"channelA", "channelB", "channelC"};
  tarvek::PlatformInterfaceManager::platformId = "channelB";
  start();
  // Checked before any tick: on this path the handler runs inside startUpdate, without waiting for
  // the loop.
  EXPECT_EQ(signIns, 1);
  // Gives a request sent by mistake the time to reach the server before they are counted.
  for (int i = 0; i < 10; ++i) loop.tick();
  EXPECT_EQ(server.http().requests().size(), 0u);
}

TEST_F(Updater, TheWifiStatePicksTheQuestionsSecondLine) {
  server.setQuery(Query::Complete);
  for (bool wifi : {true, false}) {
    // rmnet0 is active in both rounds, so a check for just any active interface would pick the
    // wifi line in the second one.
    rt::NetworkInfo::setInterfaces(std::vector<rt::NetworkInterface>{{"wifi", wifi}, {"rmnet0", true}});
    renew();
    start();
    ASSERT_TRUE(asked());
    EXPECT_EQ(updater->state(), State::Asking);
    EXPECT_EQ(tip(), Tarvek_Update::kUpdatingTip);
    EXPECT_EQ(updater->question()->updateTipsTxt->text(),
              std::string(Tarvek_Update::kQuestionLine) + "\n" + (wifi ? Tarvek_Update::kWifiLine : Tarvek_Update::kNoWifiLine));
    // The question is centred on a width of 640.
    EXPECT_EQ(updater->question()->x(), (640 - updater->question()->width()) / 2);
    EXPECT_EQ(signIns, 0);
    driver.screenshot(wifi ? "update_question_with_wifi" : "update_question_without_wifi");
  }
}

TEST_F(Updater, ACompletePackageIsDownloadedCheckedStagedAndTheStorageEmptiedInsideItsRoot) {
  server.setQuery(Query::Complete);
  // The offered address now has a query of its own, so the time has to be joined with an
  // ampersand, as the target check below confirms.
  server.setResourceQuery("v=2");
  const fs::path outside = f.root / "outside";
  Folders::write(outside / "precious.txt", "keep me");
  Folders::write(f.storage() / "assets/old.pkg", "old download");
  // This link leads out of the storage. Emptying it must remove the link and leave precious.txt
  // alone.
  fs::create_directory_symlink(outside, f.storage() / "linked");
  start();
  ASSERT_TRUE(asked());
  tapOk();
  EXPECT_EQ(updater->question(), nullptr);
  EXPECT_EQ(tip(), Tarvek_Update::kDownloadingTip);
  std::vector<std::string> texts, tips;
  // The predicate also records: whenever the text or the tip differs from the last one seen, it is
  // added. That is how the test can tell that no other tip appeared along the way.
  ASSERT_TRUE(waitFor([&] {
    if (texts.empty() || texts.back() != progressText()) texts.push_back(progressText());
    if (tips.empty() || tips.back() != tip()) tips.push_back(tip());
    return updater->state() == State::Handed;
  }));
  EXPECT_EQ(texts.back(), "正在加载资源（1/1） 100%");
  EXPECT_EQ(barStep(), 100);
  EXPECT_EQ(tips, std::vector<std::string>{Tarvek_Update::kDownloadingTip});  // never the installing tip
  const auto file = server.http().requestsTo(FakeUpdateServer::kPackagePath);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].target.find("/files/app.tvk?v=2&time="), 0u);
  EXPECT_EQ(Folders::read(f.user() / "mirsk/mirsk.apk"), text(server.package()));
  EXPECT_EQ(staged(), text(server.package()));
  // A complete package needs no patching, so the install is the only call made to the native side.
  EXPECT_EQ(installer->calls, std::vector<std::string>{"installApkStorageInSD"});
  // The storage is empty but for its marker and the staged package; the link went, not what it named.
  EXPECT_FALSE(fs::exists(f.storage() / "assets"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(f.storage() / "linked")));
  EXPECT_EQ(Folders::read(outside / "precious.txt"), "keep me");
  EXPECT_TRUE(fs::exists(f.storage() / tarvek::FileStreamUtil::kStorageMarker));
  EXPECT_EQ(signIns, 0);  // updating is mandatory: sign-in never starts
  driver.screenshot("update_complete_package_downloaded_and_handed_over");

  // The next start's updater takes it.
  renew();
  EXPECT_EQ(Folders::read(f.storage() / "assets/readme.txt"), "version 2");
  EXPECT_FALSE(fs::exists(DesktopInstaller::stagedPackagePath()));
  // The version now comes from the package just unpacked, and the second query sends it. With the
  // old version the server would be asked for the same update again.
  EXPECT_EQ(tarvek::SoftwareUtil::getSoftwareVer(), "2.0.0");
  start();
  ASSERT_TRUE(waitFor([&] { return server.queries() == 2; }));
  EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kQueryPath)[1].param("params"), "{\"version\":\"2.0.0\"}");
}

TEST_F(Updater, APatchShowsTheInstallAnimationAndInstallsThePatchedPackage) {
  server.setQuery(Query::Patch);
  // Holds the patch answer back, so the updater stays in Patching while the clock is moved by
  // hand.
  installer->hold = true;
  start();
  ASSERT_TRUE(asked());
  tapOk();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Patching; }));
  EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPatchPath)[0].target.find("/files/app.patch?time="), 0u);
  EXPECT_EQ(Folders::read(f.user() / "mirsk/mirsk.patch"), text(server.patch()));
  EXPECT_EQ(tip(), Tarvek_Update::kInstallingTip);
  EXPECT_EQ(progressText(), "");
  EXPECT_EQ(barStep(), 1);
  // The bar starts at 1 and gains a step every 200 ms: after 199 ms it is still at 1, after 200 ms
  // at 2, and 2000 ms more add ten steps to make 12.
  loop.advance(199);
  EXPECT_EQ(barStep(), 1);
  loop.advance(1);
  EXPECT_EQ(barStep(), 2);
  loop.advance(2000);
  EXPECT_EQ(barStep(), 12);
  driver.screenshot("update_patch_installing_bar_moving");
  // Another 100 steps would take it from 12 to 112, so this shows that it is held at 100.
  loop.advance(200 * 100);
  EXPECT_EQ(barStep(), 100);  // stops at its last step
  // Switched off before the release, because the install that follows the patch answer is a new
  // call and would be held as well.
  installer->hold = false;
  installer->release();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  EXPECT_EQ(installer->calls, (std::vector<std::string>{"patchApkInSD", "installApkStorageInSD"}));
  EXPECT_EQ(Folders::read(f.user() / "mirsk/mirsk.apk"), text(server.package()));
  EXPECT_EQ(staged(), text(server.package()));
  const int step = barStep();
  loop.advance(1000);
  EXPECT_EQ(barStep(), step);  // the animation stopped with the answer
}

TEST_F(Updater, AnOfferThatNeverInstallsStopsAfterThreeTriesAndTheNextTapAsksTheServerAgain) {
  server.setQuery(Query::Patch);
  // The downloads succeed in this test; it is the patch call that fails each time.
  fs::remove(f.installed() / DesktopInstaller::kPackageFile);  // nothing to patch
  Folders::write(f.storage() / "assets/old.pkg", "old download");
  start();
  ASSERT_TRUE(asked());
  tapOk();
  // Closing each alert but the last downloads the patch again without a new query. The last one
  // has a different text, and closing it goes back to the server instead.
  for (int attempt = 1; attempt <= Tarvek_Update::kMaxInstallTries; ++attempt) {
    const char* expected = attempt < Tarvek_Update::kMaxInstallTries ? Tarvek_Update::kInstallFailText
                                                                     : Tarvek_Update::kCannotInstallText;
    ASSERT_TRUE(waitFor([&] { return alertShows(expected); })) << attempt;
    EXPECT_EQ(tip(), Tarvek_Update::kInstallFailTip);
    EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPatchPath).size(), size_t(attempt));  // downloaded anew
    // The used patch is removed after a failure, so the next try cannot pick up the old file.
    EXPECT_FALSE(fs::exists(f.user() / "mirsk/mirsk.patch")) << attempt;
    EXPECT_TRUE(fs::exists(f.storage() / "assets/old.pkg"));  // nothing wiped before a verified package
    frame();
    if (attempt == 1) driver.screenshot("update_patch_failed_with_retry");
    if (attempt == Tarvek_Update::kMaxInstallTries) driver.screenshot("update_cannot_be_installed");
    EXPECT_EQ(server.queries(), 1u);
    closeAlert();
  }
  // The server is asked again, with nothing but the version, and its offer is put to the player anew.
  ASSERT_TRUE(asked());
  const auto queries = server.http().requestsTo(FakeUpdateServer::kQueryPath);
  ASSERT_EQ(queries.size(), 2u);
  for (const auto& q : queries)
    EXPECT_EQ(q.param("params"), std::string("{\"version\":\"") + tarvek::SoftwareUtil::getSoftwareVer() + "\"}");
  // Failed patches do not make the updater switch to the complete package by itself.
  EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPackagePath).size(), 0u);
  EXPECT_EQ(signIns, 0);
}

TEST_F(Updater, APackageWithABadSignatureIsNeverInstalledAndTheRetryFetchesItAgain) {
  server.setQuery(Query::Complete);
  const auto good = server.package();
  auto bad = good;
  // One changed bit leaves the length as it was, so the download succeeds and only the signature
  // check can fail. That is why the install text is expected and not the download text.
  bad[bad.size() / 2] ^= 0x10;
  server.setPackage(bad);
  Folders::write(f.storage() / "assets/old.pkg", "old download");
  start();
  ASSERT_TRUE(asked());
  tapOk();
  ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kInstallFailText); }));
  EXPECT_EQ(tip(), Tarvek_Update::kInstallFailTip);
  // The updater checks the file before it calls the installer or empties the storage, so neither
  // has been touched yet.
  EXPECT_TRUE(installer->calls.empty());
  EXPECT_FALSE(fs::exists(DesktopInstaller::stagedPackagePath()));
  EXPECT_TRUE(fs::exists(f.storage() / "assets/old.pkg"));
  EXPECT_TRUE(logged("signature check failed"));
  // Put in place before the alert is closed, since the close starts the next download.
  server.setPackage(good);
  closeAlert();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  EXPECT_EQ(staged(), text(good));
}

TEST_F(Updater, AFailedDownloadShowsAnAlertWhoseCloseDownloadsAgain) {
  server.setQuery(Query::Complete);
  for (Fault fault : {Fault::NotFound, Fault::CutShort}) {
    // A package staged by the round before would be taken by renew() and change the installed
    // version. Removing it makes both rounds start alike.
    fs::remove_all(f.storage() / DesktopInstaller::kStagingFolder);
    server.http().clearRequests();
    // The fault covers one request only, so the first download fails and the retry gets the whole
    // file.
    server.setFileFault(fault, 1);
    renew();
    start();
    ASSERT_TRUE(asked());
    tapOk();
    ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kDownloadFailText); })) << int(fault);
    // The state stays at the failed step while the alert is up. The retry repeats that step alone,
    // which gives two package requests but one query.
    EXPECT_EQ(updater->state(), State::Downloading);
    if (fault == Fault::NotFound) driver.screenshot("update_download_failed_with_retry");
    closeAlert();
    ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; })) << int(fault);
    EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPackagePath).size(), 2u);
    EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kQueryPath).size(), 1u);  // the download, not the query
    EXPECT_EQ(staged(), text(server.package()));
  }
}

TEST_F(Updater, AFailedWriteShowsTheDownloadAlertAndTheRetryWritesItAgain) {
  server.setQuery(Query::Complete);
  // The inner folder keeps mirsk.apk from being an empty directory, which a plain remove could
  // clear away before the write.
  fs::create_directories(f.user() / "mirsk/mirsk.apk/in_the_way");  // a folder where the file goes
  start();
  ASSERT_TRUE(asked());
  tapOk();
  ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kDownloadFailText); }));
  EXPECT_TRUE(logged("could not be written"));
  // The obstacle has to go before the alert is closed, or the retry would meet it again.
  fs::remove_all(f.user() / "mirsk/mirsk.apk");
  closeAlert();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  EXPECT_EQ(staged(), text(server.package()));
}

TEST_F(Updater, APatchedPackageThatFailsItsCheckIsNotKeptAndTheRetryDownloadsThePatchAgain) {
  server.setQuery(Query::Patch);
  const auto good = server.patch();
  auto forged = server.package();
  forged[forged.size() - 3] ^= 0x20;
  // The patch itself is well formed but yields a package with one wrong bit. Patching therefore
  // succeeds, and only the check of its result can fail.
  server.setPatch(FakeUpdateServer::makePatch(server.base(), forged));  // damaged on the way, once
  start();
  ASSERT_TRUE(asked());
  tapOk();
  ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kInstallFailText); }));
  // The install call is absent: the patched file was refused before it got that far.
  EXPECT_EQ(installer->calls, std::vector<std::string>{"patchApkInSD"});
  EXPECT_TRUE(logged("signature check failed"));
  EXPECT_FALSE(fs::exists(f.user() / "mirsk/mirsk.apk"));  // the failed result is not kept
  server.setPatch(good);
  closeAlert();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  EXPECT_EQ(staged(), text(server.package()));
  // The same offer again: the patch downloaded anew, with no second query and no complete package.
  EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPatchPath).size(), 2u);
  EXPECT_EQ(server.http().requestsTo(FakeUpdateServer::kPackagePath).size(), 0u);
  EXPECT_EQ(server.queries(), 1u);
}

TEST_F(Updater, AStalledDownloadFailsAfter30SecondsWithItsRetry) {
  server.setQuery(Query::Complete);
  // Large enough for half of it to show a share of the assumed 12 MiB when no length is sent.
  std::string big(3 << 20, '\0');
  // Fills the data with a repeatable sequence that hardly compresses, so the package stays near 3
  // MiB however it is packed. The unsigned arithmetic wraps at 32 bits by definition, and the top
  // byte is used because the low bits of such a sequence repeat quickly.
  uint32_t x = 1;
  for (char& ch : big) ch = char((x = x * 1103515245 + 12345) >> 24);
  server.setPackage(FakeUpdateServer::signPackage({{"assets/big.bin", big}}, "2.0.0"));
  for (Fault fault : {Fault::Stall, Fault::NoLengthStall}) {
    fs::remove_all(f.storage() / DesktopInstaller::kStagingFolder);
    server.setFileFault(fault, 1);
    renew();
    start();
    ASSERT_TRUE(asked());
    tapOk();
    const size_t half = server.package().size() / 2;
    // A total of 0 selects the assumed 12 MiB. Half of the file then shows as roughly 12 percent
    // (1.5 of 12 MiB), against about 50 when the length is known.
    const double total = fault == Fault::Stall ? double(server.package().size()) : 0;
    const std::string expected = Tarvek_Update::progressText(0, 1, Tarvek_Update::percentOf(double(half), total));
    ASSERT_TRUE(waitFor([&] { return progressText() == expected; })) << progressText();
    if (fault == Fault::Stall) driver.screenshot("update_download_stalled_at_half");
    // The whole limit passes in one step, and the alert is checked right after it without another
    // wait, so a failure that came later would not count.
    loop.advance(tarvek::FileStreamUtil::kInactivityMs);
    ASSERT_TRUE(alertShows(Tarvek_Update::kDownloadFailText)) << int(fault) << " " << alerts().size() << (alerts().empty() ? "" : alerts().front().text);
    closeAlert();
    ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
    EXPECT_EQ(staged(), text(server.package()));
  }
}

TEST_F(Updater, BadQueryRepliesAndTimeOutsGetTheAlertAndAskAgain) {
  struct Case {
    const char* name;
    Query query;
    bool timesOut;
  };
  const Case cases[] = {
      {"not JSON", Query::NotJson, false},
      {"no data", Query::NoData, false},
      {"HTTP 500", Query::ServerError, false},
      {"resource_url not on the web", Query::FileResource, false},
      {"a 2 MiB reply", Query::Oversized, false},
      {"10,000 nested arrays", Query::DeeplyNested, false},
      {"no answer in 20 s", Query::Stall, true},
  };
  for (const Case& c : cases) {
    server.http().clearRequests();
    server.setQuery(c.query);
    renew();
    // The count runs on over the cases, so each one compares with its own starting value.
    const int before = signIns;
    const double sent = loop.now();
    start();
    if (c.timesOut) {
      // The clock is moved only once the server is holding the query; before that the request
      // might not have arrived.
      ASSERT_TRUE(waitFor([&] { return server.http().stalled() == 1; })) << c.name;
      // The timeout counts from the start, and the wait above has used some of it. If that took 30
      // ms, this advances by the timeout less 31 ms, to 1 ms before the end.
      loop.advance(sent + Tarvek_Update::kQueryTimeoutMs - 1 - loop.now());
      EXPECT_TRUE(alerts().empty()) << c.name << ": " << (alerts().empty() ? "" : alerts().front().text) << alerts().size();
      loop.advance(1);
    }
    ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kQueryFailText); })) << c.name;
    // A failed query brings up the alert alone; the load view has not been shown yet.
    EXPECT_EQ(updater->numChildren(), 0) << c.name;
    if (c.query == Query::NotJson) driver.screenshot("update_query_failed_alert");
    // Set before the close. Sign-in can then run only if closing the alert really sends a second
    // query.
    server.setQuery(Query::NoUpdate);
    closeAlert();
    ASSERT_TRUE(waitFor([&] { return signIns == before + 1; })) << c.name;
    EXPECT_EQ(server.queries(), 2u) << c.name;
  }
  EXPECT_EQ(server.http().requestsTo("/etc/hostname").size(), 0u);
}

TEST_F(Updater, HostileDownloadsEndInTheDownloadAlertAndTheRetryFetchesTheFile) {
  struct Case {
    const char* name;
    Fault fault;
    const char* logged;
  };
  const Case cases[] = {
      {"300 MiB announced", Fault::Announces300MiB, "larger than the cap of 268435456 bytes"},
      {"grows past the cap without a length", Fault::GrowsWithoutLength, "larger than the cap of 1048576 bytes"},
      {"a chain of 6 redirects", Fault::Redirects, "Number of redirects hit maximum"},
      {"a redirect to ftp://", Fault::RedirectToFtp, "a redirect to ftp:// refused"},
  };
  server.setQuery(Query::Complete);
  // Five redirects are still followed, so six is the shortest chain that fails.
  server.setRedirectHops(6);
  server.setGrowth(3 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cap is lowered for the growing file only, so its traffic stays small; the rest meet the real one.
    tarvek::FileStreamUtil::setMaxDownloadBytes(c.fault == Fault::GrowsWithoutLength ? 1 << 20
                                                                                      : tarvek::UpdatePackage::kMaxBytes);
    fs::remove_all(f.storage() / DesktopInstaller::kStagingFolder);
    fs::remove(f.user() / "mirsk/mirsk.apk");  // from the case before
    server.http().clearRequests();
    server.setFileFault(c.fault, 1);
    // Emptied in each round, so that the message looked for below can only come from this case.
    log.clear();
    renew();
    start();
    ASSERT_TRUE(asked());
    tapOk();
    ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kDownloadFailText); }));
    EXPECT_TRUE(logged(c.logged));
    // A refused download leaves nothing under the final name, not even the part that had arrived.
    EXPECT_FALSE(fs::exists(f.user() / "mirsk/mirsk.apk"));
    closeAlert();
    ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
    EXPECT_EQ(staged(), text(server.package()));
  }
}

TEST_F(Updater, TheTracesOfAFailedUpdateHoldNoQuery) {
  server.setQuery(Query::Complete);
  server.setResourceQuery("token=Sig-T0ken%2Fx");
  // Two different failures follow each other. The first request gets a 404, and its retry gets a
  // package with one wrong bit, so both the download and the check write their traces before the
  // good package ends the test.
  server.setFileFault(Fault::NotFound, 1);
  const auto good = server.package();
  auto bad = good;
  bad[bad.size() / 2] ^= 0x10;
  server.setPackage(bad);
  start();
  ASSERT_TRUE(asked());
  tapOk();
  ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kDownloadFailText); }));
  closeAlert();
  ASSERT_TRUE(waitFor([&] { return alertShows(Tarvek_Update::kInstallFailText); }));
  server.setPackage(good);
  closeAlert();
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  // Shows that the failure was traced at all. On an empty log the search for forbidden parts below
  // would pass without proving anything.
  EXPECT_TRUE(logged("HTTP 404"));
  EXPECT_TRUE(logged("/files/app.tvk"));  // the failing address is named, by its path
  // token comes from the offered address, time= from the loader, and params and version%22 from
  // the version query, so the addresses of both kinds of request are covered.
  for (const auto& line : log)
    for (const char* part : {"T0ken", "token", "time=", "params", "version%22"}) EXPECT_EQ(line.find(part), std::string::npos) << line;
}

TEST_F(Updater, AStorageFolderFromBeforeItsMarkerIsNotEmptiedAndTheUpdateSaysSo) {
  server.setQuery(Query::Complete);
  fs::remove(f.storage() / tarvek::FileStreamUtil::kStorageMarker);
  // Without this file the folder would hold only what the app made, and renew() could mark it
  // again.
  Folders::write(f.storage() / "not-ours.txt", "kept");
  renew();
  EXPECT_TRUE(logged("predates its marker"));
  start();
  ASSERT_TRUE(asked());
  tapOk();
  // The refusal to empty the storage does not stop the update: the package is still handed over,
  // and the old contents stay beside it.
  ASSERT_TRUE(waitFor([&] { return updater->state() == State::Handed; }));
  EXPECT_TRUE(logged("the storage was not emptied"));
  EXPECT_EQ(Folders::read(f.storage() / "not-ours.txt"), "kept");
}
