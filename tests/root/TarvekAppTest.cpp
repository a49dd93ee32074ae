// The application class up to the sign-in, headless on a virtual clock: the logos, the font, the SDK start
// with its retry, the kit and the game world, the stage rule, the back key, the background and the packages
// start-up cannot do without.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "BuildSettings.h"
#include "GlobalData.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "extensions/AndroidLib.h"
#include "extensions/ZemraSdk.h"
#include "module/alert/AlertController.h"
#include "module/sound/SoundController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Loop.h"
#include "runtime/device/Device.h"
#include "runtime/device/RecordingExtension.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/FakeUpdateServer.h"
#include "support/Screens.h"
#include "support/TestSupport.h"
#include "tarvek.h"

namespace fs = std::filesystem;
using App = tarvek::tarvek;

namespace {

/// A platform that answers its start at once and takes no exit.
struct PlainPlatform : tarvek::PlatformInterface {
  bool showLogo() override { return false; }
  void init(const rt::Handler& done) override { done.execute(); }
  // False leaves the back key to the app itself: without a world it requests the exit, and with
  // one it queues the exit question.
  bool exit() override { return false; }
  void intoGame(const std::string&, const std::string&, int32_t, const std::string&, const std::string&) override {}
};

// Gives each test its own directory tree and scripted SDK, push service and update server. Files,
// sdkInitCode and makePlatform have to be set before launch(), because the app's settings are
// copied there and the SDK's first answer is read when its context is made.
class AppStart : public ::testing::Test {
protected:
  AppStart() {
    // The process id and the fixture's address keep the trees of test processes running side by
    // side apart.
    dir = fs::temp_directory_path() / ("tarvek-app-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir / "storage");
    fs::create_directories(dir / "installed");
    // The two packages start-up needs and the two logos it can do without.
    for (const char* f : {"assets/embed.pkg", "assets/loader.pkg", "platform_logo.png", "icons/logo.png"}) install(f);
    // A context disposes its backend when it goes: each adapter gets a backend of its own.
    rt::ExtensionContext::registerExtension(tarvek::ZemraSdk::EXTENSION_ID, [this] {
      // This runs when a context is created, not at registration, so sdkInitCode is read late and
      // sdk points at the newest backend.
      sdk = std::make_shared<rt::RecordingExtension>();
      sdk->answerWithStatus("init", "Init", sdkInitCode);
      return sdk;
    });
    rt::ExtensionContext::registerExtension(tarvek::AndroidLib::EXTENSION_ID, [this] { return push; });
    // The exit request is static and outlives a test, so it is cleared here and again in the
    // destructor.
    rt::Device::resetExit();
  }
  ~AppStart() override {
    // The stage shares ownership of its child, so the app has to leave the stage before the reset
    // can destroy it. Both happen while the stage and the loop are still alive.
    if (app) stage->removeChild(app);
    app.reset();
    rt::Device::resetExit();
    // With an error code, a file that cannot be deleted is ignored; the throwing form would end
    // the process from inside a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Copies a file from the build output to the same relative path in this test's tree. Installing
  // twice overwrites, and a missing source throws and so fails the test.
  void install(const std::string& rel) {
    fs::create_directories((dir / "installed" / rel).parent_path());
    fs::copy_file(fs::path(build::binaryDir) / rel, dir / "installed" / rel, fs::copy_options::overwrite_existing);
  }
  void remove(const std::string& rel) { fs::remove(dir / "installed" / rel); }

  // Starts from the build's settings and redirects the storage, the installed files and the update
  // address to the fixture, so a test can delete files without touching the build output.
  App::Settings settings() {
    auto s = App::Settings::fromBuild();
    s.storageDir = (dir / "storage").string() + "/";
    s.installedDir = (dir / "installed").string() + "/";
    s.makePlatform = makePlatform;
    s.updateUrl = updates.updateUrl();
    return s;
  }
  void launch() {
    app = std::make_shared<App>(settings());
    stage->addChild(app);
  }
  // Runs the loop until the condition holds and returns false at the limit of 20000, so the result
  // has to be asserted.
  bool waitFor(const std::function<bool()>& pred) { return loop.runUntil(pred, 20000); }

  // Declared first and so destroyed last: the update server below holds a reference to it.
  rt::Loop loop;
  rt::StagePtr stage = rt::Stage::create();
  /// Answers that no update is needed.
  testsupport::FakeUpdateServer updates{loop};
  /// The SDK's answer to its start.
  std::string sdkInitCode = "0";
  // Null until the app creates the SDK's context, so tests touch it only after start-up has come
  // that far.
  std::shared_ptr<rt::RecordingExtension> sdk;
  std::shared_ptr<rt::RecordingExtension> push = std::make_shared<rt::RecordingExtension>();
  std::shared_ptr<App> app;
  fs::path dir;
  /// Empty: the Zemra adapter over the scripted SDK.
  std::function<std::shared_ptr<tarvek::PlatformInterface>()> makePlatform;
};

TEST_F(AppStart, RunsFromTheLogosToTheSignInInOrder) {
  testsupport::TraceCapture trace;
  launch();
  EXPECT_TRUE(rt::Device::keepAwake());
  ASSERT_TRUE(waitFor([&] { return app->logoShown() == App::Logo::Platform; }));
  screens::save(*stage, "app_start_platform_logo");
  // Compared with >= because the condition only samples the step: a short step can pass between
  // two looks, and == would then wait in vain.
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::FontRegistered; }));
  // The push service is registered under the platform id before the SDK starts.
  EXPECT_EQ(push->functions(), (std::vector<std::string>{"init", "set_tags"}));
  // Index 1 is the set_tags call, by the order checked just above.
  EXPECT_EQ(push->calls()[1].args[0].toString(), "zemra");
  ASSERT_TRUE(waitFor([&] { return app->gameWorld() != nullptr; }));
  EXPECT_EQ(tarvek::PlatformInterfaceManager::controllerContainer, app->gameWorld()->controllerContainer);
  EXPECT_EQ(tarvek::PlatformInterfaceManager::platformId, "zemra");
  EXPECT_EQ(tarvek::PlatformInterfaceManager::userServerGateWay, build::entryUrl);
  ASSERT_TRUE(waitFor([&] { return app->logoShown() == App::Logo::Game; }));
  // The game logo lies above the window container, which lies above where the platform logo was.
  EXPECT_EQ(app->getChildAt(app->numChildren() - 1)->width(), 640);
  screens::save(*stage, "app_start_game_logo");
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::SigningIn; }));
  EXPECT_EQ(app->logoShown(), App::Logo::None);
  EXPECT_EQ(app->stopReason(), "");
}

