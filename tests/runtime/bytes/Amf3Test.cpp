/*
 * Checks the AMF3 encoder and decoder against hand-written bytes, so a mistake made the same way
 * in both cannot hide behind a round trip. Most tests pass a table of cases through encoded and
 * decodeBytes, then compare trees as text made by describe. The tables state the wire form, the
 * error text with its offset, and the limits on length, nesting and built size. Further tests
 * cover what text cannot show: whether two references give one object, whether names share one
 * buffer, and whether damaged input ends in an error. The later helpers assemble bodies too large
 * to write out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/bytes/Amf3.h"
#include "runtime/core/Trace.h"

using rt::Value;
using Bytes = std::vector<uint8_t>;

namespace {

// A canonical text of a value with its kinds, so tables can compare decoded trees.
std::string describe(const Value& v) {
  // Integers get the prefix i and doubles d, so 5 and 5.0 differ here though both may print as 5.
  // Without the prefix a decoder that returned the wrong numeric kind would still pass.
  switch (v.kind()) {
    case rt::Kind::Undefined: return "undef";
    case rt::Kind::Null: return "null";
    case rt::Kind::Boolean: return v.toBoolean() ? "true" : "false";
    case rt::Kind::Integer: return "i" + v.toString();
    case rt::Kind::Number: return "d" + v.toString();
    case rt::Kind::String: return "'" + v.str() + "'";
    case rt::Kind::Bytes: {
      std::string s = "b[";
      for (uint8_t b : v.asBytes()->bytes()) s += std::to_string(b) + " ";
      return s + "]";
    }
    case rt::Kind::Array: {
      std::string s = "[";
      // Dense elements come first and named ones after, each in stored order, so a change of order
      // changes the text and fails a comparison. Sharing is not shown: one object held twice
      // prints just like two equal objects.
      for (const auto& e : v.asArray()->dense) s += describe(e) + ",";
      for (const auto& [k, e] : v.asArray()->named.items()) s += k.str() + "=" + describe(e) + ",";
      return s + "]";
    }
    case rt::Kind::Object: {
      auto o = v.asObject();
      // An object that is not dynamic is marked with "!". Sealed names are listed with "#" before
      // the members, so a sealed member shows up twice: class C with sealed a = 1 gives
      // C!{#a,a=i1,}.
      std::string s = o->className.str() + (o->dynamic ? "{" : "!{");
      for (const auto& n : o->sealed) s += "#" + n.str() + ",";
      for (const auto& [k, e] : o->members.items()) s += k.str() + "=" + describe(e) + ",";
      return s + "}";
    }
    case rt::Kind::Native: return "native";
  }
  return "?";
}

Bytes encoded(const Value& v) { return rt::amf3::encode(v).bytes(); }

rt::amf3::DecodeResult decodeBytes(const Bytes& b, const rt::amf3::Limits& limits = {}) {
  return rt::amf3::decode(b.data(), b.size(), limits);
}

// Builds deep nesting: unit opens one level, n copies open n levels, and tail is the innermost
// value. Nothing closes the levels afterwards, so a unit that needs an end marker, such as a
// dynamic object, gives a body that is complete only up to the depth error.
Bytes repeat(const Bytes& unit, size_t n, const Bytes& tail) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

Value sealedObject(const std::string& cls, std::vector<rt::Member> members, bool dynamic) {
  auto o = rt::make<rt::Object>();
  o->className = cls;
  o->dynamic = dynamic;
  // Each name goes into both the sealed list and the member map. The order of the argument is the
  // sealed order, and that is the order in which the encoder writes the values.
  for (auto& [k, v] : members) {
    o->sealed.push_back(k);
    o->members.set(k, v);
  }
  return Value(o);
}

// A value that exercises every encodable kind and all three reference tables.
Value richSample() {
  // Held twice by the list below, so its second use is written as an object reference. The object
  // with id 8 has equal traits but is a separate object, so it reuses the traits alone.
  Value shared = Value::object({{"id", 7}, {"name", "关羽"}});
  auto bytes = std::make_shared<rt::ByteArray>(Bytes{1, 2, 3});
  Value list = Value::array({shared, shared, Value::object({{"id", 8}, {"name", "张飞"}}), -5, 1.25, true, false,
                             Value(), Value::null(), Value(bytes), 3.5e9, "name"});
  // Gives the array a named part beside its dense elements, so both halves of the array form are
  // written.
  list.set("extra", "x");
  return Value::object({{"cmd", 800}, {"args", list}, {"typed", sealedObject("Rec", {{"a", 1}, {"b", "s"}}, false)}});
}

}  // namespace

// Runs both directions from the same expected bytes: the value must encode to them, and they, not
// the encoder's output, are decoded. This way either half can fail alone.
TEST(Amf3, GoldenBytesForEachMarkerAndIntegerBoundary) {
  struct Case {
    const char* name;
    Value value;
    Bytes bytes;
    // Kept apart from value because some kinds change on the way: 5.0 comes back as an integer,
    // 2^28 as a double and a native as null.
    std::string decoded;  // describe() of the value read back
  };
  auto bytesOf = [](Bytes b) { return Value(std::make_shared<rt::ByteArray>(std::move(b))); };
  // Integers take seven bits a byte, with a fourth byte holding eight: 128 is 0x81 0x00, and 2^21
  // is 0x80 0xC0 0x80 0x00, since 0x40 << 15 is 2097152. Lengths are shifted left with a low 1 for
  // inline data, so "hi" starts with 2 << 1 | 1 = 0x05. Negative zero prints as d0, so its sign is
  // checked by the bytes alone.
  const Case cases[] = {
      {"undefined", Value(), {0x00}, "undef"},
      {"null", Value::null(), {0x01}, "null"},
      {"false", Value(false), {0x02}, "false"},
      {"true", Value(true), {0x03}, "true"},
      {"0", Value(0), {0x04, 0x00}, "i0"},
      {"127", Value(127), {0x04, 0x7F}, "i127"},
      {"128", Value(128), {0x04, 0x81, 0x00}, "i128"},
      {"16383", Value(16383), {0x04, 0xFF, 0x7F}, "i16383"},
      {"16384", Value(16384), {0x04, 0x81, 0x80, 0x00}, "i16384"},
      {"2^21-1", Value((1 << 21) - 1), {0x04, 0xFF, 0xFF, 0x7F}, "i2097151"},
      {"2^21", Value(1 << 21), {0x04, 0x80, 0xC0, 0x80, 0x00}, "i2097152"},
      {"2^28-1", Value((1 << 28) - 1), {0x04, 0xBF, 0xFF, 0xFF, 0xFF}, "i268435455"},
      {"-1", Value(-1), {0x04, 0xFF, 0xFF, 0xFF, 0xFF}, "i-1"},
      {"-2^28", Value(-(1 << 28)), {0x04, 0xC0, 0x80, 0x80, 0x00}, "i-268435456"},
      {"2^28 becomes a double", Value(1 << 28), {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}, "d268435456"},
      {"-2^28-1 becomes a double", Value(-(1 << 28) - 1), {0x05, 0xC1, 0xB0, 0, 0, 0x01, 0, 0, 0}, "d-268435457"},
      {"whole double goes as integer", Value(5.0), {0x04, 0x05}, "i5"},
      {"fraction", Value(1.5), {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, "d1.5"},
      {"negative zero stays a double", Value(-0.0), {0x05, 0x80, 0, 0, 0, 0, 0, 0, 0}, "d0"},
      {"string", Value("hi"), {0x06, 0x05, 'h', 'i'}, "'hi'"},
      {"empty string", Value(""), {0x06, 0x01}, "''"},
      {"utf-8 string", Value("兵"), {0x06, 0x07, 0xE5, 0x85, 0xB5}, "'兵'"},
      {"dense array", Value::array({1, "a"}), {0x09, 0x05, 0x01, 0x04, 0x01, 0x06, 0x03, 'a'}, "[i1,'a',]"},
      {"anonymous dynamic object",
       Value::object({{"a", 1}}),
       {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01},
       "{a=i1,}"},
      {"sealed typed object",
       sealedObject("C", {{"a", 1}}, false),
       {0x0A, 0x13, 0x03, 'C', 0x03, 'a', 0x04, 0x01},
       "C!{#a,a=i1,}"},
      {"sealed and dynamic members",
       [] {
         // The name z is set after the sealed list is made, so it travels in the dynamic part: the
         // header 0x1B is 0x13 with the dynamic bit 8 added, and a final 0x01 ends the names.
         Value o = sealedObject("C", {{"a", 1}}, true);
         o.set("z", 2);
         return o;
       }(),
       {0x0A, 0x1B, 0x03, 'C', 0x03, 'a', 0x04, 0x01, 0x03, 'z', 0x04, 0x02, 0x01},
       "C{#a,a=i1,z=i2,}"},
      {"byte array", bytesOf({1, 2}), {0x0C, 0x05, 0x01, 0x02}, "b[1 2 ]"},
      {"native goes as null", Value(std::make_shared<rt::Native>()), {0x01}, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.value), c.bytes) << c.name;
    auto r = decodeBytes(c.bytes);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    // Reading the right value is not enough: a reader that stopped early or ran on would leave the
    // next value of a stream misplaced.
    EXPECT_EQ(r.consumed, c.bytes.size()) << c.name;
    EXPECT_EQ(describe(r.value), c.decoded) << c.name;
  }
}

// Goes one way, from bytes to value, because these forms have no counterpart on the encoding side.
// Several lose their type in the process: dates become doubles, vectors become arrays and
// dictionaries become objects with text keys.
TEST(Amf3, ReadsMarkersTheEncoderNeverWrites) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string decoded;
  };
  // Unsigned 0xFFFFFFFF is expected as the double 4294967295, as it does not fit a signed integer.
  // In the date reference case the array is entry 0 and the date entry 1, so the reference is 1 <<
  // 1 = 0x02. The array used as a dictionary key turns into its text, "1,2".
  const Case cases[] = {
      {"xml document as text", {0x07, 0x07, '<', 'a', '>'}, "'<a>'"},
      {"xml as text", {0x0B, 0x05, '<', 'b'}, "'<b'"},
      {"date as milliseconds", {0x08, 0x01, 0x40, 0x8F, 0x40, 0, 0, 0, 0, 0}, "d1000"},
      {"array with named part", {0x09, 0x03, 0x03, 'x', 0x04, 0x01, 0x01, 0x02}, "[false,x=i1,]"},
      {"int vector", {0x0D, 0x05, 0x00, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, "[i1,i-1,]"},
      {"uint vector", {0x0E, 0x03, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}, "[d4294967295,]"},
      {"double vector", {0x0F, 0x03, 0x00, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}, "[d0.5,]"},
      {"object vector", {0x10, 0x05, 0x00, 0x03, 'T', 0x01, 0x06, 0x03, 'v'}, "[null,'v',]"},
      {"dictionary as object", {0x11, 0x05, 0x00, 0x04, 0x01, 0x06, 0x03, 'x', 0x06, 0x03, 'k', 0x03}, "{1='x',k=true,}"},
      {"date by reference", {0x09, 0x05, 0x01, 0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x02}, "[d0,d0,]"},
      {"dictionary keyed by an array's text", {0x11, 0x03, 0x00, 0x09, 0x05, 0x01, 0x04, 0x01, 0x04, 0x02, 0x03}, "{1,2=true,}"},
      {"a repeated member name keeps its place and the last value",
       {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x04, 0x02, 0x00, 0x04, 0x03, 0x01},
       "{a=i3,b=i2,}"},
      {"bytes after the value are ignored", {0x04, 0x01, 0xFF, 0xFF}, "i1"},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(c.bytes);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(describe(r.value), c.decoded) << c.name;
  }
  // The caller learns from consumed where the value ended: marker and one integer byte, 2 of the 4
  // given.
  EXPECT_EQ(decodeBytes({0x04, 0x01, 0xFF, 0xFF}).consumed, 2u);
}

// Strings, objects and traits are numbered in separate tables in order of first appearance, and
// both sides must number them alike. One entry too many or too few would shift every later
// reference in that table.
TEST(Amf3, StringsObjectsAndTraitsAreWrittenByReference) {
  struct Case {
    const char* name;
    Value value;
    Bytes bytes;
  };
  Value shared = Value::object({{"a", 1}});
  // In the first case a is string 0, x string 1 and b string 2, so the later x is 1 << 1 = 0x02
  // and the later a is 0x00. In the second the array is object 0 and the shared object is 1, again
  // written 0x02. A header of 0x01 means a new object with traits 0.
  const Case cases[] = {
      {"repeated string and name",
       Value::object({{"a", "x"}, {"b", "x"}, {"x", "a"}}),
       {0x0A, 0x0B, 0x01, 0x03, 'a', 0x06, 0x03, 'x', 0x03, 'b', 0x06, 0x02, 0x02, 0x06, 0x00, 0x01}},
      {"same object twice",
       Value::array({shared, shared}),
       {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01, 0x0A, 0x02}},
      {"anonymous traits reused",
       Value::array({Value::object({{"a", 1}}), Value::object({{"a", 2}})}),
       {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01, 0x0A, 0x01, 0x00, 0x04, 0x02, 0x01}},
      {"sealed traits reused",
       Value::array({sealedObject("C", {{"a", 1}}, false), sealedObject("C", {{"a", 2}}, false)}),
       {0x09, 0x05, 0x01, 0x0A, 0x13, 0x03, 'C', 0x03, 'a', 0x04, 0x01, 0x0A, 0x01, 0x04, 0x02}},
      {"different sealed lists get their own traits",
       Value::array({sealedObject("C", {{"a", 1}}, false), sealedObject("C", {{"b", 2}}, false)}),
       {0x09, 0x05, 0x01, 0x0A, 0x13, 0x03, 'C', 0x03, 'a', 0x04, 0x01, 0x0A, 0x13, 0x00, 0x03, 'b', 0x04, 0x02}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.value), c.bytes) << c.name;
    auto r = decodeBytes(c.bytes);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    // Compares content only; whether a reference yields the same object is left to the next test.
    EXPECT_EQ(describe(r.value), describe(c.value)) << c.name;
  }
}

TEST(Amf3, TwoReferencesDecodeToOneSharedObject) {
  auto r = decodeBytes(encoded(richSample()));
  ASSERT_TRUE(r.ok()) << r.error;
  Value list = r.value["args"];
  ASSERT_TRUE(list[0].isObject());
  EXPECT_EQ(list[0].asObject(), list[1].asObject());
  EXPECT_NE(list[0].asObject(), list[2].asObject());
  // A write through the first element must be visible through the second, which equal but separate
  // copies would not show.
  list[0].set("id", 99);
  EXPECT_EQ(list[1]["id"].toInt32(), 99);

  // An object that contains itself: the encoder writes a reference; the decoder refuses the cycle,
  // which reference counting could never free.
  Value self = Value::object({{"n", 1}});
  // Closes a loop: the object holds an array that holds the object.
  self.set("self", Value::array({self}));
  Bytes b = encoded(self);
  EXPECT_EQ(b, (Bytes{0x0A, 0x0B, 0x01, 0x03, 'n', 0x04, 0x01, 0x09, 's', 'e', 'l', 'f', 0x09, 0x03, 0x01, 0x0A,
                      0x00, 0x01}));
  auto back = decodeBytes(b);
  // Offset 16 is the reference number 0x00, one byte past its marker at 15. The object is still
  // being read at that point, which is what sets this case apart from an ordinary reference back
  // to a finished object.
  EXPECT_NE(back.error.find("object reference 0 to an object that contains it at offset 16"), std::string::npos)
      << back.error;
  // Opens the loop by hand so that the object and its array can be freed when the test ends.
  self.asObject()->members.erase("self");
}

// An object the body lets go of while reading (a member name given twice, a dictionary key) can still be
// named by a later reference, and comes back whole.
TEST(Amf3, ReferencesReachObjectsTheBodyLetGoOf) {
  // [{a: {x: 1}, a: 2}, <object 2>]
  auto twice = decodeBytes({0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x0A, 0x01, 0x03, 'x', 0x04, 0x01,
                            0x01, 0x00, 0x04, 0x02, 0x01, 0x0A, 0x04});
  // The array is entry 0, the outer object 1 and {x: 1} entry 2. The second a replaces {x: 1} in
  // the outer object, so the final 0x0A 0x04 (2 << 1) can find it only if the decoder itself kept
  // it alive.
  ASSERT_TRUE(twice.ok()) << twice.error;
  EXPECT_EQ(describe(twice.value),
            describe(Value::array({Value::object({{"a", 2}}), Value::object({{"x", 1}})})));

  // [{<object {k: 5}>: 1}, <object 2>]: a dictionary keyed by an object, then that key again.
  auto keyed = decodeBytes({0x09, 0x05, 0x01, 0x11, 0x03, 0x00, 0x0A, 0x0B, 0x01, 0x03, 'k', 0x04, 0x05, 0x01,
                            0x04, 0x01, 0x0A, 0x04});
  ASSERT_TRUE(keyed.ok()) << keyed.error;
  // The dictionary keeps just the text of its key, so the key object with k = 5 is reachable
  // through the reference table alone until the second element names it.
  EXPECT_EQ(keyed.value[0]["[object Object]"].toInt32(), 1);
  EXPECT_EQ(keyed.value[1]["k"].toInt32(), 5);
}

TEST(Amf3, RoundTripKeepsKindsOrderAndTraits) {
  Value sample = richSample();
  auto r = decodeBytes(encoded(sample));
  ASSERT_TRUE(r.ok()) << r.error;
  // The text comparison finds changed kinds, order or traits, and the byte comparison after it
  // finds lost sharing, since a copied object would be written out in full instead of by
  // reference.
  EXPECT_EQ(describe(r.value), describe(sample));
  // Re-encoding the decoded tree gives the same bytes.
  EXPECT_EQ(encoded(r.value), encoded(sample));

  // A request exactly as the game sends it: an anonymous dynamic object of cmd and args.
  Bytes request = encoded(Value::object({{"cmd", 11}, {"args", Value::null()}}));
  EXPECT_EQ(request, (Bytes{0x0A, 0x0B, 0x01, 0x07, 'c', 'm', 'd', 0x04, 0x0B, 0x09, 'a', 'r', 'g', 's', 0x01, 0x01}));

  // A member added to a sealed object is kept: the object is written as dynamic.
  Value typed = sealedObject("C", {{"a", 1}}, false);
  typed.set("added", 2);
  auto t = decodeBytes(encoded(typed));
  ASSERT_TRUE(t.ok()) << t.error;
  // The class is now printed with "{" instead of "!{", and a alone has the "#", so added came back
  // as a dynamic member and did not join the sealed list.
  EXPECT_EQ(describe(t.value), "C{#a,a=i1,added=i2,}");
}

// Each failure must say what was wrong and leave the result undefined, so a caller cannot mistake
// a half-built tree for a value.
TEST(Amf3, MalformedBodiesGiveAnErrorWithTheOffset) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* errorPart;
  };
  // Counts are checked against the bytes left before they are believed: 0x81 0x01 is 129, an array
  // of 64 with two bytes behind it. In the case eaten by the named part the count of 2 looks
  // possible at first, but after k only one byte remains, so the check has to hold after the named
  // part too. Nesting fails at offset 193 because 64 levels of three bytes fill 0 to 191 and the
  // marker of the next one is at 192.
  const Case cases[] = {
      {"empty", {}, "truncated marker at offset 0"},
      {"unknown marker", {0x12}, "unknown marker 18 at offset 0"},
      {"truncated integer", {0x04, 0x80}, "truncated integer at offset 2"},
      {"truncated double", {0x05, 0x00, 0x00}, "truncated double"},
      {"string reference past the table", {0x06, 0x02}, "string reference 1 out of range (0 strings) at offset 1"},
      {"object reference past the table", {0x0A, 0x00}, "object reference 0 out of range"},
      {"array reference past the table", {0x09, 0x04, 0x01}, "array reference 2 out of range"},
      {"traits reference past the table", {0x0A, 0x05}, "traits reference 1 out of range"},
      {"member name reference past the table", {0x0A, 0x0B, 0x01, 0x04}, "member name reference 2 out of range"},
      {"externalizable object", {0x0A, 0x07, 0x03, 'E'}, "externalizable object of class \"E\""},
      {"string longer than the limit", {0x06, 0xFF, 0xFF, 0xFF, 0xFF}, "string length 268435455 over the limit"},
      {"string longer than the body", {0x06, 0x82, 0x01, 'a'}, "string length 128 runs past the end"},
      {"bytes longer than the body", {0x0C, 0x0B, 1, 2}, "byte array length 5 runs past the end"},
      {"huge dense count", {0x09, 0xBF, 0xFF, 0xFF, 0xFF, 0x01}, "array length 134217727 over the limit"},
      {"dense count past the body", {0x09, 0x81, 0x01, 0x01, 0x01}, "array length 64 runs past the end"},
      {"dense count eaten by the named part", {0x09, 0x05, 0x03, 'k', 0x01, 0x01, 0x01}, "array length 2 runs past"},
      {"huge sealed count", {0x0A, 0xBF, 0xFF, 0xFF, 0xF3, 0x01}, "sealed member list length"},
      {"double vector past the body", {0x0F, 0x05, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, "double vector length 2 runs past"},
      {"int vector past the body", {0x0D, 0x03, 0x00, 0, 0}, "int vector length 1 runs past"},
      {"dictionary past the body", {0x11, 0x07, 0x00, 0x01, 0x01}, "dictionary length 3 runs past"},
      {"unterminated dynamic object", {0x0A, 0x0B, 0x01, 0x03, 'a', 0x01}, "truncated member name"},
      {"date marker naming an array", {0x09, 0x05, 0x01, 0x09, 0x01, 0x01, 0x08, 0x02}, "date reference 1 names a value of kind array at offset 7"},
      {"object marker naming a byte array", {0x09, 0x05, 0x01, 0x0C, 0x03, 0x07, 0x0A, 0x02}, "object reference 1 names a value of kind byte array"},
      {"array marker naming an object",
       {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x01, 0x09, 0x02},
       "array reference 1 names a value of kind object"},
      {"dictionary marker naming an object",
       {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x01, 0x11, 0x02},
       "dictionary reference 1 names a value of kind object"},
      {"deeply nested arrays", repeat({0x09, 0x03, 0x01}, 100000, {0x01}), "nesting deeper than 64 at offset 193"},
      {"deeply nested objects", repeat({0x0A, 0x0B, 0x01, 0x03, 'a'}, 100, {0x01}), "nesting deeper than 64"},
      {"deeply nested object vectors", repeat({0x10, 0x03, 0x00, 0x01}, 70, {0x01}), "nesting deeper than 64"},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(c.bytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    EXPECT_TRUE(r.value.isUndefined()) << c.name;
  }
  // The depth cap counts exactly: 64 levels read, 65 do not.
  EXPECT_TRUE(decodeBytes(repeat({0x09, 0x03, 0x01}, 64, {0x01})).ok());
  EXPECT_FALSE(decodeBytes(repeat({0x09, 0x03, 0x01}, 65, {0x01})).ok());
  // The limits are the caller's.
  rt::amf3::Limits tight;
  tight.maxLength = 3;
  // The limit itself is allowed: 0x09 announces four bytes and is refused, 0x07 announces three
  // and is read.
  EXPECT_FALSE(decodeBytes({0x06, 0x09, 'a', 'b', 'c', 'd'}, tight).ok());
  EXPECT_TRUE(decodeBytes({0x06, 0x07, 'a', 'b', 'c'}, tight).ok());
}

// A body holds one value whose last byte is needed, so every shorter prefix must fail rather than
// return a partial result.
TEST(Amf3, EveryTruncationOfABodyIsAnError) {
  Bytes full = encoded(richSample());
  // Decode-only markers too, so their readers see every cut.
  Bytes extra = {0x09, 0x0D, 0x01, 0x07, 0x05, '<', 'a', 0x08, 0x01, 0x40, 0x8F, 0x40, 0, 0, 0, 0, 0,
                 0x0D, 0x03, 0x00, 0, 0, 0, 1, 0x0F, 0x03, 0x00, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0,
                 0x10, 0x03, 0x00, 0x01, 0x04, 0x05, 0x11, 0x03, 0x00, 0x04, 0x01, 0x06, 0x03, 'x'};
  for (const Bytes& sample : {full, extra}) {
    // The whole body has to decode first; otherwise the cuts below would fail for some other
    // reason and prove nothing.
    ASSERT_TRUE(decodeBytes(sample).ok());
    for (size_t n = 0; n < sample.size(); ++n) {
      // Passes the full buffer with a shorter length, so the decoder has to respect the length it
      // is given.
      auto r = rt::amf3::decode(sample.data(), n);
      EXPECT_FALSE(r.ok()) << "cut at " << n;
    }
  }
}

TEST(Amf3, RandomlyCorruptedBodiesNeverCrash) {
  Bytes sample = encoded(richSample());
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // comes back on every run.
  std::mt19937 rng(12345);
  size_t failures = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = sample;
    int flips = 1 + static_cast<int>(rng() % 4);
    // Picks may hit one position twice or write the byte already there, so a round can leave the
    // body unchanged. Success is therefore as acceptable as an error.
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    auto r = decodeBytes(b);
    if (!r.ok()) {
      ++failures;
      EXPECT_NE(r.error.find("offset"), std::string::npos) << r.error;
    }
    // Whatever decoded must encode again.
    if (r.ok()) rt::amf3::encode(r.value);
  }
  // Guards the test itself: with no failure at all, the corruption would not have reached the
  // error paths.
  EXPECT_GT(failures, 0u);
}

// The marked form is a leading 0x11 followed by an ordinary body. Reading tells two failures
// apart: data without the mark is turned down silently, while a marked but broken body also leaves
// a trace line.
TEST(Amf3, MarkedFormStartsWith0x11) {
  Value v = Value::object({{"k", "v"}});
  rt::ByteArray file = rt::amf3::writeMarked(v);
  ASSERT_GT(file.length(), 1u);
  EXPECT_EQ(file.data()[0], 0x11);
  auto back = rt::amf3::readMarked(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(describe(*back), "{k='v',}");

  std::vector<std::string> lines;
  // The sink holds a reference to lines, so it must be taken off before lines goes out of scope.
  // The checks in between are EXPECT, which carry on after a failure; an ASSERT there could leave
  // the test with the sink still set.
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(rt::amf3::readMarked(rt::ByteArray()).has_value());
  // A plain encoded object begins with 0x0A, so it counts as unmarked, not as damaged.
  EXPECT_FALSE(rt::amf3::readMarked(rt::amf3::encode(v)).has_value());
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(rt::amf3::readMarked(rt::ByteArray(Bytes{0x11, 0x0A, 0x0B})).has_value());
  rt::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("truncated"), std::string::npos) << lines[0];
}

TEST(Amf3, LargeKeyedTableKeepsOrderAndEveryKey) {
  // Replies key thousands of records by id; the member index must agree with the order kept.
  Value table = Value::object();
  // Keys are multiples of 7, so position and key differ (position 97 holds "679") and a key such
  // as "8" is certain to be missing.
  for (int i = 0; i < 5000; ++i) table.set(std::to_string(i * 7), Value::object({{"id", i}}));
  auto r = decodeBytes(encoded(table));
  ASSERT_TRUE(r.ok()) << r.error;
  auto o = r.value.asObject();
  ASSERT_EQ(o->members.size(), 5000u);
  for (int i = 0; i < 5000; i += 97) {
    EXPECT_EQ(o->members.items()[i].first, std::to_string(i * 7));
    EXPECT_EQ(r.value[std::to_string(i * 7)]["id"].toInt32(), i);
  }
  EXPECT_TRUE(r.value["8"].isUndefined());
  // Taking out the first member moves every later one down a place, so an index that still held
  // old positions would give the wrong record for "7".
  EXPECT_TRUE(o->members.erase("0"));
  EXPECT_EQ(r.value["7"]["id"].toInt32(), 1);
  EXPECT_TRUE(r.value["0"].isUndefined());
  r.value.set("0", 5);
  // A key that was erased and set again is a new member and goes to the end, unlike a repeated
  // set, which keeps its place.
  EXPECT_EQ(o->members.items().back().first, "0");
  EXPECT_EQ(r.value["0"].toInt32(), 5);
}

TEST(Amf3, SealedStringMembersComeBackAsWritten) {
  // The encoder's string table must not keep views of texts that die while the body is written.
  struct Case {
    const char* name;
    Value value;
  };
  auto pair = [](const char* cls, const char* a, const char* b) {
    return sealedObject(cls, {{"a", a}, {"b", b}}, false);
  };
  // Texts recur in another order, as in x, y and later y, x, so later values are written as
  // references to earlier strings. An entry that pointed at dead memory would match wrongly or not
  // at all, and the text comparison would show it.
  const Case cases[] = {
      {"anonymous sealed", pair("", "x", "y")},
      {"typed", pair("Rec", "x", "y")},
      {"several sharing traits", Value::array({pair("Rec", "x", "y"), pair("Rec", "u", "v"), pair("Rec", "y", "x")})},
      {"sealed beside dynamic", [&] {
         Value o = sealedObject("Rec", {{"a", "p"}, {"b", "q"}}, true);
         o.set("c", "r");
         return Value::array({o, pair("Rec", "q", "p")});
       }()},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(encoded(c.value));
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(describe(r.value), describe(c.value)) << c.name;
  }
}

namespace {

// Borrows the encoder for the variable-length number by encoding an integer and dropping its
// marker. This works for v below 2^28; from there on the encoder writes a double instead. The
// largest number used here is 100000 << 1 | 1 = 200001.
Bytes u29Bytes(uint32_t v) {
  rt::ByteArray b;
  rt::amf3::encode(b, Value(static_cast<int>(v)));  // integer marker, then the U29
  const Bytes& all = b.bytes();
  return Bytes(all.begin() + 1, all.end());
}

// Length and characters without a marker, so the result serves both as a member name and, after
// 0x06, as a string value. For n = 10000 the header is 20001, three bytes.
Bytes inlineString(size_t n, char fill) {
  Bytes out = u29Bytes(static_cast<uint32_t>(n << 1 | 1));
  out.insert(out.end(), n, static_cast<uint8_t>(fill));
  return out;
}

// An array of count values: the first is head, every other is tail.
Bytes arrayOf(size_t count, const Bytes& head, const Bytes& tail) {
  // Needs a count of at least 1, because head is written in any case. Only head carries text and
  // traits inline; tail can then refer to them as entry 0.
  Bytes out = {0x09};
  Bytes n = u29Bytes(static_cast<uint32_t>(count << 1 | 1));
  out.insert(out.end(), n.begin(), n.end());
  out.push_back(0x01);
  out.insert(out.end(), head.begin(), head.end());
  for (size_t i = 1; i < count; ++i) out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

}  // namespace

TEST(Amf3, ReferencesShareOneCopyOfTheirText) {
  // With 100000 references to a text of 10000 bytes, copying would take about a gigabyte, while
  // the string body itself is about 210 kilobytes.
  const size_t kRefs = 100000;
  const Bytes text = inlineString(10000, 'q');
  Bytes stringValue = {0x06};
  stringValue.insert(stringValue.end(), text.begin(), text.end());
  Bytes dynamicFirst = {0x0A, 0x0B, 0x01};  // anonymous dynamic traits, then the member name
  dynamicFirst.insert(dynamicFirst.end(), text.begin(), text.end());
  dynamicFirst.insert(dynamicFirst.end(), {0x04, 0x01, 0x01});
  Bytes sealedFirst = {0x0A, 0x13, 0x01};  // one sealed member, no class name
  sealedFirst.insert(sealedFirst.end(), text.begin(), text.end());
  sealedFirst.insert(sealedFirst.end(), {0x04, 0x01});

  struct Case {
    const char* name;
    Bytes body;
    // Takes the shared string out of one element, so a single loop can check values, member names
    // and sealed names.
    std::function<rt::SharedString(const Value&)> text;
  };
  const Case cases[] = {
      {"string values", arrayOf(kRefs, stringValue, {0x06, 0x00}), [](const Value& v) -> rt::SharedString {
         return v.sharedStr();
       }},
      {"member names", arrayOf(kRefs, dynamicFirst, {0x0A, 0x01, 0x00, 0x04, 0x01, 0x01}),
       [](const Value& v) -> rt::SharedString { return v.asObject()->members.items().at(0).first; }},
      {"sealed names", arrayOf(kRefs, sealedFirst, {0x0A, 0x01, 0x04, 0x01}),
       [](const Value& v) -> rt::SharedString { return v.asObject()->sealed.at(0); }},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(c.body);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    ASSERT_EQ(r.value.length(), kRefs) << c.name;
    const rt::SharedString first = c.text(r.value[0]);
    EXPECT_EQ(first.size(), 10000u) << c.name;
    // Equal text would not be enough: sameBuffer asks for the same storage. The stride of 997
    // samples about a hundred elements across the array.
    for (size_t i = 1; i < kRefs; i += 997) EXPECT_TRUE(c.text(r.value[i]).sameBuffer(first)) << c.name << " " << i;
    if (r.value[0].isObject()) {
      // Looks a member up by its long name in the last object, which shows that names taken by
      // reference can still be found.
      EXPECT_EQ(r.value[kRefs - 1].get(first.view()).toInt32(), 1) << c.name;
    }
  }
}

// Limits the size of the result rather than of the input, since references let a short body
// describe a large tree.
TEST(Amf3, WhatABodyBuildsIsBounded) {
  rt::amf3::Limits tight;
  tight.maxBuilt = 1 << 20;
  Bytes stringValue = {0x06};
  Bytes text = inlineString(10000, 'q');
  stringValue.insert(stringValue.end(), text.begin(), text.end());
  struct Case {
    const char* name;
    Bytes body;
    const char* errorPart;  // null: decodes within the limit
  };
  // The first case shows that a shared text is not charged again for each reference: 1000 times
  // 10000 bytes would be far over the limit of 1048576. References still cost something, so 100000
  // of them are refused.
  const Case cases[] = {
      {"few references", arrayOf(1000, stringValue, {0x06, 0x00}), nullptr},
      {"many references", arrayOf(100000, stringValue, {0x06, 0x00}), "value builds more than the limit of 1048576 bytes"},
      {"many small objects", arrayOf(100000, {0x0A, 0x0B, 0x01, 0x01}, {0x0A, 0x01, 0x01}), "builds more than the limit"},
      {"many named members", [] {
         Bytes b = {0x0A, 0x0B, 0x01, 0x03, 'k', 0x04, 0x01};
         // Names k again by reference each time. The finished object would have a single member,
         // yet the repeats count towards the limit.
         for (int i = 0; i < 100000; ++i) b.insert(b.end(), {0x00, 0x04, 0x01});
         b.push_back(0x01);
         return b;
       }(), "builds more than the limit"},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(c.body, tight);
    if (!c.errorPart) {
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    EXPECT_TRUE(r.value.isUndefined()) << c.name;
  }
}

TEST(Amf3, DictionaryKeyOfNestedSharedArraysIsRefused) {
  // Each level holds the level below twice, by reference: 60 levels spell 2^60 commas as a key.
  const size_t kLevels = 60;
  Bytes b = {0x11, 0x03, 0x00};
  // Opens the levels from the outside in; the first element of each is the next level. With the
  // dictionary and the empty array this is 62 deep, under the nesting cap of 64, so the key text
  // is what gets refused.
  for (size_t i = 0; i < kLevels; ++i) b.insert(b.end(), {0x09, 0x05, 0x01});
  b.insert(b.end(), {0x09, 0x01, 0x01});
  // The dictionary is entry 0, the outermost level 1, the empty innermost kLevels + 1.
  for (size_t i = kLevels + 1; i >= 2; --i) b.insert(b.end(), {0x09, static_cast<uint8_t>(i << 1)});
  // The loop above supplied the second elements, innermost level first. Its highest reference is
  // 61 << 1 = 122, which still fits one byte; 63 levels or more would need two. This line adds the
  // value for the key.
  b.insert(b.end(), {0x04, 0x01});
  ASSERT_LT(b.size(), 320u);
  auto r = decodeBytes(b);
  EXPECT_FALSE(r.ok());
  // Offset 3 is where the key starts, after the dictionary's marker, count and flag byte.
  EXPECT_NE(r.error.find("dictionary key text longer than the limit at offset 3"), std::string::npos) << r.error;

  // A few levels spell a short key and decode.
  Bytes few = {0x11, 0x03, 0x00, 0x09, 0x05, 0x01, 0x09, 0x05, 0x01, 0x09, 0x01, 0x01, 0x09, 0x06, 0x09, 0x04, 0x04, 0x01};
  auto ok = decodeBytes(few);
  ASSERT_TRUE(ok.ok()) << ok.error;
  // Two levels over an empty array: the inner one spells "," and the outer one ",,,", which is the
  // whole key.
  EXPECT_EQ(describe(ok.value), "{,,,=i1,}");
}

// Objects of one traits repeat their member names by reference; one that names a member twice keeps the
// later value in the first place, whether the repeat is a reference or the text written again.
TEST(Amf3, ObjectsOfOneTraitsKeepTheirOwnNamesAndOrder) {
  // Here a is string 0 and b string 1, so names by reference are 0x00 and 0x02. The last object
  // writes a inline twice, which adds entries behind b and leaves its number alone.
  const Bytes body = {
      0x09, 0x0D, 0x01,                                                          // array of 6, no named part
      0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 1, 0x03, 'b', 0x04, 2, 0x01,           // {a=1,b=2}: traits 0
      0x0A, 0x01, 0x00, 0x04, 3, 0x02, 0x04, 4, 0x01,                            // {a=3,b=4} by reference
      0x0A, 0x01, 0x00, 0x04, 5, 0x00, 0x04, 6, 0x02, 0x04, 7, 0x01,             // a twice: {a=6,b=7}
      0x0A, 0x01, 0x02, 0x04, 8, 0x00, 0x04, 9, 0x01,                            // the other order: {b=8,a=9}
      0x0A, 0x01, 0x00, 0x04, 10, 0x02, 0x04, 11, 0x01,                          // {a=10,b=11} again
      0x0A, 0x01, 0x03, 'a', 0x04, 12, 0x03, 'a', 0x04, 13, 0x02, 0x04, 14, 0x01,  // "a" written out twice
  };
  auto r = decodeBytes(body);
  ASSERT_TRUE(r.ok()) << r.error;
  // The fourth object has b before a. A decoder that took names by position from the object before
  // it would print a=i8,b=i9 here.
  EXPECT_EQ(describe(r.value),
            "[{a=i1,b=i2,},{a=i3,b=i4,},{a=i6,b=i7,},{b=i8,a=i9,},{a=i10,b=i11,},{a=i13,b=i14,},]");
  // Lookups work on every one of them, whichever way its members were taken.
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(r.value[i].has("a") && r.value[i].has("b")) << i;
  EXPECT_EQ(r.value[3]["a"].toInt32(), 9);
}
