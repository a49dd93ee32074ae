// Server entries are outside input: the packed name is split safely, the colour checked before it goes into a
// font tag, and every shown text escaped.
#include <gtest/gtest.h>

#include "module/player/ServerInfoVO.h"

using tarvek::ServerInfoVO;

namespace {

// Feeds server entries with well-formed and malformed packed names to the parser, then checks the
// font tag built from a text and a colour. The name is split at semicolons into name, alias, state
// and colour, in that order; missing parts come out empty and a fifth is ignored. A colour counts
// only as exactly six hex digits, in either case, so "FF00001" with seven becomes FFFFFF instead
// of being cut short.
TEST(ServerInfoVO, SplitsThePackedNameAndChecksTheColour) {
  struct Case {
    const char* label;
    rt::Value name;
    const char* shown, *alias, *state, *colour;
  };
  const Case cases[] = {
      {"all four", rt::Value("赤壁;一区;火爆;FF8800"), "赤壁", "一区", "火爆", "FF8800"},
      {"lower-case hex", rt::Value("a;b;c;00ff7f"), "a", "b", "c", "00ff7f"},
      {"colour missing", rt::Value("赤壁;一区;火爆"), "赤壁", "一区", "火爆", "FFFFFF"},
      {"name alone", rt::Value("赤壁"), "赤壁", "", "", "FFFFFF"},
      {"empty", rt::Value(""), "", "", "", "FFFFFF"},
      {"not a text", rt::Value(42), "", "", "", "FFFFFF"},
      {"absent", rt::Value(), "", "", "", "FFFFFF"},
      {"colour word", rt::Value("a;b;c;red"), "a", "b", "c", "FFFFFF"},
      {"seven digits", rt::Value("a;b;c;FF00001"), "a", "b", "c", "FFFFFF"},
      {"quote in colour", rt::Value("a;b;c;FF\" x=\""), "a", "b", "c", "FFFFFF"},
      {"a fifth field", rt::Value("a;b;c;112233;extra"), "a", "b", "c", "112233"},
  };
  for (const Case& c : cases) {
    rt::Value entry = rt::Value::object({{"id", 1}});
    // The "absent" case leaves the key out altogether, which is a different input from a name that
    // is present but empty or a number.
    if (!c.name.isUndefined()) entry.set("name", c.name);
    const ServerInfoVO vo = ServerInfoVO::fromEntry(entry);
    EXPECT_EQ(vo.name, c.shown) << c.label;
    EXPECT_EQ(vo.aliasName, c.alias) << c.label;
    EXPECT_EQ(vo.state, c.state) << c.label;
    EXPECT_EQ(vo.color, c.colour) << c.label;
  }
}

// The tag builder checks the colour again by itself, since it can be called with a string that did
// not come through fromEntry. A bad one is replaced by FFFFFF while the text is still written.
TEST(ServerInfoVO, FontTextEscapesTheTextAndNeverWritesAnUncheckedColour) {
  EXPECT_EQ(ServerInfoVO::fontText("赤壁", "FF8800"), "<font color=\"#FF8800\" size=\"26\">赤壁</font>");
  EXPECT_EQ(ServerInfoVO::fontText("<b>新</b> & 旧", "00FF00"),
            "<font color=\"#00FF00\" size=\"26\">&lt;b&gt;新&lt;/b&gt; &amp; 旧</font>");
  EXPECT_EQ(ServerInfoVO::fontText("x", "\" onclick=\""), "<font color=\"#FFFFFF\" size=\"26\">x</font>");
}

}  // namespace
