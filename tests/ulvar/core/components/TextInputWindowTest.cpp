// Typing into a text input in a real window: SDL's text input reaches the field through the front end.
#include <gtest/gtest.h>

#include "../../KitFixture.h"
#include "runtime/core/Loop.h"
#include "runtime/frontend/Frontend.h"
#include "support/Screens.h"
#include "support/WindowRun.h"
#include "ulvar/App.h"
#include "ulvar/core/components/TextInput.h"

namespace {

using windowrun::mouseButton;
using windowrun::push;
using windowrun::textInput;

// Body of the child process: opens a window, focuses the input with a click and types through
// SDL's event queue. Events are handled as the loop runs, so each stage waits for its effect
// before going on. A failed ASSERT returns from this function only.
void windowRun() {
  kittest::registerLayoutFont();
  rt::Loop loop(rt::Loop::ClockKind::Real);
  auto stage = rt::Stage::create();
  auto root = std::make_shared<rt::Sprite>();
  stage->addChild(root);
  ulvar::App::reset();
  ulvar::App::init(*root);
  auto input = ulvar::make<ulvar::TextInput>();
  input->setFont(ulvar::embed::kFace);
  input->setFontSize(30);
  input->setBackground(true);
  input->setSize(400, 44);
  input->setPosition(100, 100);
  input->setMaxChars(8);
  root->addChild(input);

  rt::Frontend frontend(*stage, loop, {.title = "text input", .width = 320, .height = 480});
  ASSERT_TRUE(frontend.open());
  ASSERT_FALSE(frontend.headless());
  // One finished frame after opening ensures that the input has been laid out before it is
  // clicked.
  uint64_t start = loop.frameCount();
  ASSERT_TRUE(loop.runUntil([&] { return loop.frameCount() > start; }, 20000));

  rt::Viewport v = stage->viewportFor(frontend.windowWidth(), frontend.windowHeight());
  // Stage point (150, 120) lies inside the input, which spans 100 to 500 by 100 to 144. Scaling
  // and then adding the viewport's offset turns it into window pixels: at scale 0.5 and no offset
  // it is (75, 60).
  int wx = int(v.offsetX + 150 * v.scale), wy = int(v.offsetY + 120 * v.scale);
  push(mouseButton(SDL_MOUSEBUTTONDOWN, wx, wy));
  push(mouseButton(SDL_MOUSEBUTTONUP, wx, wy));
  ASSERT_TRUE(loop.runUntil([&] { return stage->focus() == &input->textField(); }, 20000));
  EXPECT_TRUE(SDL_IsTextInputActive());  // the focus started SDL's text entry

  push(textInput("关羽"));
  EXPECT_TRUE(loop.runUntil([&] { return input->text() == "关羽"; }, 20000)) << input->text();
  push(textInput("张飞赵云"));  // 4 + 8 bytes: over the limit of 8, refused whole
  // This entry also marks the end of the queue: once "关羽ab" appears, the refused entry before it
  // has been handled and left no trace. 4 + 2 = 6 bytes fit.
  push(textInput("ab"));
  EXPECT_TRUE(loop.runUntil([&] { return input->text() == "关羽ab"; }, 20000)) << input->text();
  screens::save(*stage, "text_input_typed_in_a_window");
  ulvar::App::reset();
}

}  // namespace

TEST(TextInputWindow, TypingInARealWindowReachesTheInput) {
  if (windowrun::inChild("TARVEK_TEXT_INPUT_CHILD")) {
    windowRun();
    return;
  }
  // The parent runs this same test again in a child with the variable set, and the child takes the
  // branch above. The filter string must match the suite and test names.
  windowrun::runUnderXvfb("TARVEK_TEXT_INPUT_CHILD", "TextInputWindow.TypingInARealWindowReachesTheInput");
}