TEST_F(AppStart, AnOfferedUpdateHoldsStartUpBeforeTheSignIn) {
  updates.setQuery(testsupport::FakeUpdateServer::Query::Complete);
  // A start without an offered update reaches the sign-in without this package, so the fixture
  // leaves it out.
  install("assets/update.pkg");
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() == App::Step::Preloaded && updates.queries() == 1; }));
  ASSERT_TRUE(waitFor([&] {
    auto& layer = *app->gameWorld()->windowContainer().getSystemLayer();
    // The layer is empty until the updater opens, so the count is checked before child 0 is read;
    // the cast gives null for a child that is no container.
    auto* updater = layer.numChildren() > 0 ? dynamic_cast<rt::Container*>(layer.getChildAt(0).get()) : nullptr;
    return updater && updater->numChildren() == 2;  // the progress view and the question over it
  }));
  // Time passes with the question unanswered. If the step still stands at Preloaded afterwards,
  // start-up is held and not merely slow.
  loop.advance(5000);
  EXPECT_EQ(app->step(), App::Step::Preloaded);
  screens::save(*stage, "app_start_held_by_the_update_question");
}

TEST_F(AppStart, MissingLogosAreSkipped) {
  remove("platform_logo.png");
  remove("icons/logo.png");
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::SigningIn; }));
  EXPECT_EQ(app->logoShown(), App::Logo::None);
}

