/*
 * Builds stages in memory and checks text by the pixels it leaves, so the cases need no window.
 * Fonts reach the text through one shared registry: the first test reads the package and puts a
 * face in, the second shows that a missing face draws nothing until it is registered, and the
 * third lays out a title, a wrapped paragraph and an input field and counts coloured pixels in
 * their bounds. Text must be laid out and the stage drawn before pixels are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextTestFont.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "support/Screens.h"

using rt::TextField;
using rt::TextFormat;

TEST(EmbedPackage, DeclaresTheFaceAndTheFontBytesTheTextDrawsWith) {
  auto bytes = texttest::readFile(texttest::packagePath());
  ASSERT_FALSE(bytes.empty()) << texttest::packagePath() << " is built with the package_embed target";
  rt::ClassDomain domain;
  ASSERT_TRUE(domain.loadNow(bytes, "embed.pkg"));
  rt::Value root = domain.newObject("embed");
  // The package's root object holds the name of the font class, not the font itself; the declared
  // face and the bytes are both looked up by that name.
  std::string fontClass = root.get("MyFont").toString();
  const rt::ClassInfo* info = domain.getDefinition(fontClass);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->kind, rt::ClassKind::Font);
  EXPECT_EQ(info->face, "Microsoft YaHei");
  EXPECT_GT(domain.bytesOf(fontClass)->size(), 1000000u);

  texttest::registerFace();
  auto& fonts = rt::FontRegistry::instance();
  EXPECT_TRUE(fonts.isRegistered("microsoft yahei")) << "face names match without regard to case";
  // A comma-separated list is tried name by name: the first one is not registered here, so the
  // second is the answer, spelled as it was registered.
  EXPECT_EQ(fonts.resolve("微软雅黑,Microsoft YaHei"), "Microsoft YaHei");
  // The system has DejaVu installed; our fonts never see it.
  EXPECT_EQ(fonts.resolve("DejaVu Sans"), "");
  // 64 bytes of the same value are no font, and a refused registration must not leave the name
  // behind.
  EXPECT_FALSE(fonts.registerFont("Broken", std::vector<uint8_t>(64, 7)));
  EXPECT_FALSE(fonts.isRegistered("Broken"));
}

TEST(FontRegistry, TextLaidOutBeforeItsFaceRegistersDrawsOnceItDoes) {
  texttest::registerFace();
  rt::Loop loop;
  auto stage = rt::Stage::create();
  stage->setColor(0xFFFFFF);
  const std::string late = "Late Face";
  auto tf = TextField::create();
  TextFormat f;
  f.font = late;
  f.size = 30;
  tf->setDefaultTextFormat(f);
  tf->setAutoSize(rt::TextFieldAutoSize::Left);
  tf->setText("迟到");
  stage->addChild(tf);
  // Draws first, then counts pixels that are not white in the 70 by 40 corner where the field
  // lies. The mask drops the top byte, so only the colour is compared.
  auto ink = [&] {
    stage->draw();
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 70; ++x) n += (stage->pixelAt(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  };
  EXPECT_EQ(ink(), 0);
  ASSERT_TRUE(rt::FontRegistry::instance().registerFont(late, texttest::readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")));
  tf->setX(1);  // something moves, so the stage draws again
  EXPECT_GT(ink(), 100);
  // 2 * 30 = 60 for the glyphs, plus 4 for the gutters.
  EXPECT_NEAR(tf->width(), 64, 0.5) << "two 30-pixel ideographs and the gutters";

  // A reset forgets the face, also for text laid out while it was registered; registering it again draws.
  rt::FontRegistry::instance().reset();
  EXPECT_FALSE(rt::FontRegistry::instance().isRegistered(late));
  // x goes 1, 2, 1 over these steps, so each call is a real change that makes the stage draw
  // again.
  tf->setX(2);
  EXPECT_EQ(ink(), 0);
  ASSERT_TRUE(rt::FontRegistry::instance().registerFont(late, texttest::readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")));
  tf->setX(1);
  EXPECT_GT(ink(), 100);
}

TEST(TextScreenshot, ChineseTextInThePackagedFaceDrawsHeadless) {
  // The registry outlives a single test and the one above resets it, so the face is asked for
  // again; this returns at once when it is still there.
  texttest::registerFace();
  rt::Loop loop;
  auto stage = rt::Stage::create();
  stage->setColor(0xFFFFFF);
  TextFormat f;
  f.font = texttest::kFace;
  f.size = 23.4;  // a layout size of 26 after the kit's nine tenths
  f.color = 0x32556B;
  f.bold = true;

  auto title = TextField::create();
  title->setDefaultTextFormat(f);
  title->setAutoSize(rt::TextFieldAutoSize::Left);
  title->setText("三国志·群雄争霸");
  title->setX(20);
  title->setY(20);
  stage->addChild(title);

  auto body = TextField::create();
  f.bold = false;
  f.size = 18;
  f.color = 0x000000;
  f.leading = 4;
  body->setDefaultTextFormat(f);
  body->setWordWrap(true);
  body->setMultiline(true);
  body->setAutoSize(rt::TextFieldAutoSize::Left);
  body->setWidth(300);
  body->setHtmlText("<font color='#FF4646'><b>[error]</b></font> 天下大势，分久必合，合久必分。"
                    "<font color='#00C400'>周末七国分争</font>，并入于秦。<u>及秦灭之后</u>，楚、汉分争，又并入于汉。");
  body->setX(20);
  body->setY(80);
  stage->addChild(body);

  auto input = TextField::create();
  input->setDefaultTextFormat(f);
  input->setType(rt::TextFieldType::Input);
  input->setBorder(true);
  input->setBorderColor(0xBFBFBF);
  input->setWidth(200);
  input->setHeight(30);
  input->setText("输入角色名");
  input->setX(20);
  // The body sizes itself to its wrapped lines, so its height is read only after its text and
  // width are set.
  input->setY(80 + body->height() + 20);
  stage->addChild(input);

  ASSERT_FALSE(screens::save(*stage, "text-markup-wrapped-chinese-and-input").empty());

  auto inkIn = [&](const rt::DisplayObject& o, auto test) {
    rt::Rect r = o.getBounds(stage.get());
    int n = 0;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
      for (int x = int(r.x); x < int(r.right()); ++x) n += test(stage->pixelAt(x, y));
    return n;
  };
  // The limits keep the colours apart. The title's 0x32556B has red 50 and green 85, so it is
  // dark; 0xFF4646 (255, 70) is only red; 0x00C400 (0, 196) is neither. The input's border, 191 in
  // each channel, is not dark either, so it can't pass for the input's text.
  auto dark = [](uint32_t p) { return ((p >> 16) & 255) < 160 && ((p >> 8) & 255) < 160; };
  auto red = [](uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 140; };
  EXPECT_GT(inkIn(*title, dark), 500);
  // About 16 glyphs of 18 pixels fit in 300, and the text has some 45 ideographs and marks besides
  // the tag, so it needs at least three lines.
  EXPECT_GE(body->numLines(), 3);
  EXPECT_GT(inkIn(*body, dark), 2000);
  EXPECT_GT(inkIn(*body, red), 50);
  EXPECT_GT(inkIn(*input, dark), 300);
}
