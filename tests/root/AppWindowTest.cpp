// What `make run` shows, in a real window under Xvfb: the client against the local server world with the
// desktop's SDK stand-in, the login screen with its server list, then the main window after the sign-in.
// Screenshots of both; skipped with a message where no X server starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "BuildSettings.h"
#include "extensions/DesktopExtensions.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/frontend/Frontend.h"
#include "support/Screens.h"
#include "support/WindowRun.h"
#include "support/devserver/DevWorld.h"
#include "support/devserver/SignInPlayer.h"
#include "tarvek.h"

namespace fs = std::filesystem;

namespace {

void windowRun() {
  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create();
  rt::Frontend frontend(*stage, loop);
  ASSERT_TRUE(frontend.open());
  ASSERT_FALSE(frontend.headless());
  testsupport::DevWorld dev(loop);
  tarvek::DesktopExtensions::install();
  const fs::path storage = fs::temp_directory_path() / ("tarvek-window-" + std::to_string(::getpid()));
  fs::create_directories(storage);
  auto settings = tarvek::tarvek::Settings::fromBuild();
  settings.entryUrl = dev.entry.entryUrl();
  settings.updateUrl = dev.entry.updateUrl();
  settings.storageDir = storage.string() + "/";
  settings.installedDir = std::string(build::binaryDir) + "/";
  auto app = std::make_shared<tarvek::tarvek>(settings);
  stage->addChild(app);
  testsupport::SignInPlayer player(*stage, *app);

  EXPECT_TRUE(loop.runUntil([&] { return app->step() >= tarvek::tarvek::Step::SigningIn; }, 30000));
  ASSERT_TRUE(loop.runUntil([&] { return player.loginReady(); }, 30000));
  loop.runUntil([] { return false; }, 300);  // a few frames on screen
  screens::save(*stage, "window_make_run_login_screen");
  EXPECT_TRUE(loop.runUntil([&] { return player.poll(); }, 60000));
  loop.runUntil([] { return false; }, 500);
  screens::save(*stage, "window_make_run_main_window_after_sign_in");
  EXPECT_GT(frontend.picturesShown(), 0u);
  stage->removeChild(app);
  app.reset();
  std::error_code ec;
  fs::remove_all(storage, ec);
}

}  // namespace

TEST(AppWindow, MakeRunShowsTheLoginScreenThenTheMainWindow) {
  if (windowrun::inChild("TARVEK_APP_WINDOW_CHILD")) {
    windowRun();
    return;
  }
  windowrun::runUnderXvfb("TARVEK_APP_WINDOW_CHILD", "AppWindow.MakeRunShowsTheLoginScreenThenTheMainWindow");
}
