#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/bytes/Amf3.h"
#include "runtime/core/Loop.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "ulvar/Styles.h"
#include "ulvar/core/managers/LangManager.h"
#include "ulvar/core/utils/ObjectUtils.h"
#include "ulvar/core/utils/StringUtils.h"

using rt::Value;
using ulvar::ObjectUtils;
using ulvar::StringUtils;

TEST(LangManager, GetLangCases) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> table;
    std::string code;
    ulvar::Args values;
    std::string text;
  };
  const Case cases[] = {
      {"only the first of a repeated placeholder is replaced", {}, "{0} and {0}", {5}, "5 and {0}"},
      {"an empty entry gives the code", {{"k", ""}}, "k", {}, "k"},
      {"a table entry replaces the code", {{"k", "得到{0}个{1}"}}, "k", {3, "宝箱"}, "得到3个宝箱"},
      {"placeholders beyond the values stay", {}, "{0}{1}{2}", {"a"}, "a{1}{2}"},
      {"values beyond the placeholders are ignored", {}, "x{1}", {1, 2, 3}, "x2"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ulvar::LangManager lang;
    lang.data = tc.table;
    EXPECT_EQ(lang.getLang(tc.code, tc.values), tc.text);
  }
}

TEST(StringUtils, FillArrayCases) {
  const std::vector<Value> defaults = {1, 2, 3};
  struct Case {
    const char* name;
    std::string text;
    StringUtils::Kind kind;
    std::vector<Value> out;
  };
  const Case cases[] = {
      {"a piece stays text", "7", StringUtils::Kind::None, {"7", 2, 3}},
      {"with the integer kind the piece is a number", "7", StringUtils::Kind::Integer, {7, 2, 3}},
      {"an empty text copies the defaults", "", StringUtils::Kind::None, {1, 2, 3}},
      {"extra pieces are ignored", "4,5,6,7", StringUtils::Kind::Integer, {4, 5, 6}},
      {"true and false become yes and no", "true,false", StringUtils::Kind::Integer, {true, false, 3}},
      {"integers are cut and read hexadecimal", "0x10,-2.9,x", StringUtils::Kind::Integer, {16, -2, 0}},
      {"an empty piece is an empty text", ",9", StringUtils::Kind::None, {"", "9", 3}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto out = StringUtils::fillArray(defaults, tc.text, tc.kind);
    ASSERT_EQ(out.size(), tc.out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i], tc.out[i]) << i;
      EXPECT_EQ(out[i].kind() == rt::Kind::String, tc.out[i].kind() == rt::Kind::String) << i;
    }
  }
  EXPECT_EQ(defaults, (std::vector<Value>{1, 2, 3}));
}

TEST(StringUtils, FillArrayNeverWritesIntoTheSharedDefaults) {
  auto grid = StringUtils::fillArray(ulvar::Styles::defaultSizeGrid, "1,2", StringUtils::Kind::Integer);
  EXPECT_EQ(grid, (std::vector<Value>{1, 2, 4, 4}));
  EXPECT_EQ(ulvar::Styles::defaultSizeGrid, (std::vector<Value>{4, 4, 4, 4}));
  std::vector<Value> nested = {Value::array({1})};
  auto copy = StringUtils::fillArray(nested, "");
  copy[0].push(2);
  EXPECT_EQ(nested[0].length(), 1u);
}

TEST(ObjectUtils, GrayOnThenOffRemovesEveryColourMatrixFilter) {
  rt::Loop loop;
  auto s = std::make_shared<rt::Sprite>();
  s->setFilters({std::make_shared<rt::ColorMatrixFilter>(), std::make_shared<rt::GlowFilter>()});
  ObjectUtils::gray(*s);
  ASSERT_EQ(s->filters().size(), 3u);
  auto* grey = dynamic_cast<rt::ColorMatrixFilter*>(s->filters()[2].get());
  ASSERT_NE(grey, nullptr);
  EXPECT_DOUBLE_EQ(grey->matrix[0], 0.3086);
  EXPECT_DOUBLE_EQ(grey->matrix[6], 0.6094);
  EXPECT_DOUBLE_EQ(grey->matrix[12], 0.082);
  EXPECT_DOUBLE_EQ(grey->matrix[18], 1);
  ObjectUtils::gray(*s, false);
  ASSERT_EQ(s->filters().size(), 1u);
  EXPECT_NE(dynamic_cast<rt::GlowFilter*>(s->filters()[0].get()), nullptr);
}

