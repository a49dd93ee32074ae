// The scrolling text log: entry limits and field reuse, modes, hand wrapping of plain and rich text, scrolling.
#include "extendComponents/UScrollTextArea.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/GlowFilter.h"
#include "runtime/display/TextEvent.h"
#include "runtime/text/Utf16.h"
#include "support/Screens.h"
#include "ulvar/KitFixture.h"
#include "ulvar/embed.h"

namespace {

using ulvar::UScrollTextArea;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The tests count on the 400 by 300 view set up here: 300 is the height that content lengths and
// end positions are measured against.
class UScrollTextAreaTest : public kittest::KitFixture {
public:
  // The member initializer has already made the log when this body runs. The closing frame settles
  // the deferred layout, so tests start from a finished view.
  UScrollTextAreaTest() {
    log->setFont(ulvar::embed::kFace);
    log->setFontSize(22);
    log->setColor(0xF2E6C9);
    log->setSize(400, 300);
    log->setPosition(120, 200);
    main->addChild(log);
    frame();
  }
  std::shared_ptr<UScrollTextArea> log = ulvar::make<UScrollTextArea>();
};

TEST_F(UScrollTextAreaTest, TheFiftyFirstEntryReusesTheOldestField) {
  auto first = log->appendText("entry 0");
  for (int i = 1; i < 50; ++i) log->appendText("entry " + std::to_string(i));
  frame();
  ASSERT_EQ(log->length(), 50);
  auto reused = log->appendText("entry 50");
  // This compares the objects, not their texts: entry 0's field moves to the back with new text,
  // which leaves entry 1 at the front.
  EXPECT_EQ(reused, first);
  EXPECT_EQ(log->length(), 50);
  EXPECT_EQ(log->entries().front()->text(), "entry 1");
  EXPECT_EQ(log->entries().back()->text(), "entry 50");

  // Entries 1 to 50 are held here, so dropping 1 to 20 leaves 21 at the front.
  log->setMaxNum(30);  // the 20 oldest go at once
  EXPECT_EQ(log->length(), 30);
  EXPECT_EQ(log->entries().front()->text(), "entry 21");
}

TEST_F(UScrollTextAreaTest, SingleModeAndTextKeepOneEntry) {
  log->setMode(UScrollTextArea::MODE_SINGLE);
  // The length is read with no frame in between, because each append must replace the previous
  // entry at once.
  for (const char* t : {"a", "b", "c"}) {
    log->appendText(t);
    EXPECT_EQ(log->length(), 1);
  }
  // Back in the many-entry mode, so that the single entry found below is the work of setText and
  // not of the mode.
  log->setMode(UScrollTextArea::MODE_MULTY);
  log->setText("first");
  log->setText("second");
  // setText empties the log at once but adds its text on the next frame, so two calls within one
  // frame leave only the second text.
  EXPECT_EQ(log->length(), 0);
  frame();
  ASSERT_EQ(log->length(), 1);
  EXPECT_EQ(log->entries()[0]->text(), "second");
}

TEST_F(UScrollTextAreaTest, OnlyTheLastEntryOfABatchIsWrappedByHand) {
  const std::string longText = repeat("三国", 40);
  log->appendText(longText);
  log->appendText(longText);
  // Both texts were appended before this frame, so they are handled as one batch.
  frame();
  ASSERT_EQ(log->length(), 2);
  EXPECT_EQ(log->entries()[0]->text(), longText);  // the field's own word wrap only
  const std::string wrapped = log->entries()[1]->text();
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
  // Wrapping may only add line breaks, so taking them out must give back the input. Going byte by
  // byte works because a newline byte never occurs inside a multi-byte UTF-8 character.
  std::string joined;
  for (char c : wrapped)
    if (c != '\n') joined += c;
  EXPECT_EQ(joined, longText);
  // Laid out one below the other.
  EXPECT_GT(log->entries()[1]->y(), log->entries()[0]->y());
}

TEST_F(UScrollTextAreaTest, PlainWrapBreaksBeforeTheCharacterThatPassesTheLimit) {
  auto field = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.font = ulvar::embed::kFace;
  f.size = 20;
  field->setDefaultTextFormat(f);
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setWidth(400);
  field->setHeight(900);
  const std::string s = repeat("天下", 40);
  // The widths below are read from this field's own characters, so it must hold the same text that
  // is wrapped.
  field->setText(s);
  const std::string out = UScrollTextArea::wrapPlain(s, *field);
  const size_t nl = out.find('\n');
  ASSERT_NE(nl, std::string::npos);
  // find counts bytes but getCharBoundaries counts UTF-16 units. Each of these characters is three
  // bytes and one unit, so a break at byte 54 means 18 units.
  const size_t units = rt::utf16::length(out.substr(0, nl));
  int sum = 0;
  // Each width is cut to whole pixels before it is added; summing the fractions first could give
  // another total.
  for (size_t i = 0; i < units; ++i) sum += rt::toInt32(field->getCharBoundaries(i)->width);
  // The limit is 30 pixels inside the field's 400. With characters 20 wide, 18 make 360 and fit,
  // while a 19th would make 380. The two checks together rule out a break that comes too late or
  // too early.
  EXPECT_LE(sum, 370);
  EXPECT_GT(sum + rt::toInt32(field->getCharBoundaries(units)->width), 370);
}

TEST_F(UScrollTextAreaTest, RichTextKeepsItsTagsAndBrokenMarkupWrapsAsText) {
  auto field = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.font = ulvar::embed::kFace;
  f.size = 20;
  field->setDefaultTextFormat(f);
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setWidth(300);
  field->setHeight(900);
  const std::string body = repeat("魏蜀吴", 12);
  const std::string markup = "<font color='#ff0000'>" + body + "</font><a href='event:x'>" + body + "</a>";
  field->setHtmlText(markup);
  const std::string out = UScrollTextArea::wrapHtml(markup, *field);
  std::string stripped;
  for (char c : out)
    if (c != '\n') stripped += c;
  EXPECT_EQ(stripped, markup);
  EXPECT_NE(out.find('\n'), std::string::npos);
  // The comparison above would still pass if a break fell inside a tag, so each tag is also looked
  // for in one piece.
  for (const char* tag : {"<font color='#ff0000'>", "</font>", "<a href='event:x'>", "</a>"})
    EXPECT_NE(out.find(tag), std::string::npos) << tag;

  struct Case {
    const char* name;
    std::string markup;
  };
  const Case broken[] = {
      {"a < without >", body + "<b" + body},
      {"a > before the tag", body + ">" + body + "<b>x</b>"},
  };
  for (const Case& c : broken) {
    // Set as plain text, so that the angle brackets are characters of the field too and its
    // indexes match the string being wrapped.
    field->setText(c.markup);
    EXPECT_EQ(UScrollTextArea::wrapHtml(c.markup, *field), UScrollTextArea::wrapPlain(c.markup, *field)) << c.name;
  }
}

TEST_F(UScrollTextAreaTest, AutoMoveToEndShowsTheNewestEntryAndClearShowsTheStart) {
  log->setIsAutoMoveToEnd(true);
  for (int i = 0; i < 30; ++i) log->appendText("第" + std::to_string(i) + "行 line " + std::to_string(i));
  frame();
  // The move to the end takes time, so the clock runs on before the position is read.
  loop.advance(300);
  // Scrolling down gives the content a negative y: a content length of 900 in the view of 300
  // would end at -600.
  const double end = -(log->engine().maxLen() - 300);
  // Thirty lines must overflow the view, or the position check would prove nothing.
  ASSERT_LT(end, 0);
  EXPECT_EQ(log->content()->y(), rt::toInt32(end));
  screens::save(*stage, "lists_text_log_thirty_lines_scrolled_to_the_newest");

  log->setIsAutoMoveToEnd(false);
  log->setText("短 short");
  frame();
  EXPECT_EQ(log->content()->y(), rt::toInt32(end));  // setting text keeps the position
  log->clear();
  // clear goes back to the start without waiting for a frame, unlike setText, which left the
  // position alone.
  EXPECT_EQ(log->content()->y(), 0);
  EXPECT_EQ(log->length(), 0);
}

TEST_F(UScrollTextAreaTest, ShortContentStaysAtTheTop) {
  // With this on, the end is asked for even though the content is shorter than the view.
  // Unbounded, a length of 30 would give y = 270 and push the line down.
  log->setIsAutoMoveToEnd(true);
  log->appendText("一行 one line");
  frame();
  loop.advance(300);
  EXPECT_EQ(log->content()->y(), 0);
}

TEST_F(UScrollTextAreaTest, StrokeOutlinesEveryEntryOverTheLabelDefaults) {
  auto field = log->appendText("描边 stroke");
  // Set after the first entry exists, so the frame that follows has to outline a field already in
  // the list.
  log->setStroke("0x311d12,1,4,4");
  frame();
  ASSERT_EQ(field->filters().size(), 1u);
  auto glow = std::dynamic_pointer_cast<rt::GlowFilter>(field->filters()[0]);
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->color, 0x311d12u);
  EXPECT_EQ(glow->alpha, 1);
  EXPECT_EQ(glow->blurX, 4);
  // The stroke text holds no 10, so the strength does not come from it.
  EXPECT_EQ(glow->strength, 10);
  auto next = log->appendText("next");
  ASSERT_EQ(next->filters().size(), 1u);  // new entries are outlined when prepared
}

