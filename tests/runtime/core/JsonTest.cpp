#include <gtest/gtest.h>

#include "runtime/core/Json.h"

using rt::Value;

TEST(Json, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  struct Case {
    const char* name;
    Value value;
    const char* json;
  };
  const Case cases[] = {
      {"valid text stays", Value::object({{"name", "赵云"}}), R"({"name":"赵云"})"},
      {"lone continuation byte", Value(std::string("a\x80z")), "\"a\xEF\xBF\xBDz\""},
      {"cut multi-byte sequence", Value(std::string("\xE4\xB8")), "\"\xEF\xBF\xBD\""},
      {"bad member name", Value::object({{std::string("k\xFF"), 1}}), "{\"k\xEF\xBF\xBD\":1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::toJson(c.value), c.json) << c.name;
}
