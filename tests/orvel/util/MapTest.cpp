/*
 * Checks Map, a dictionary with strict rules: storing under a present key, or reading or removing
 * an absent one, raises IllegalStateException with the key in the message, and null is refused as
 * key and as value. Only containsData answers without raising. The tests also fix what makes two
 * keys equal and that getMap gives the dictionary itself rather than a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orvel/exception/IllegalStateException.h"
#include "orvel/util/Map.h"

using orvel::Map;
using rt::Value;

TEST(Map, MisuseRaisesIllegalStateWithTheKey) {
  struct Case {
    const char* name;
    std::function<void(Map<Value>&)> op;
    const char* message;  // nullptr: must not raise
  };
  // The loop stores "a" and "7" before each case. Number 7 is thus missing although its text is
  // present, and the message prints it just like the text would.
  const std::vector<Case> cases = {
      {"null key", [](Map<Value>& m) { m.putData(Value::null(), 1); }, "键不能为空"},
      {"undefined key", [](Map<Value>& m) { m.putData(Value(), 1); }, "键不能为空"},
      {"null value", [](Map<Value>& m) { m.putData("b", Value::null()); }, "值不能为空"},
      {"key already present", [](Map<Value>& m) { m.putData("a", 2); }, "数据已存在,key=a"},
      {"missing key read", [](Map<Value>& m) { m.getData("b"); }, "没有此数据,key=b"},
      {"missing key removed", [](Map<Value>& m) { m.removeData("b"); }, "要删除的数据不存在,key=b"},
      {"number key is not its text", [](Map<Value>& m) { m.getData(7); }, "没有此数据,key=7"},
      {"absent key tested", [](Map<Value>& m) { EXPECT_FALSE(m.containsData("b")); }, nullptr},
      {"null key tested", [](Map<Value>& m) { EXPECT_FALSE(m.containsData(Value::null())); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map<Value> m;
    m.putData("a", 1);
    m.putData("7", 2);
    try {
      c.op(m);
      // Reached only when nothing was raised, which is right just for the cases without a message.
      EXPECT_EQ(c.message, nullptr) << "did not raise";
    } catch (const orvel::IllegalStateException& e) {
      // Stops here if a case that should pass has raised, because there is no text to compare
      // with.
      ASSERT_NE(c.message, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.message);
    }
    // A failed operation changes nothing.
    EXPECT_EQ(m.getMap().size(), 2u);
    EXPECT_EQ(m.getData("a"), Value(1));
  }
}

TEST(Map, GetMapIsTheLiveDictionary) {
  Map<Value> m;
  m.putData("x", "one");
  // Taken by reference and held over the later calls, so its size follows them: 2 after the second
  // put and 1 after the removal.
  auto& dict = m.getMap();
  m.putData(3, "three");
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_TRUE(m.containsData(3));
  m.removeData("x");
  EXPECT_EQ(dict.size(), 1u);
  EXPECT_FALSE(m.containsData("x"));
  // A removed key can be stored again.
  m.putData("x", "again");
  EXPECT_EQ(m.getData("x"), Value("again"));
}

TEST(Map, ObjectKeysMatchByIdentityAndPlainKeysByContent) {
  // Copies of an object Value refer to the same object, so first can be used as stored key and as
  // probe and still match.
  Value first = Value::object(), second = Value::object(), list = Value::array({1});
  struct Case {
    const char* name;
    Value stored, probe;
    bool found;
  };
  // Objects and arrays match only themselves, even when their contents are equal. Plain values
  // match by type and content: 7 and 7.0 are one key, while true and "true" are two.
  const std::vector<Case> cases = {
      {"same object", first, first, true},
      {"another object", first, second, false},
      {"another array of the same items", list, Value::array({1}), false},
      {"equal text", Value("k"), Value(std::string("k")), true},
      {"whole number and its double", Value(7), Value(7.0), true},
      {"boolean is not its text", Value(true), Value("true"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map<Value> m;
    m.putData(c.stored, "v");
    EXPECT_EQ(m.containsData(c.probe), c.found);
    // A key not found can be stored beside the first one.
    if (!c.found) {
      // putData would raise if it took the two keys for one, so the insertion itself confirms that
      // they differ.
      m.putData(c.probe, "w");
      EXPECT_EQ(m.getData(c.stored), Value("v"));
      EXPECT_EQ(m.getData(c.probe), Value("w"));
    }
  }
}

TEST(Map, ZeroAndFalseAreValuesNotNull) {
  // The null check must not reject values that merely convert to false, such as 0 here and false
  // below.
  Map<int> counts;
  counts.putData("none", 0);
  EXPECT_EQ(counts.getData("none"), 0);
  Map<bool> flags;
  flags.putData("off", false);
  EXPECT_TRUE(flags.containsData("off"));
}