TEST_F(AppStart, AMissingFontOrLoaderPackageEndsStartUpWithAMessage) {
  struct Case {
    const char* removed;
    const char* reason;
  };
  for (const Case& c : {Case{"assets/embed.pkg", "the font package assets/embed.pkg is missing"},
                        Case{"assets/loader.pkg", "the package assets/loader.pkg is missing"}}) {
    SCOPED_TRACE(c.removed);
    // Both packages are put back first, so the second case lacks only the loader and cannot stop
    // at the font package removed by the first.
    for (const char* f : {"assets/embed.pkg", "assets/loader.pkg"}) install(f);
    remove(c.removed);
    rt::Device::resetExit();
    testsupport::TraceCapture trace;
    // There is no app on the first pass. On the second, the ended app has to leave the stage
    // before the next one joins it.
    if (app) stage->removeChild(app);
    app.reset();
    launch();
    ASSERT_TRUE(waitFor([&] { return app->step() == App::Step::Ended; }));
    EXPECT_EQ(app->stopReason(), c.reason);
    EXPECT_TRUE(rt::Device::exitRequested());
    EXPECT_EQ(rt::Device::exitCode(), 1);
    EXPECT_TRUE(trace.has(c.reason));
  }
}

TEST_F(AppStart, AnSdkThatDoesNotStartShowsARetryAndGoesOnFromCodeZero) {
  // Set before launch(), since the backend takes its answer when the context is made.
  sdkInitCode = "-3";
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::FontRegistered; }));
  // Gives the failed answer time to arrive and the notice time to show; no world may come of it.
  loop.advance(100);
  EXPECT_EQ(app->gameWorld(), nullptr);
  auto notice = app->getChildAt(app->numChildren() - 1);  // held: the retry takes it off and drops it
  screens::save(*stage, "app_start_sdk_failed_retry");
  // The answer is changed on the live backend, as a new sdkInitCode would reach only a context
  // created later.
  sdk->answerWithStatus("init", "Init", "0");
  // A press and release in the middle of the 640 by 960 design, which the retry notice takes as
  // its tap.
  stage->pointerDown(320, 480);
  stage->pointerUp(320, 480);
  ASSERT_TRUE(waitFor([&] { return app->gameWorld() != nullptr; }));
  EXPECT_EQ(notice->parent(), nullptr);
  // Other SDK calls may lie in between, so only the starts are counted: the one that failed and
  // the retry.
  std::vector<std::string> inits;
  for (const auto& f : sdk->functions())
    if (f == "init") inits.push_back(f);
  EXPECT_EQ(inits.size(), 2u);
}

TEST_F(AppStart, BackgroundLowersTheFrameRateAndForegroundRestoresIt) {
  launch();
  // Before the game world exists: only the frame rate changes.
  stage->setActive(false);
  // At 0.01 frames a second one frame lasts 100 seconds, so drawing all but stops.
  EXPECT_DOUBLE_EQ(stage->frameRate(), 0.01);
  stage->setActive(true);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 30);
}

TEST_F(AppStart, BackgroundStopsTheMusicOnceTheWorldExistsAndForegroundStartsItAgain) {
  for (const char* f : {"sound/bFight.mp3", "sound/bNormal.mp3", "sound/cMagicTower.mp3", "sound/cFight.mp3",
                        "sound/cNormal.mp3"})
    install(f);
  auto backend = std::make_unique<rt::RecordingSoundBackend>();
  // The backend moves into the global slot on the next line; this raw pointer stays valid until
  // install(nullptr) at the end.
  auto* sounds = backend.get();
  rt::SoundBackend::install(std::move(backend));
  launch();
  ASSERT_TRUE(waitFor([&] { return app->gameWorld() != nullptr; }));
  auto& sound = *app->gameWorld()->controllerContainer->soundController;
  bool loaded = false;
  sound.load(rt::Handler([&] { loaded = true; }));
  ASSERT_TRUE(waitFor([&] { return loaded; }));
  sound.switchBackgroundSound("sound/bNormal.mp3");
  ASSERT_TRUE(waitFor([&] { return sounds->playingCount() == 1; }));
  stage->setActive(false);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 0.01);
  EXPECT_EQ(sounds->playingCount(), 0u);
  stage->setActive(true);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 30);
  EXPECT_EQ(sounds->playingCount(), 1u);
  // The app goes before the backend its sound controller plays through, and the empty slot keeps
  // this recorder out of later tests.
  if (app) stage->removeChild(app);
  app.reset();
  rt::SoundBackend::install(nullptr);
}

