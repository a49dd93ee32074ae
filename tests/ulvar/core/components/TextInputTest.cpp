/*
 * Types into a text input taken from a layout and checks what is accepted, what is shown and how
 * often a change is reported. The limit counts bytes in a GB encoding, so a Latin letter takes one
 * and a Chinese character two; it binds typed text but not text set by code. Input arrives either
 * through the driver, which finds the field by its layout name, or by changing the inner field and
 * dispatching the event by hand. Changes are counted on the component, not on the inner field.
 */
#include "ulvar/core/components/TextInput.h"

#include <gtest/gtest.h>

#include "../../KitFixture.h"
#include "layouts/ulvar/tests/InputUI.h"
#include "runtime/device/SoftKeyboard.h"
#include "runtime/display/TextEvent.h"
#include "support/ScreenDriver.h"

using ulvar::TextInput;

namespace {

class TextInputTest : public kittest::KitFixture {
protected:
  // Members are initialised before this body runs, so view already exists. The listener is
  // attached after the first frame, when the layout is on the stage.
  TextInputTest() {
    main->addChild(view);
    frame();
    input().addEventListener(rt::Event::CHANGE, [this](rt::Event&) { ++changes; });
  }
  TextInput& input() { return *view->input_name; }

  std::shared_ptr<ulvar::tests::InputUI> view = ulvar::make<ulvar::tests::InputUI>();
  screens::ScreenDriver driver{*stage, loop};
  int changes = 0;
};

}  // namespace

TEST_F(TextInputTest, TypingStopsAtTheLimitInGbBytes) {
  struct Case {
    const char* name;
    int maxChars;
    const char* restrict;
    std::vector<const char*> typed;  // one keyboard entry each
    const char* expected;
    // Number of entries that altered the text; a refused entry, or one filtered to nothing, adds
    // none.
    int changes;
  };
  // An entry is checked as a whole against the bytes already used. "ab一c" is 2 + 2 + 1 = 5 and
  // fills its limit, while "abc" plus eight letters would make 11 and adds nothing. The restrict
  // filter works per character instead: "a1b2" leaves "12", "c" leaves nothing, and "3" makes the
  // second change.
  const Case cases[] = {
      {"eight Latin letters pass, a ninth is refused", 8, "", {"a", "b", "c", "d", "e", "f", "g", "h", "i"},
       "abcdefgh", 8},
      {"four Chinese characters make eight bytes, a fifth is refused", 8, "", {"一", "二", "三", "四", "五"},
       "一二三四", 4},
      {"mixed text fills the limit exactly", 5, "", {"ab", "一", "c", "d"}, "ab一c", 3},
      {"a paste that would pass the limit is refused whole", 8, "", {"abc", "defghijk"}, "abc", 1},
      {"a character GB2312 lacks counts two", 3, "", {"a", "€", "b"}, "a€", 2},
      {"no limit", 0, "", {"一二三四五六七八九十", "abcdefghijklmnopqrstuvwxyz"},
       "一二三四五六七八九十abcdefghijklmnopqrstuvwxyz", 2},
      {"restrict 0-9 takes digits only", 0, "0-9", {"a1b2", "c", "3"}, "123", 2},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // All cases share one input, so the text is emptied and the counter reset before the new
    // limits apply.
    input().setText("");
    changes = 0;
    input().setMaxChars(tc.maxChars);
    input().setRestrict(tc.restrict);
    // type() returns true for refused entries too; acceptance shows only in the text and the
    // change count.
    for (const char* t : tc.typed) ASSERT_TRUE(driver.type("input_name", t));
    EXPECT_EQ(input().text(), tc.expected);
    EXPECT_EQ(driver.shown("input_name"), tc.expected);
    EXPECT_EQ(changes, tc.changes);
  }
}

TEST_F(TextInputTest, AChangeOverTheLimitIsUndoneSilently) {
  input().setMaxChars(8);
  driver.type("input_name", "一二三四");
  changes = 0;
  // A change that reaches the field without a typing event (an IME commit) is checked after it.
  rt::TextField& field = input().textField();
  // The field takes all five characters, ten bytes, until the event makes the input check them. It
  // then puts back the last accepted text and keeps the change from the component's listeners.
  field.setText("一二三四五");
  field.dispatchEvent(rt::Event(rt::Event::CHANGE, true));
  EXPECT_EQ(field.text(), "一二三四");
  EXPECT_EQ(input().text(), "一二三四");
  EXPECT_EQ(changes, 0);

  // Six bytes are within the limit, so the same path accepts the text and reports it once.
  field.setText("一二三");
  field.dispatchEvent(rt::Event(rt::Event::CHANGE, true));
  EXPECT_EQ(input().text(), "一二三");
  EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, ACancelledInsertionChangesNothing) {
  // Cancelling the event stops the insertion before the text is touched, so no change follows.
  input().textField().addEventListener(rt::TextEvent::TEXT_INPUT, [](rt::Event& e) { e.preventDefault(); });
  EXPECT_TRUE(driver.type("input_name", "abc"));
  EXPECT_EQ(input().text(), "");
  EXPECT_EQ(changes, 0);
}

TEST_F(TextInputTest, CodeTextIsNotLimitedAndDisplayOnlyInputsTakeNoTyping) {
  input().setMaxChars(8);
  // Ten characters pass a limit of 8 because setText() does not apply it.
  input().setText("0123456789");
  EXPECT_EQ(driver.shown("input_name"), "0123456789");
  EXPECT_EQ(input().text(), "0123456789");

  input().setEditable(false);
  EXPECT_FALSE(input().editable());
  driver.type("input_name", "x");
  EXPECT_EQ(input().text(), "0123456789");
  // Switching editing off leaves the text selectable.
  EXPECT_TRUE(input().textField().selectable());
}

TEST_F(TextInputTest, ConstructionAndTheSoftKeyboard) {
  auto plain = ulvar::make<TextInput>();
  EXPECT_EQ(plain->width(), 128);
  EXPECT_EQ(plain->height(), 22);
  EXPECT_TRUE(plain->mouseEnabled());
  EXPECT_TRUE(plain->textField().selectable());
  EXPECT_EQ(plain->textField().type(), rt::TextFieldType::Input);
  EXPECT_EQ(plain->textField().autoSize(), rt::TextFieldAutoSize::None);

  // With a simulated keyboard in place, typing into the field focuses it and opens the keyboard;
  // clearing the stage's focus closes it again.
  rt::SoftKeyboard::simulate({0, 560, 640, 400});
  int opened = 0;
  input().textField().addEventListener(rt::SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, [&](rt::Event&) { ++opened; });
  driver.type("input_name", "关羽");
  EXPECT_TRUE(rt::SoftKeyboard::isOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(driver.screenshot("text_input_typed_chinese_name").empty());
  stage->setFocus(nullptr);
  EXPECT_FALSE(rt::SoftKeyboard::isOpen());
  // The simulation is static state, so it is emptied for the tests that run later in the same
  // process.
  rt::SoftKeyboard::simulate({});
}

TEST_F(TextInputTest, LayoutAttributesSetTheLimits) {
  auto node = ulvar::View::parseLayout(
      "input-attrs", R"(<TextInput maxChars="12" restrict="0-9" editable="false" text="42"/>)");
  // A failed cast gives null, so the type is asserted before any attribute is read.
  auto c = std::dynamic_pointer_cast<TextInput>(ulvar::View::createComp(node));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->maxChars(), 12);
  EXPECT_EQ(c->restrict(), "0-9");
  EXPECT_FALSE(c->editable());
  EXPECT_EQ(c->text(), "42");
}
