// Plain text escaped for markup shows as it stood, in a rich text and in a field's markup.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Loop.h"
#include "runtime/text/Markup.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextField.h"

// Checks the escaped form itself and then the way back through the parser. An ampersand that
// already begins an entity is escaped again, so one parse restores the entity as literal text;
// quotes stay as they are.
TEST(Markup, EscapedTextReadsBackAsItStood) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  for (const Case& c : std::vector<Case>{
           {"plain", "plain"},
           {"<b>not bold</b>", "&lt;b&gt;not bold&lt;/b&gt;"},
           {"1 < 2 && 3 > 2", "1 &lt; 2 &amp;&amp; 3 &gt; 2"},
           {"&amp; stays a text", "&amp;amp; stays a text"},
           {"关羽 <font color='#ff0000'>", "关羽 &lt;font color='#ff0000'&gt;"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::escapeMarkup(c.text), c.escaped);
    EXPECT_EQ(rt::RichText::html(rt::escapeMarkup(c.text), rt::TextFormat::fieldDefault()).text, c.text);
  }
}

TEST(Markup, PlainFieldTextGivesMarkupThatShowsTheSameText) {
  rt::Loop loop;
  auto tf = rt::TextField::create();
  tf->setMultiline(true);
  tf->setText("a < b & c\nnext");
  auto other = rt::TextField::create();
  other->setMultiline(true);
  other->setHtmlText(tf->htmlText());
  // Compares the two texts, not their markup, so the first field may add formatting tags of its
  // own without failing this.
  EXPECT_EQ(other->text(), tf->text());
}
