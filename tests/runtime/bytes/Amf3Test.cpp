#include <gtest/gtest.h>

#include <cmath>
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
      for (const auto& e : v.asArray()->dense) s += describe(e) + ",";
      for (const auto& [k, e] : v.asArray()->named.items()) s += k + "=" + describe(e) + ",";
      return s + "]";
    }
    case rt::Kind::Object: {
      auto o = v.asObject();
      std::string s = o->className + (o->dynamic ? "{" : "!{");
      for (const auto& n : o->sealed) s += "#" + n + ",";
      for (const auto& [k, e] : o->members.items()) s += k + "=" + describe(e) + ",";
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

Bytes repeat(const Bytes& unit, size_t n, const Bytes& tail) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

Value sealedObject(const std::string& cls, std::vector<rt::Member> members, bool dynamic) {
  auto o = std::make_shared<rt::Object>();
  o->className = cls;
  o->dynamic = dynamic;
  for (auto& [k, v] : members) {
    o->sealed.push_back(k);
    o->members.set(k, v);
  }
  return Value(o);
}

// A value that exercises every encodable kind and all three reference tables.
Value richSample() {
  Value shared = Value::object({{"id", 7}, {"name", "关羽"}});
  auto bytes = std::make_shared<rt::ByteArray>(Bytes{1, 2, 3});
  Value list = Value::array({shared, shared, Value::object({{"id", 8}, {"name", "张飞"}}), -5, 1.25, true, false,
                             Value(), Value::null(), Value(bytes), 3.5e9, "name"});
  list.set("extra", "x");
  return Value::object({{"cmd", 800}, {"args", list}, {"typed", sealedObject("Rec", {{"a", 1}, {"b", "s"}}, false)}});
}

}  // namespace

TEST(Amf3, GoldenBytesForEachMarkerAndIntegerBoundary) {
  struct Case {
    const char* name;
    Value value;
    Bytes bytes;
    std::string decoded;  // describe() of the value read back
  };
  auto bytesOf = [](Bytes b) { return Value(std::make_shared<rt::ByteArray>(std::move(b))); };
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
    EXPECT_EQ(r.consumed, c.bytes.size()) << c.name;
    EXPECT_EQ(describe(r.value), c.decoded) << c.name;
  }
}

TEST(Amf3, ReadsMarkersTheEncoderNeverWrites) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string decoded;
  };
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
      {"bytes after the value are ignored", {0x04, 0x01, 0xFF, 0xFF}, "i1"},
  };
  for (const auto& c : cases) {
    auto r = decodeBytes(c.bytes);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(describe(r.value), c.decoded) << c.name;
  }
  EXPECT_EQ(decodeBytes({0x04, 0x01, 0xFF, 0xFF}).consumed, 2u);
}

TEST(Amf3, StringsObjectsAndTraitsAreWrittenByReference) {
  struct Case {
    const char* name;
    Value value;
    Bytes bytes;
  };
  Value shared = Value::object({{"a", 1}});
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
  list[0].set("id", 99);
  EXPECT_EQ(list[1]["id"].toInt32(), 99);

  // An object that contains itself: the encoder writes a reference; the decoder refuses the cycle,
  // which reference counting could never free.
  Value self = Value::object({{"n", 1}});
  self.set("self", Value::array({self}));
  Bytes b = encoded(self);
  EXPECT_EQ(b, (Bytes{0x0A, 0x0B, 0x01, 0x03, 'n', 0x04, 0x01, 0x09, 's', 'e', 'l', 'f', 0x09, 0x03, 0x01, 0x0A,
                      0x00, 0x01}));
  auto back = decodeBytes(b);
  EXPECT_NE(back.error.find("object reference 0 to an object that contains it at offset 16"), std::string::npos)
      << back.error;
  self.asObject()->members.erase("self");
}

TEST(Amf3, RoundTripKeepsKindsOrderAndTraits) {
  Value sample = richSample();
  auto r = decodeBytes(encoded(sample));
  ASSERT_TRUE(r.ok()) << r.error;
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
  EXPECT_EQ(describe(t.value), "C{#a,a=i1,added=i2,}");
}

TEST(Amf3, MalformedBodiesGiveAnErrorWithTheOffset) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* errorPart;
  };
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
  EXPECT_FALSE(decodeBytes({0x06, 0x09, 'a', 'b', 'c', 'd'}, tight).ok());
  EXPECT_TRUE(decodeBytes({0x06, 0x07, 'a', 'b', 'c'}, tight).ok());
}

TEST(Amf3, EveryTruncationOfABodyIsAnError) {
  Bytes full = encoded(richSample());
  // Decode-only markers too, so their readers see every cut.
  Bytes extra = {0x09, 0x0D, 0x01, 0x07, 0x05, '<', 'a', 0x08, 0x01, 0x40, 0x8F, 0x40, 0, 0, 0, 0, 0,
                 0x0D, 0x03, 0x00, 0, 0, 0, 1, 0x0F, 0x03, 0x00, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0,
                 0x10, 0x03, 0x00, 0x01, 0x04, 0x05, 0x11, 0x03, 0x00, 0x04, 0x01, 0x06, 0x03, 'x'};
  for (const Bytes& sample : {full, extra}) {
    ASSERT_TRUE(decodeBytes(sample).ok());
    for (size_t n = 0; n < sample.size(); ++n) {
      auto r = rt::amf3::decode(sample.data(), n);
      EXPECT_FALSE(r.ok()) << "cut at " << n;
    }
  }
}

TEST(Amf3, RandomlyCorruptedBodiesNeverCrash) {
  Bytes sample = encoded(richSample());
  std::mt19937 rng(12345);
  size_t failures = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = sample;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    auto r = decodeBytes(b);
    if (!r.ok()) {
      ++failures;
      EXPECT_NE(r.error.find("offset"), std::string::npos) << r.error;
    }
    // Whatever decoded must encode again.
    if (r.ok()) rt::amf3::encode(r.value);
  }
  EXPECT_GT(failures, 0u);
}

TEST(Amf3, MarkedFormStartsWith0x11) {
  Value v = Value::object({{"k", "v"}});
  rt::ByteArray file = rt::amf3::writeMarked(v);
  ASSERT_GT(file.length(), 1u);
  EXPECT_EQ(file.data()[0], 0x11);
  auto back = rt::amf3::readMarked(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(describe(*back), "{k='v',}");

  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(rt::amf3::readMarked(rt::ByteArray()).has_value());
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
  EXPECT_TRUE(o->members.erase("0"));
  EXPECT_EQ(r.value["7"]["id"].toInt32(), 1);
  EXPECT_TRUE(r.value["0"].isUndefined());
  r.value.set("0", 5);
  EXPECT_EQ(o->members.items().back().first, "0");
  EXPECT_EQ(r.value["0"].toInt32(), 5);
}