TEST(ObjectUtils, GrayFilterTakesTheWeightedBrightnessAndKeepsAlpha) {
  rt::Loop loop;
  auto stage = rt::Stage::create(20, 20);
  auto s = std::make_shared<rt::Sprite>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 10, 10);
  stage->addChild(s);
  ObjectUtils::gray(*s);
  stage->draw();
  uint32_t px = stage->pixelAt(5, 5);
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  EXPECT_NEAR(r, 0.3086 * 255, 2);
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
}

TEST(ObjectUtils, ReadAmfCases) {
  Value record = Value::object({{"id", 7}, {"name", "关羽"}, {"list", Value::array({1, 2.5, true})}});
  rt::ByteArray written = ObjectUtils::writeAMF(record);
  ASSERT_GT(written.length(), 1u);
  EXPECT_EQ(written.data()[0], 0x11);

  auto back = ObjectUtils::readAMF(written);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((*back)["name"].toString(), "关羽");
  EXPECT_EQ((*back)["list"][1].toNumber(), 2.5);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  rt::ByteArray plain = rt::amf3::encode(record);
  std::vector<uint8_t> unmarked(plain.data(), plain.data() + plain.length());
  std::vector<uint8_t> truncated(written.data(), written.data() + written.length() / 2);
  const Case bad[] = {
      {"empty bytes", {}},
      {"another first byte", unmarked},
      {"the AMF 0 object marker", {0x03, 0x01}},
      {"a marker with a cut value", truncated},
  };
  for (const Case& tc : bad) {
    SCOPED_TRACE(tc.name);
    rt::ByteArray b;
    for (uint8_t c : tc.bytes) b.writeByte(c);
    EXPECT_FALSE(ObjectUtils::readAMF(b).has_value());
  }
}

TEST(ObjectUtils, CloneIsADeepCopy) {
  Value inner = Value::array({1, 2});
  Value record = Value::object({{"a", inner}, {"b", "text"}});
  Value copy = ObjectUtils::clone(record);
  copy["a"].push(3);
  EXPECT_EQ(inner.length(), 2u);
  EXPECT_EQ(copy["a"].length(), 3u);
  EXPECT_EQ(copy["b"].toString(), "text");
}

TEST(ObjectUtils, CreateBitmapStretchesOneOpaquePixel) {
  rt::Loop loop;
  auto bmp = ObjectUtils::createBitmap(640, 960, 0x123456, 0.4);
  ASSERT_NE(bmp->bitmapData(), nullptr);
  EXPECT_EQ(bmp->bitmapData()->width(), 1);
  EXPECT_EQ(bmp->bitmapData()->getPixel32(0, 0), 0xFF123456u);
  EXPECT_DOUBLE_EQ(bmp->width(), 640);
  EXPECT_DOUBLE_EQ(bmp->height(), 960);
  EXPECT_DOUBLE_EQ(bmp->alpha(), 0.4);
}

TEST(ObjectUtils, GetTextFieldIsOneSharedFieldReconfiguredByEachCall) {
  rt::Loop loop;
  rt::TextFormat f;
  f.size = 20;
  rt::TextField& a = ObjectUtils::getTextField(f);
  EXPECT_EQ(a.text(), "Test");
  rt::TextField& b = ObjectUtils::getTextField(f, "other");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.text(), "other");
  EXPECT_EQ(a.autoSize(), rt::TextFieldAutoSize::Left);
}
