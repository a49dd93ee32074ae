/*
 * Pins two edges of the JSON code: strings that are not valid UTF-8 still come out as valid text,
 * and nesting deeper than kMaxJsonDepth makes parseJson return no value. Both tests run a table of
 * cases and print the case name on failure.
 */
#include <gtest/gtest.h>

#include "runtime/core/Json.h"

using rt::Value;

TEST(Json, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  struct Case {
    const char* name;
    Value value;
    const char* json;
  };
  // One EF BF BD stands for a whole broken run: E4 B8, a three-byte character short of its last
  // byte, gives one replacement and not two.
  const Case cases[] = {
      {"valid text stays", Value::object({{"name", "赵云"}}), R"({"name":"赵云"})"},
      {"lone continuation byte", Value(std::string("a\x80z")), "\"a\xEF\xBF\xBDz\""},
      {"cut multi-byte sequence", Value(std::string("\xE4\xB8")), "\"\xEF\xBF\xBD\""},
      {"bad member name", Value::object({{std::string("k\xFF"), 1}}), "{\"k\xEF\xBF\xBD\":1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::toJson(c.value), c.json) << c.name;
}

TEST(Json, NestingPastTheBoundIsRefusedBeforeItIsBuilt) {
  // nested(2, "[", "]") gives [[1]], so depth is the exact number of open levels around the 1.
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    bool parses;
  };
  // These brackets are characters of one string inside one array, so the real depth is 1 and a
  // check that merely counted brackets would refuse it.
  const std::string deepInString = "[\"" + std::string(10000, '[') + "\"]";
  const Case cases[] = {
      {"arrays at the bound", nested(rt::kMaxJsonDepth, "[", "]"), true},
      {"arrays one past the bound", nested(rt::kMaxJsonDepth + 1, "[", "]"), false},
      {"objects one past the bound", nested(rt::kMaxJsonDepth + 1, "{\"a\":", "}"), false},
      {"10,000 arrays", nested(10000, "[", "]"), false},
      {"10,000 open brackets never closed", std::string(10000, '['), false},
      {"brackets inside a text do not nest", deepInString, true},
      {"an escaped quote keeps the text open", "[\"\\\"" + std::string(100, '{') + "\"]", true},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::parseJson(c.text, c.name).has_value(), c.parses) << c.name;
  EXPECT_EQ(rt::parseJson(deepInString)->at(0).str().size(), 10000u);
}