TEST_F(AppStart, BackKeyGoesToTheSdkOrTheExitAlertAndIsAlwaysCancelled) {
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::FontRegistered; }));
  // Drops the calls made during start-up, so the list below holds only what the back key caused.
  sdk->clearCalls();
  EXPECT_FALSE(stage->keyDown(rt::Keyboard::BACK)) << "the default action is cancelled";
  EXPECT_EQ(sdk->functions(), std::vector<std::string>{"exit"});
  EXPECT_FALSE(rt::Device::exitRequested());
  EXPECT_TRUE(stage->keyDown('A'));
}

TEST_F(AppStart, BackKeyThatNoPlatformTakesEndsTheAppBeforeTheWorldAndAsksAfter) {
  makePlatform = [] { return std::make_shared<PlainPlatform>(); };
  remove("assets/loader.pkg");  // start-up stops once the world is made
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::FontRegistered; }));
  ASSERT_TRUE(waitFor([&] { return app->gameWorld() != nullptr; }));
  // Start-up without the loader package requests an exit of its own. Clearing it leaves only the
  // back key to be judged.
  rt::Device::resetExit();
  EXPECT_FALSE(stage->keyDown(rt::Keyboard::BACK));
  EXPECT_FALSE(rt::Device::exitRequested());
  const auto& queue = app->gameWorld()->controllerContainer->alertController->queue();
  ASSERT_FALSE(queue.empty());
  EXPECT_EQ(queue.back().text, "确定退出游戏?");
}

TEST_F(AppStart, BackKeyBeforeTheWorldEndsTheAppWhenThePlatformDoesNotTakeIt) {
  struct Silent : PlainPlatform {
    void init(const rt::Handler&) override {}  // the SDK never answers: no world comes
  };
  makePlatform = [] { return std::make_shared<Silent>(); };
  launch();
  ASSERT_TRUE(waitFor([&] { return app->step() >= App::Step::FontRegistered; }));
  EXPECT_FALSE(stage->keyDown(rt::Keyboard::BACK));
  EXPECT_TRUE(rt::Device::exitRequested());
  // Code 0 marks an exit the user asked for; a missing package ends with 1.
  EXPECT_EQ(rt::Device::exitCode(), 0);
}

// The design is 640 by 960. A 1080x1920 screen is narrower than 2:3, so the width sets the scale:
// 1080 / 640 = 1.6875, the picture is 1620 high and 150 stay free above and below. 1536x2048 is
// wider, so the height sets it: 2048 / 960. 1920x1080 is wider too but landscape: it scales by
// 1080 / 960 = 1.125 and keeps offset 0, although 1200 are free at the right.
TEST(StageRule, AlignsToTheTopOnlyWhenTheScreenIsRelativelyWiderThanTwoToThree) {
  struct Case {
    int w, h;
    rt::StageAlign align;
    double scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {1080, 1920, rt::StageAlign::Left, 1.6875, 0, (1920 - 960 * 1.6875) / 2},
      {1536, 2048, rt::StageAlign::Top, 2048.0 / 960, (1536 - 640 * 2048.0 / 960) / 2, 0},
      {640, 960, rt::StageAlign::Left, 1, 0, 0},
      {1920, 1080, rt::StageAlign::Left, 1.125, 0, 0},  // a portrait design keeps the left edge
  };
  for (const Case& c : cases) {
    rt::Loop loop;
    auto stage = rt::Stage::create();
    // The size has to be known first, because setupStage() picks the alignment from it.
    stage->setScreenSize(c.w, c.h);
    App::setupStage(*stage);
    EXPECT_EQ(stage->align(), c.align) << c.w << "x" << c.h;
    const rt::Viewport v = stage->viewport();
    EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
  }
}

}  // namespace
