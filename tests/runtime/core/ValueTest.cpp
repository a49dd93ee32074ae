/*
 * Pins the behaviour of Value, the variant type that holds undefined, null, booleans, numbers,
 * text, bytes, arrays, objects and natives. The first tests cover conversion, reading of missing
 * members and equality; the later ones cover ownership, where copies share one body that must live
 * until its last holder goes. The last two stress freeing: a tree a million levels deep, and
 * thousands of lists and texts released in mixed order and from another thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/bytes/ByteArray.h"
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
  // toInt32 cuts the fraction, then keeps the low 32 bits as a signed number: 4294967297 is 2^32 +
  // 1 and gives 1, while 2^31 lands on the lowest int. That value is spelled -2147483647 - 1
  // because 2147483648 does not fit an int literal. NaN, infinity and text that is not wholly a
  // number give 0.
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
  // Ties go up, toward positive infinity, so -2.5 gives -2 where std::round would give -3.
  EXPECT_EQ(rt::roundHalfUp(-2.5), -2);
  EXPECT_EQ(rt::roundHalfUp(2.5), 3);
}

TEST(Value, ObjectsAndArraysAreSharedAndTotal) {
  Value o = Value::object({{"a", 1}, {"b", "x"}});
  Value alias = o;
  alias.set("c", true);
  EXPECT_TRUE(o["c"].toBoolean());
  EXPECT_TRUE(o["missing"].isUndefined());
  // Reading through a number or an undefined value gives undefined again, so a chain of lookups
  // needs no check at each step.
  EXPECT_TRUE(o["a"]["deeper"][3].isUndefined());
  EXPECT_EQ(o.asObject()->members.items()[1].first, "b");

  Value a = Value::array({1, 2});
  // Writing index 4 of a two-element array stretches it to length 5 and leaves 2 and 3 undefined.
  a.setAt(4, 5);
  EXPECT_EQ(a.length(), 5u);
  EXPECT_TRUE(a[2].isUndefined());
  EXPECT_TRUE(a[-1].isUndefined());
  // A named member on an array lives beside its elements and does not count in the length.
  a.set("named", 1);
  EXPECT_EQ(a.length(), 5u);
  EXPECT_EQ(a["named"].toInt32(), 1);

  // Numbers compare by value whether stored as int or double, but no conversion happens between
  // kinds, so 1 differs from "1". Objects compare by identity: two empty ones differ, two aliases
  // are equal.
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_NE(Value::object(), Value::object());
  EXPECT_EQ(o, alias);
  EXPECT_NE(Value(), Value::null());
}

namespace {
// Counts its living instances through a counter held outside, so the test can still read the count
// after the last one is gone.
struct Thing : rt::Native {
  explicit Thing(int* counter) : alive(counter) { ++*alive; }
  ~Thing() override { --*alive; }
  int* alive;
};
}  // namespace

// Copies, moves and assignments of every kind keep what they share alive exactly as long as a value holds it.
TEST(Value, CopiesMovesAndAssignmentsHoldWhatTheyShare) {
  int alive = 0;
  {
    auto thing = std::make_shared<Thing>(&alive);
    auto bytes = std::make_shared<rt::ByteArray>();
    // One value for each way of storing a Value. The checks after the loop use positions 6 (bytes)
    // and 9 (native), so new entries belong at the end.
    const Value kinds[] = {Value(),      Value::null(),     Value(true),
                           Value(-3),    Value(2.5),        Value("text"),
                           Value(bytes), Value::array({1}), Value::object({{"k", 1}}),
                           Value(thing)};
    for (const Value& v : kinds) {
      Value copy = v;
      EXPECT_EQ(copy.kind(), v.kind());
      EXPECT_EQ(copy.toString(), v.toString());
      EXPECT_EQ(copy, v) << v.toString();
      Value moved = std::move(copy);
      // A moved-from value is defined to be undefined, not merely valid, and the next assignment
      // starts from that state.
      EXPECT_TRUE(copy.isUndefined());
      EXPECT_EQ(moved.kind(), v.kind());
      copy = moved;      // copy-assign over undefined
      moved = Value(7);  // and a shared kind replaced by a plain one
      EXPECT_EQ(copy.kind(), v.kind());
      const Value& same = copy;
      copy = same;  // self-assignment keeps it
      EXPECT_EQ(copy.kind(), v.kind());
    }
    EXPECT_EQ(kinds[9].as<Thing>(), thing);
    EXPECT_EQ(kinds[6].asBytes(), bytes);
    // Drops the test's own share, leaving the table as the sole holder of the Thing.
    thing.reset();
    EXPECT_EQ(alive, 1);  // the table still holds it
  }
  EXPECT_EQ(alive, 0);

  // A value given a part of what it alone holds keeps the part.
  Value tree = Value::array({Value::object({{"leaf", "kept"}})});
  // The inner object is held by nothing but the array that this assignment releases. The new share
  // has to be taken before the old one is dropped, or tree would point at freed memory.
  tree = tree[0];
  EXPECT_EQ(tree["leaf"].str(), "kept");
  // The same hazard with a move: the source lies inside the object that tree owns, and that object
  // dies during the assignment.
  tree = std::move(*tree.asObject()->members.find("leaf"));
  EXPECT_EQ(tree.str(), "kept");

  // A reference to a native that something else owns neither keeps nor frees it.
  {
    // This Thing is on the stack, so a Value that tried to delete it would corrupt memory. The
    // count returns to 0 through the scope's end alone.
    Thing owned(&alive);
    Value r = Value::ref(&owned);
    Value copy = r;
    EXPECT_EQ(copy, r);
    EXPECT_EQ(copy.asNative().get(), &owned);
  }
  EXPECT_EQ(alive, 0);
}

TEST(Value, NumbersPrintAsTheRuntimePrintsThem) {
  struct Case {
    double d;
    const char* text;
  };
  // Plain digits are used up to, but not including, 1e21 and down to 1e-6; outside that range the
  // exponent form appears. Digits are the shortest that read back as the same double, padded with
  // zeros where needed, as in 123456789012345680000. Negative zero loses its sign.
  const Case cases[] = {
      {1e19, "10000000000000000000"},
      {-1e19, "-10000000000000000000"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {123456789012345678901.0, "123456789012345680000"},
      {1e21, "1e+21"},
      {-1.5e300, "-1.5e+300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {123.456, "123.456"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-6, "0.000001"},
      {-2.5e-6, "-0.0000025"},
      {1.5e-7, "1.5e-7"},
      {1e-7, "1e-7"},
      {5e-324, "5e-324"},
      {-0.0, "0"},
      {4294967295.0, "4294967295"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::numberToString(c.d), c.text) << c.text;
    EXPECT_EQ(Value(c.d).toString(), c.text) << c.text;
  }
}

TEST(Value, TextIsSharedNotCopied) {
  Value a(std::string(1000, 'z'));
  Value b = a;
  Value o = Value::object();
  // Uses the text of a as a member name without copying its characters; the buffer comparison
  // below proves it, where comparing content could not.
  o.asObject()->members.setShared(a.sharedStr(), 1);
  EXPECT_TRUE(b.sharedStr().sameBuffer(a.sharedStr()));
  EXPECT_TRUE(o.asObject()->members.items()[0].first.sameBuffer(a.sharedStr()));
  EXPECT_EQ(a, Value(std::string(1000, 'z')));
  EXPECT_NE(a, Value(std::string(999, 'z')));
  EXPECT_EQ(Value("").str(), "");
  EXPECT_FALSE(Value("").toBoolean());

  // Array texts are bounded on request; nested shared arrays can spell more than memory holds.
  Value inner = Value::array({1, 2});
  // Nested arrays are flattened into the text and null adds nothing between its commas. The result
  // is 10 characters long, so a limit of 10 still returns it and 9 returns no value.
  Value outer = Value::array({inner, inner, Value::null(), "x"});
  EXPECT_EQ(outer.toString(), "1,2,1,2,,x");
  EXPECT_EQ(outer.toStringWithin(10), "1,2,1,2,,x");
  EXPECT_FALSE(outer.toStringWithin(9).has_value());
}

TEST(Value, ATreeFarDeeperThanTheStackIsFreedInALoop) {
  // Each level in an array element and in a named member, as decoded trees hold them.
  for (bool inObject : {false, true}) {
    Value root = inObject ? Value::object() : Value::array();
    Value at = root;
    for (int i = 0; i < 1'000'000; ++i) {
      // Levels alternate between array and object, so freeing has to pass through elements and
      // members in turn within one chain.
      Value next = (i % 2) ? Value::object() : Value::array();
      if (at.isArray()) at.push(next);
      else at.set("k", next);
      at = next;
    }
    // Keeps the deepest level. Clearing at and then root leaves the rest without a holder, so the
    // whole chain goes in one assignment; one destructor call nested per level would need a
    // million stack frames.
    Value shared = at;
    at = Value();
    root = Value();  // must not overflow the stack
    EXPECT_TRUE(shared.isObject() || shared.isArray()) << inObject;  // a level still held elsewhere lives on
  }
}

// Lists and texts of every size, short-lived and long-kept side by side across many chunks, freed in any order
// and after growth, copies and moves, keep what they hold; so do values a finished thread made.
TEST(Value, ListsAndTextsKeepTheirContentWhateverOrderTheyAreFreedIn) {
  // Every third item is a text of 0 to 39 characters and the others are ints, so one list mixes
  // values with and without a buffer of their own.
  auto listOf = [](int n) {
    std::vector<Value> items;
    for (int i = 0; i < n; ++i)
      items.push_back(i % 3 ? Value(i) : Value(std::string(size_t(i % 40), char('a' + i % 26))));
    return Value::array(std::move(items));
  };
  // Works out each expected item again from its index, so nothing but n has to be remembered about
  // a list.
  auto holds = [](const Value& list, int n) {
    if (list.length() != size_t(n)) return false;
    for (int i = 0; i < n; ++i) {
      Value want = i % 3 ? Value(i) : Value(std::string(size_t(i % 40), char('a' + i % 26)));
      if (list[i].toString() != want.toString()) return false;
    }
    return true;
  };
  std::vector<std::pair<Value, int>> kept;
  // The fixed seed gives the same sizes and the same order of freeing on every run, so a failure
  // can be repeated.
  std::mt19937 next(7);
  for (int round = 0; round < 4000; ++round) {
    const int n = int(next() % 70);  // past the largest pooled block, into the heap
    Value list = listOf(n);
    Value record = Value::object({{"id", round}, {"list", list}, {"name", "record " + std::to_string(round)}});
    // About a quarter of the records are kept and about one round in eight drops one, so some 500
    // of 4000 survive, scattered among memory already freed.
    if (next() % 4 == 0) kept.emplace_back(record, n);
    if (!kept.empty() && next() % 8 == 0) {
      // Swapping a random record to the back before the pop frees in random order instead of
      // newest first.
      std::swap(kept[next() % kept.size()], kept.back());
      kept.pop_back();
    }
  }
  ASSERT_FALSE(kept.empty());
  for (auto& [record, n] : kept) {
    ASSERT_TRUE(holds(record["list"], n)) << record["id"].toInt32();
    // This is a second handle on the record's own array, not a copy, so the pushes below lengthen
    // the list inside the record as well.
    Value grown = record["list"];
    for (int i = n; i < n + 50; ++i) grown.push(i % 3 ? Value(i) : Value(std::string(size_t(i % 40), char('a' + i % 26))));
    ASSERT_TRUE(holds(grown, n + 50));
    std::vector<Value> copy = grown.asArray()->dense;
    // Takes the elements out of the shared array, so the record's list must not be checked after
    // this; its name and id are still intact.
    std::vector<Value> moved = std::move(grown.asArray()->dense);
    EXPECT_EQ(copy.size(), moved.size());
    EXPECT_EQ(record["name"].str(), "record " + std::to_string(record["id"].toInt32()));
  }

  Value fromThread;
  // The lists are built on a thread that has ended by the time they are read. join() orders its
  // writes before the reads here, and the final assignment frees on this thread what the other one
  // allocated.
  std::thread([&fromThread, &listOf] {
    Value many = Value::array();
    for (int i = 0; i < 3000; ++i) many.push(listOf(i % 50));
    fromThread = many;
  }).join();
  ASSERT_EQ(fromThread.length(), 3000u);
  for (int i = 0; i < 3000; i += 97) EXPECT_TRUE(holds(fromThread[i], i % 50));
  fromThread = Value();
}
