/*
 * Exercises an input field as a user would: typing, editing keys, pointer presses and focus
 * changes, with a stage passing events to the field. The fixture gives one input field the focus
 * on a stage, and most tests then type into it directly or send keys through the stage. Typed text
 * passes through restriction, length limit and a cancelable event before it goes in, while text
 * set by code skips the length limit. A last test checks the byte counts that one of the listeners
 * relies on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TextTestFont.h"
#include "runtime/core/Loop.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/text/GbCount.h"
#include "runtime/text/TextField.h"

using rt::Event;
using rt::TextEvent;
using rt::TextField;
using rt::TextFieldType;

namespace {

class TextFieldInput : public ::testing::Test {
protected:
  void SetUp() override {
    // The face is registered before a field asks for it, since the pixel positions in these tests
    // rest on its 20-pixel ideographs.
    texttest::registerFace();
    stage = rt::Stage::create();
    field = TextField::create();
    rt::TextFormat f;
    f.font = texttest::kFace;
    f.size = 20;
    field->setDefaultTextFormat(f);
    field->setType(TextFieldType::Input);
    field->setWidth(300);
    field->setHeight(30);
    stage->addChild(field);
    // Keys and text sent to the stage go to the focused object, so without this the stage calls in
    // the tests would not reach the field.
    stage->setFocus(field.get());
  }

  /// Types one character at a time, as a keyboard does; returns how many went in.
  int typeEach(const std::vector<std::string>& chars) {
    int n = 0;
    // typeText returns whether anything went in, so adding the results counts the accepted
    // characters.
    for (auto& c : chars) n += field->typeText(c);
    return n;
  }

  rt::Loop loop;
  rt::StagePtr stage;
  std::shared_ptr<TextField> field;
};

std::vector<std::string> repeat(const std::string& c, int n) { return std::vector<std::string>(n, c); }

}  // namespace

TEST_F(TextFieldInput, RestrictPatternsFilterTypedCharacters) {
  struct Case {
    // An absent pattern means no restriction, so the first case keeps its whole text.
    std::optional<std::string> pattern;
    const char* typed;
    const char* kept;
  };
  // A leading caret takes what is not listed; a later one takes characters back out, so A-Z^Q lets
  // P, R and S through but not Q. A backslash makes a dash or caret an ordinary character.
  const Case cases[] = {
      {std::nullopt, "a1-中", "a1-中"},
      {"0-9", "a1b2", "12"},
      {"a-c", "abcd", "abc"},
      {"A-Z^Q", "PQRS", "PRS"},
      {"^0-9", "a1b", "ab"},
      {"\\-0-9", "-5x", "-5"},
      {"\\^a", "^ab", "^a"},
      {"中文", "中x文", "中文"},
      {"", "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern.value_or("(none)"));
    field->setText("");
    field->setRestrict(c.pattern);
    field->typeText(c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
}

// The byte rule of a limited input: the whole text after the insertion, counted in the device's
// multibyte encoding, may not pass maxChars; a listener of the before-insertion event cancels it.
TEST_F(TextFieldInput, ByteLimitRefusesTheCharacterThatPassesIt) {
  struct Case {
    const char* name;
    std::string ch;
    int accepted;
  };
  const Case cases[] = {{"Latin letters", "a", 8}, {"Chinese characters", "中", 4}};
  // The field's own limit counts characters and would admit eight Chinese ones. The listener below
  // stops them at four, where their bytes reach 8.
  field->setMaxChars(8);
  field->addEventListener(TextEvent::TEXT_INPUT, [this](Event& e) {
    auto& te = static_cast<TextEvent&>(e);
    // The field still holds its old text when the event is sent, so old text plus new gives the
    // size after insertion; the caret is at the end with nothing selected.
    if (rt::multibyteByteCount(field->text() + te.text) > static_cast<size_t>(field->maxChars())) e.preventDefault();
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    field->setText("");
    field->setSelection(0, 0);
    EXPECT_EQ(typeEach(repeat(c.ch, c.accepted)), c.accepted);
    EXPECT_FALSE(field->typeText(c.ch)) << "one more is refused";
    // Length counts characters and the next check counts bytes: four Chinese characters are 4 and
    // 8.
    EXPECT_EQ(field->length(), static_cast<size_t>(c.accepted));
    EXPECT_EQ(rt::multibyteByteCount(field->text()), 8u);
  }
}

TEST_F(TextFieldInput, MaxCharsCutsTypedTextAndCodeWritesAreNotLimited) {
  field->setMaxChars(8);
  // True means that something went in, even if cut: here 8 of 10 characters.
  EXPECT_TRUE(field->typeText("abcdefghij"));
  EXPECT_EQ(field->text(), "abcdefgh");
  EXPECT_FALSE(field->typeText("x"));
  // Selects "cd". Replacing it frees two places in a full field, so X and Y go in and Z is cut.
  field->setSelection(2, 4);
  EXPECT_TRUE(field->typeText("XYZ")) << "a replaced selection makes room";
  EXPECT_EQ(field->text(), "abXYefgh");
  field->setText("0123456789");
  EXPECT_EQ(field->text(), "0123456789");
}

TEST_F(TextFieldInput, InsertionIsCancelableAndChangeFollowsOnlyUserEdits) {
  std::vector<std::string> seen;
  int changes = 0;
  field->addEventListener(TextEvent::TEXT_INPUT, [&](Event& e) {
    auto& te = static_cast<TextEvent&>(e);
    seen.push_back(te.text);
    EXPECT_TRUE(e.cancelable());
    // Cancelling makes typeText return false and leaves the text as it was, with no change event.
    if (te.text == "x") e.preventDefault();
  });
  field->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  EXPECT_TRUE(field->typeText("中"));
  EXPECT_FALSE(field->typeText("x"));
  field->setText("code");
  field->appendText(" more");
  EXPECT_EQ(field->caretIndex(), 0u) << "text written by code puts the caret at the start";
  // The caret stands at 0 after the code writes, so without this the exclamation mark would land
  // in front.
  field->setSelection(field->length(), field->length());
  stage->textInput("!");  // straight from the stage: the field's default action inserts it
  EXPECT_EQ(seen, (std::vector<std::string>{"中", "x", "!"}));
  EXPECT_EQ(field->text(), "code more!");
  // One change for the first character and one for the exclamation mark; the cancelled x and the
  // two writes by code add none.
  EXPECT_EQ(changes, 2);
}

TEST_F(TextFieldInput, EditingKeysDeleteMoveAndBreakLines) {
  field->typeText("ab中");
  stage->keyDown(rt::Keyboard::BACKSPACE);
  EXPECT_EQ(field->text(), "ab");
  // Puts the caret between a and b, so Delete removes the b after it, where Backspace would have
  // taken the a.
  stage->keyDown(rt::Keyboard::LEFT);
  stage->keyDown(rt::Keyboard::DELETE);
  EXPECT_EQ(field->text(), "a");
  stage->keyDown(rt::Keyboard::ENTER);
  EXPECT_EQ(field->text(), "a") << "a single-line field ignores Enter";
  field->setMultiline(true);
  stage->keyDown(rt::Keyboard::ENTER);
  field->typeText("c");
  EXPECT_EQ(field->text(), "a\nc");
  EXPECT_EQ(field->numLines(), 2);
  // Selects the whole text, line break included, so the next typed character replaces it all.
  stage->keyDown('A', 0, true);
  EXPECT_EQ(field->selectedText(), "a\nc");
  field->typeText("z");
  EXPECT_EQ(field->text(), "z");

  auto shown = TextField::create();  // a dynamic field takes no typing
  stage->addChild(shown);
  stage->setFocus(shown.get());
  EXPECT_FALSE(shown->typeText("q"));
  EXPECT_EQ(shown->text(), "");
}

TEST_F(TextFieldInput, FocusMovesBetweenFieldsWithEventsAndTheObserver) {
  auto other = TextField::create();
  other->setType(TextFieldType::Input);
  other->setY(100);
  stage->addChild(other);
  std::vector<std::string> log;
  auto observer =
      TextField::addFocusObserver([&](TextField* f) { log.push_back(f == other.get() ? "other" : f ? "field" : "none"); });
  field->addEventListener(rt::FocusEvent::FOCUS_OUT, [&](Event&) { log.push_back("field out"); });
  other->addEventListener(rt::FocusEvent::FOCUS_IN, [&](Event&) { log.push_back("other in"); });
  // The fixture gave the field its focus before the observer was added, so that first focus is not
  // in the log.
  EXPECT_EQ(TextField::focusedInput(), field.get());
  stage->pointerDown(10, 110);  // a press on the other field gives it the focus
  stage->pointerUp(10, 110);
  EXPECT_EQ(TextField::focusedInput(), other.get());
  stage->setFocus(nullptr);
  EXPECT_EQ(TextField::focusedInput(), nullptr);
  // The observer's function refers to locals of this test, so it must be removed before they go
  // out of scope.
  TextField::removeFocusObserver(observer);
  // Focus leaves before it arrives, so the observer hears "none" between the two fields. The last
  // "none" comes from clearing the focus.
  EXPECT_EQ(log, (std::vector<std::string>{"field out", "none", "other in", "other", "none"}));
}

TEST_F(TextFieldInput, ClickOnAnEventLinkSendsItsText) {
  auto tf = TextField::create();
  rt::TextFormat f;
  f.font = texttest::kFace;
  f.size = 20;
  tf->setDefaultTextFormat(f);
  tf->setAutoSize(rt::TextFieldAutoSize::Left);
  tf->setSelectable(false);
  tf->setHtmlText("<a href=\"event:player:7\">曹操</a>说");
  tf->setY(200);
  stage->addChild(tf);
  std::vector<std::string> links;
  // The listener gets what follows the "event:" prefix of the address.
  tf->addEventListener(TextEvent::LINK, [&](Event& e) { links.push_back(static_cast<TextEvent&>(e).text); });
  // Behind the 2-pixel gutter the two link characters cover x from 2 to 42, so 12 falls on the
  // first; 52 falls on the third character, from 42 to 62.
  stage->pointerDown(12, 212);
  stage->pointerUp(12, 212);
  stage->pointerDown(52, 212);  // the plain character after the link
  stage->pointerUp(52, 212);
  EXPECT_EQ(links, (std::vector<std::string>{"player:7"}));
}

TEST_F(TextFieldInput, ALongLineSlidesSidewaysToKeepTheCaretInView) {
  // Two gutters of 2 pixels leave 100 for text.
  field->setWidth(104);
  field->typeText("一二三四五六七八");  // 160 pixels in a 100-pixel line
  // The text overhangs by 60 pixels, so the field must slide about that far to show the caret at
  // its end.
  EXPECT_GT(field->scrollH(), 55);
  auto last = field->getCharBoundaries(7);
  ASSERT_TRUE(last);
  // Character boxes are given as shown, with the sideways scroll taken off, so the last one must
  // end within the field.
  EXPECT_LE(last->x + last->width, 104);
  stage->keyDown(rt::Keyboard::HOME);
  EXPECT_EQ(field->scrollH(), 0);
  EXPECT_DOUBLE_EQ(field->getCharBoundaries(0)->x, 2);
}

TEST(GbByteCount, ChineseCountsTwoAndLatinOne) {
  struct Case {
    const char* text;
    size_t bytes;
  };
  // Adds up mixed text: two Chinese characters and one Latin letter are 2 + 2 + 1 = 5. Both
  // counting functions must agree on these cases.
  const Case cases[] = {
      {"", 0},           {"abcdefgh", 8},      {"中文字符", 8},      {"曹操a", 5},
      {"，。", 4},       {"\xF0\x9F\x98\x80", 2} /* not in GB2312: counted as two */,
      {"abc 中", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::gbByteCount(c.text), c.bytes) << c.text;
    EXPECT_EQ(rt::multibyteByteCount(c.text), c.bytes) << c.text;
  }
}
