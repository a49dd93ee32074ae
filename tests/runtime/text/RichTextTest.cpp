/*
 * Parses small pieces of markup into text and formatted runs, then edits such text and checks that
 * the runs still fit it. A shared base format supplies what the markup leaves out, and a helper
 * turns the runs into one string, so a case can compare text, order and formatting at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/RichText.h"

using rt::RichText;
using rt::TextFormat;

namespace {

// The helper below leaves out size 20 and this face, so changing either here changes the expected
// strings of the tests.
TextFormat base() {
  TextFormat f = TextFormat::fieldDefault();
  f.font = "Microsoft YaHei";
  f.size = 20;
  f.color = 0x111111;
  return f;
}

/// The runs as text: "[text|colour hex|b|i|u|size|face|url]" for every run.
std::string describe(const RichText& r) {
  std::string out;
  for (auto& run : r.runs) {
    char color[16];
    std::snprintf(color, sizeof color, "%06x", run.format.color.value_or(0));
    // Run bounds are byte offsets into the UTF-8 text, with the end excluded.
    out += "[" + r.text.substr(run.begin, run.end - run.begin) + "|" + color;
    if (run.format.bold.value_or(false)) out += "|b";
    if (run.format.italic.value_or(false)) out += "|i";
    if (run.format.underline.value_or(false)) out += "|u";
    if (run.format.size.value_or(0) != 20) out += "|" + std::to_string(int(*run.format.size));
    if (run.format.font.value_or("") != "Microsoft YaHei") out += "|" + run.format.font.value_or("");
    if (!run.format.url.value_or("").empty()) out += "|" + *run.format.url;
    out += "]";
  }
  return out;
}

}  // namespace

TEST(RichText, HtmlSubsetGivesTextAndFormattedRuns) {
  struct Case {
    const char* markup;
    const char* text;
    const char* runs;
  };
  // A signed size adds to the size around it, so +4 on 20 gives 24, while a plain 12 replaces it.
  // Paragraphs are parted by a break, with none after the last.
  const Case cases[] = {
      {"plain", "plain", "[plain|111111]"},
      {"<b>粗</b>细", "粗细", "[粗|111111|b][细|111111]"},
      {"<font color='#ff0000'>红<i>斜</i></font>", "红斜", "[红|ff0000][斜|ff0000|i]"},
      {"<font color='#c400'>绿</font>", "绿", "[绿|00c400]"},  // hexadecimal digits without leading zeros
      {"<font size='+4' face='Arial'>大</font><font size='12'>小</font>", "大小", "[大|111111|24|Arial][小|111111|12]"},
      {"<u><a href=\"event:go:1\">链</a></u>", "链", "[链|111111|u|event:go:1]"},
      {"a<br>b<br/>c", "a\nb\nc", "[a\nb\nc|111111]"},
      {"<p>一</p><p>二</p>", "一\n二", "[一\n二|111111]"},
      {"前<p>段</p>", "前\n段", "[前\n段|111111]"},
      {"&lt;b&gt; &amp; &quot;&#20013;&#x6587;&nbsp;&bogus;", "<b> & \"中文\xC2\xA0&bogus;", nullptr},
      {"<span class='x'>留</span><textformat leading='2'>下</textformat>", "留下", "[留下|111111]"},
      {"a < b", "a < b", nullptr},
      {"<b>未闭合", "未闭合", "[未闭合|111111|b]"},
      {"<!-- note -->注", "注", "[注|111111]"},
      {"", "", "[|111111]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    RichText r = RichText::html(c.markup, base());
    EXPECT_EQ(r.text, c.text);
    // A case with null runs checks the text alone.
    if (c.runs) {
      EXPECT_EQ(describe(r), c.runs);
    }
  }
}

TEST(RichText, ReplaceAndApplyKeepRunsCoveringTheText) {
  RichText r = RichText::html("ab<b>cd</b>ef", base());
  TextFormat red = base();
  red.color = 0xFF0000;
  // The range excludes its end: 1 to 3 takes the second and third characters, one from the plain
  // run and one from the bold.
  r.replace(1, 3, "XYZ", red);  // "b" and "c" go
  EXPECT_EQ(r.text, "aXYZdef");
  EXPECT_EQ(describe(r), "[a|111111][XYZ|ff0000][d|111111|b][ef|111111]");
  // Only underline is set, so the runs keep their own colour and weight. The range 0 to 2 ends
  // inside the red run and splits it after X.
  TextFormat under;
  under.underline = true;
  r.applyFormat(0, 2, under);
  EXPECT_EQ(describe(r), "[a|111111|u][X|ff0000|u][YZ|ff0000][d|111111|b][ef|111111]");
  r.replace(0, r.text.size(), "", base());
  EXPECT_EQ(r.text, "");
  // Emptied text still keeps one run.
  ASSERT_EQ(r.runs.size(), 1u);
  EXPECT_EQ(RichText::plain("a\r\nb\rc", base()).text, "a\nb\nc");
}
