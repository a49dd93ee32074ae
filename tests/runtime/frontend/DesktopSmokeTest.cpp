#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/core/Loop.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/frontend/Frontend.h"
#include "support/WindowRun.h"

using namespace rt;

namespace {

using windowrun::key;
using windowrun::mouseButton;
using windowrun::push;

// The window part: runs in a child under xvfb-run, on the real clock like the app. path: how pictures are
// expected to reach the window.
void desktopRun(const std::string& path) {
  Loop loop(Loop::ClockKind::Real);
  auto stage = Stage::create();
  auto button = std::make_shared<Sprite>();
  button->graphics().beginFill(0xFF0000);
  button->graphics().drawRect(0, 0, 200, 100);
  button->setX(100);
  button->setY(100);
  stage->addChild(button);
  int clicks = 0, deactivations = 0, backs = 0, quits = 0;
  bool cancelBack = true;
  button->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  button->addEventListener(Event::DEACTIVATE, [&](Event&) { ++deactivations; });
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    if (static_cast<KeyboardEvent&>(e).keyCode != Keyboard::BACK) return;
    ++backs;
    if (cancelBack) e.preventDefault();
  });

  Frontend frontend(*stage, loop, {.title = "smoke", .width = 320, .height = 480});
  frontend.onQuit = [&] {
    ++quits;
    loop.quit();
  };
  ASSERT_TRUE(frontend.open());
  ASSERT_FALSE(frontend.headless());
  // No GPU drives an X server in memory: pictures go through the window surface unless asked otherwise.
  ASSERT_EQ(std::string(frontend.presentPath()).substr(0, path.size()), path);
  ASSERT_GT(frontend.windowWidth(), 0);
  uint64_t start = loop.frameCount();
  ASSERT_TRUE(loop.runUntil([&] { return loop.frameCount() > start; }, 20000));  // one frame drawn and shown
  EXPECT_EQ(stage->pixelAt(150, 150), 0xFFFF0000u);

  // Frames that change nothing give the window no new picture; damage to the window or a change does.
  auto frames = [&](int n) {
    uint64_t until = loop.frameCount() + uint64_t(n);
    return loop.runUntil([&] { return loop.frameCount() >= until; }, 20000);
  };
  ASSERT_TRUE(frames(5));
  uint64_t shown = frontend.picturesShown();
  ASSERT_TRUE(frames(5));
  EXPECT_EQ(frontend.picturesShown(), shown) << "an idle window is left alone";
  SDL_Event expose{};
  expose.type = SDL_WINDOWEVENT;
  expose.window.event = SDL_WINDOWEVENT_EXPOSED;
  push(expose);
  ASSERT_TRUE(frames(2));
  EXPECT_EQ(frontend.picturesShown(), shown + 1) << "an exposed window is painted again";
  EXPECT_EQ(frontend.presentedBoxes().size(), 1u);
  button->setX(101);
  ASSERT_TRUE(frames(2));
  EXPECT_EQ(frontend.picturesShown(), shown + 2) << "a changed stage is shown";
  Viewport v = stage->viewportFor(frontend.windowWidth(), frontend.windowHeight());
  if (path == "window surface") {
    // Only where the button was and is now goes out, in window pixels (a sample's reach around it).
    const PixelBox moved = PixelBox::covering({v.offsetX + 100 * v.scale, v.offsetY + 100 * v.scale, 201 * v.scale,
                                               100 * v.scale}, 3);
    ASSERT_FALSE(frontend.presentedBoxes().empty());
    for (const PixelBox& b : frontend.presentedBoxes()) EXPECT_EQ(b.intersection(moved), b);
  }
  button->setX(100);

  // A press and release inside the button, in window coordinates.
  int wx = int(v.offsetX + 150 * v.scale), wy = int(v.offsetY + 150 * v.scale);
  push(mouseButton(SDL_MOUSEBUTTONDOWN, wx, wy));
  push(mouseButton(SDL_MOUSEBUTTONUP, wx, wy));
  EXPECT_TRUE(loop.runUntil([&] { return clicks == 1; }, 20000));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(focus);
  EXPECT_TRUE(loop.runUntil([&] { return deactivations == 1; }, 20000));

  // Escape is the back key: cancelled it keeps the app, not cancelled it quits.
  push(key(SDLK_ESCAPE));
  EXPECT_TRUE(loop.runUntil([&] { return backs == 1; }, 20000));
  EXPECT_EQ(quits, 0);
  cancelBack = false;
  push(key(SDLK_ESCAPE));
  loop.setTimeout(3000, [&] { loop.quit(); });  // a safety net, should the quit not come
  loop.run();
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(quits, 1);
}

}  // namespace

TEST(Desktop, WindowOpensDrawsOneFrameAndQuits) {
  if (windowrun::inChild("TARVEK_DESKTOP_CHILD")) {
    unsetenv("TARVEK_PRESENT");
    desktopRun("window surface");
    return;
  }
  windowrun::runUnderXvfb("TARVEK_DESKTOP_CHILD", "Desktop.WindowOpensDrawsOneFrameAndQuits");
}

TEST(Desktop, TheRendererPathWhenAskedFor) {
  if (windowrun::inChild("TARVEK_DESKTOP_CHILD")) {
    setenv("TARVEK_PRESENT", "renderer", 1);
    desktopRun("renderer");
    return;
  }
  windowrun::runUnderXvfb("TARVEK_DESKTOP_CHILD", "Desktop.TheRendererPathWhenAskedFor");
}
