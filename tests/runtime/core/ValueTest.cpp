#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Value.h"

using rt::Value;

TEST(Value, ConversionsFollowTheRuntimeRules) {
  struct Case {
    const char* name;
    Value v;
    int32_t i;
    std::string s;
    bool b;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"undefined", Value(), 0, "undefined", false},
      {"null", Value::null(), 0, "null", false},
      {"true", Value(true), 1, "true", true},
      {"int", Value(-7), -7, "-7", true},
      {"zero", Value(0), 0, "0", false},
      {"fraction cuts toward zero", Value(-12.7), -12, "-12.7", true},
      {"NaN", Value(nan), 0, "NaN", false},
      {"infinity", Value(INFINITY), 0, "Infinity", true},
      {"wraps to 32 bits", Value(4294967297.0), 1, "4294967297", true},
      {"2^31 wraps negative", Value(2147483648.0), -2147483647 - 1, "2147483648", true},
      {"numeric text", Value(" 42 "), 42, " 42 ", true},
      {"hex text", Value("0x1F"), 31, "0x1F", true},
      {"bad text", Value("4x"), 0, "4x", true},
      {"empty text", Value(""), 0, "", false},
      {"exponent", Value(1e21), -559939584, "1e+21", true},
      {"small", Value(0.1), 0, "0.1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.toInt32(), c.i) << c.name;
    EXPECT_EQ(c.v.toString(), c.s) << c.name;
    EXPECT_EQ(c.v.toBoolean(), c.b) << c.name;
  }
  EXPECT_EQ(rt::roundHalfUp(-2.5), -2);
  EXPECT_EQ(rt::roundHalfUp(2.5), 3);
}

TEST(Value, ObjectsAndArraysAreSharedAndTotal) {
  Value o = Value::object({{"a", 1}, {"b", "x"}});
  Value alias = o;
  alias.set("c", true);
  EXPECT_TRUE(o["c"].toBoolean());
  EXPECT_TRUE(o["missing"].isUndefined());
  EXPECT_TRUE(o["a"]["deeper"][3].isUndefined());
  EXPECT_EQ(o.asObject()->members.items()[1].first, "b");

  Value a = Value::array({1, 2});
  a.setAt(4, 5);
  EXPECT_EQ(a.length(), 5u);
  EXPECT_TRUE(a[2].isUndefined());
  EXPECT_TRUE(a[-1].isUndefined());
  a.set("named", 1);
  EXPECT_EQ(a.length(), 5u);
  EXPECT_EQ(a["named"].toInt32(), 1);

  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_NE(Value::object(), Value::object());
  EXPECT_EQ(o, alias);
  EXPECT_NE(Value(), Value::null());
}