TEST_F(UScrollTextAreaTest, ASingleTextTallerThanTheViewShowsWholeAndScrolls) {
  log->setMode(UScrollTextArea::MODE_SINGLE);
  log->setFontSize(24);
  frame();
  log->appendText(repeat("帮助说明 help ", 60));
  frame();
  frame();
  ASSERT_EQ(log->length(), 1);
  const auto& f = log->entries()[0];
  ASSERT_GT(f->textHeight(), 300);
  // The height follows the measured text plus 6, cut to whole pixels: a text height of 412.5 gives
  // 418.
  EXPECT_EQ(f->height(), rt::toInt32(f->textHeight() + 6));  // not the pooled field's 100
  EXPECT_GT(log->engine().maxLen(), 300);
  log->moveToEnd();
  loop.advance(300);
  EXPECT_LT(log->content()->y(), 0);
  screens::save(*stage, "lists_text_single_long_text_scrolled_to_its_end");
}

TEST_F(UScrollTextAreaTest, APooledFieldComesCleanAndAnOldWrapLeavesIt) {
  // A second log shares the field pool with the first, so what one gives back the other can
  // receive.
  auto other = ulvar::make<UScrollTextArea>();
  other->setFont(ulvar::embed::kFace);
  other->setSize(400, 300);
  main->addChild(other);
  log->setStroke("0x311d12,1,4,4");
  frame();
  const std::string old = repeat("旧主人的文字 ", 20);
  auto field = log->appendText(old);
  int links = 0;
  // The listener and the stroke are the two leftovers that the next owner must not inherit.
  field->addEventListener(rt::TextEvent::LINK, [&](rt::Event&) { ++links; });
  frame();
  ASSERT_EQ(field->filters().size(), 1u);
  log->appendText(old);  // its wrap is still due when the fields change hands

  log->clear();
  auto a = other->appendText("新的");
  auto b = other->appendText("再来");
  // A wrap left over from the old owner would run in this frame and write the old text over the
  // new.
  frame();
  EXPECT_EQ(a->text(), "新的");
  EXPECT_EQ(b->text(), "再来");
  for (const auto& f : {a, b}) {
    EXPECT_TRUE(f->filters().empty());
    rt::TextEvent link(rt::TextEvent::LINK);
    f->dispatchEvent(link);
  }
  EXPECT_EQ(links, 0);
  // Without this the checks above could pass on fresh fields. Which of the two gets the old field
  // does not matter.
  EXPECT_TRUE(a == field || b == field) << "the pool hands the old fields out again";
}

}  // namespace
