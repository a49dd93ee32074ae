/*
 * Exercises the device layer without a window or real hardware. Device and SoftKeyboard are
 * reached through static calls, so what they hold outlives a single test and has to be put back at
 * the end. The keyboard tests watch the events a text field receives as focus moves, and the SDL
 * test feeds hand-made events to SdlTextInput and reads the result from the focused field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/device/Device.h"
#include "runtime/device/SdlTextInput.h"
#include "runtime/device/SoftKeyboard.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

using rt::Device;
using rt::SoftKeyboard;
using rt::SoftKeyboardEvent;

TEST(Device, OsNameCanBeStoodInForAndKeepAwakeAndExitAreKept) {
  rt::Loop loop;
  std::string own = Device::osName();
  EXPECT_FALSE(own.empty());
  Device::setOsName("iPhone OS 6.1 iPad3,1");
  EXPECT_EQ(Device::osName(), "iPhone OS 6.1 iPad3,1");
  Device::setOsName("");
  EXPECT_EQ(Device::osName(), own);

  Device::setKeepAwake(true);
  EXPECT_TRUE(Device::keepAwake());
  Device::setKeepAwake(false);
  EXPECT_FALSE(Device::keepAwake());

  EXPECT_FALSE(Device::exitRequested());
  // exit does not end the process: it records the request and the code and tells the loop to quit,
  // so the code after it still runs.
  Device::exit(3);
  EXPECT_TRUE(Device::exitRequested());
  EXPECT_EQ(Device::exitCode(), 3);
  EXPECT_TRUE(loop.quitting());
  // The request is static state and would otherwise still be set for tests that run later in this
  // process.
  Device::resetExit();
}

TEST(Device, ClipboardKeepsNothingWithoutAWindow) {
  rt::Clipboard::setText("复制");
  EXPECT_EQ(rt::Clipboard::text(), "");
}

namespace {

class SoftKeyboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    stage = rt::Stage::create();
    field = rt::TextField::create();
    field->setType(rt::TextFieldType::Input);
    field->setNeedsSoftKeyboard(true);
    stage->addChild(field);
    // Both event types go to one log, so a test can check their order as well as their number.
    for (auto* type : {SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE})
      field->addEventListener(type, [this](rt::Event& e) { log.push_back(e.type()); });
  }
  // Withdraws the simulated keyboard and closes an open one, since both settings are static and
  // would carry over to the next test.
  void TearDown() override {
    SoftKeyboard::simulate({});
    SoftKeyboard::close();
  }
  // Declared first, so it is built before the stage and the field and destroyed after them.
  rt::Loop loop;
  rt::StagePtr stage;
  std::shared_ptr<rt::TextField> field;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SoftKeyboardTest, DesktopHasNoKeyboardUntilAScriptOpensIt) {
  EXPECT_TRUE(SoftKeyboard::rect().isEmpty());
  // The field asks for a keyboard, but with none simulated focus alone opens nothing. It does
  // decide which field hears the later open and close.
  stage->setFocus(field.get());
  EXPECT_TRUE(log.empty());
  SoftKeyboard::open({0, 600, 640, 360});
  EXPECT_EQ(SoftKeyboard::rect(), (rt::Rect{0, 600, 640, 360}));
  SoftKeyboard::close();
  EXPECT_TRUE(SoftKeyboard::rect().isEmpty());
  EXPECT_EQ(log, (std::vector<std::string>{"softKeyboardActivate", "softKeyboardDeactivate"}));
}

TEST_F(SoftKeyboardTest, SimulatedKeyboardFollowsTheFocusOfFieldsThatAskForIt) {
  // Sets the area a keyboard would take without opening it; it opens when a field that asks for it
  // gets the focus.
  SoftKeyboard::simulate({0, 560, 640, 400});
  auto plain = rt::TextField::create();
  plain->setType(rt::TextFieldType::Input);
  stage->addChild(plain);
  stage->setFocus(field.get());
  EXPECT_TRUE(SoftKeyboard::isOpen());
  EXPECT_EQ(SoftKeyboard::rect().y, 560);
  stage->setFocus(plain.get());  // this one does not ask for the keyboard
  EXPECT_FALSE(SoftKeyboard::isOpen());
  EXPECT_EQ(log, (std::vector<std::string>{"softKeyboardActivate", "softKeyboardDeactivate"}));
}

TEST(SdlTextInput, TextAndCompositionGoToTheFocusedField) {
  rt::Loop loop;
  auto stage = rt::Stage::create();
  auto field = rt::TextField::create();
  field->setType(rt::TextFieldType::Input);
  stage->addChild(field);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a");
  EXPECT_FALSE(rt::SdlTextInput::handle(e)) << "no field has the focus";
  stage->setFocus(field.get());
  // Text still being composed is kept apart from the field's content. The SDL_TEXTINPUT that
  // follows commits the final text and clears the composition.
  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "zhong");
  EXPECT_TRUE(rt::SdlTextInput::handle(e));
  EXPECT_EQ(field->composition(), "zhong");
  EXPECT_EQ(field->text(), "");
  // SDL_Event is a union, so it is cleared before reuse to keep bytes of the editing event out of
  // the next one.
  e = {};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "中");
  EXPECT_TRUE(rt::SdlTextInput::handle(e));
  EXPECT_EQ(field->text(), "中");
  EXPECT_EQ(field->composition(), "");
  // The range 0 to 1 covers the whole of 中 although it is three bytes in UTF-8: positions count
  // characters. Ctrl+X then has that one character to cut.
  field->setSelection(0, 1);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_x;
  e.key.keysym.mod = KMOD_LCTRL;
  EXPECT_TRUE(rt::SdlTextInput::handle(e));
  EXPECT_EQ(field->text(), "") << "cut removes the selection";
}
