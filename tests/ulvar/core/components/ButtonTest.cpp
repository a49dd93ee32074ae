/*
 * Checks a button from its skin to its clicks, using a skin whose three frames have one plain
 * colour each, so that a pixel read from the drawn stage tells which frame is showing. The tests
 * place a button, move or tap a simulated pointer through the screen driver, and compare state,
 * colour and the number of callbacks. A frame must run before pixels are read, because changes to
 * a button may wait for the next render. The remaining tests cover disabled buttons, caption
 * settings and a skin that does not exist.
 */
#include "ulvar/core/components/Button.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/MouseEvent.h"
#include "support/ScreenDriver.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/utils/ObjectUtils.h"

using ulvar::Button;
using ulvar::make;

namespace {

// In order from the top of the stacked skin: the frames for states 0, 1 and 2. A selected button
// also shows the third.
constexpr uint32_t kNormal = 0xFFCC0000, kOver = 0xFF00CC00, kDown = 0xFF0000CC;

class ButtonTest : public kittest::KitFixture {
protected:
  ButtonTest() { kittest::defineSkins("buttontest.pkg", {{"png.test.btn", kittest::stacked(60, 20, {kNormal, kOver, kDown})}}); }

  // Runs a frame after adding, so the skin is cut and the size is known. With a 60 by 20 frame at
  // (100, 100) the centre is (130, 110).
  std::shared_ptr<Button> placed(std::shared_ptr<Button> b) {
    b->setPosition(100, 100);
    main->addChild(b);
    frame();
    return b;
  }
  /// The colour drawn at the button's centre.
  uint32_t centre(Button& b) {
    frame();
    stage->draw();
    rt::Point p = driver.centreOf(b);
    // Forcing the alpha to full lets the result be compared directly with the opaque colour
    // constants.
    return stage->pixelAt(int(p.x), int(p.y)) | 0xFF000000;
  }

  screens::ScreenDriver driver{*stage, loop};
};

bool isGrey(uint32_t argb) {
  const int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  // Allows a difference of 2 between neighbouring channels, for rounding in the colour filter.
  return std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
}

}  // namespace

TEST_F(ButtonTest, FramesFollowThePointer) {
  auto b = placed(make<Button>("png.test.btn", "确定"));
  EXPECT_EQ(b->width(), 60);
  EXPECT_EQ(b->height(), 20);
  rt::Point c = driver.centreOf(*b);
  struct Step {
    const char* name;
    std::function<void()> act;
    int state;
    uint32_t color;
  };
  // The steps build on each other and must stay in this order. After the release the pointer is
  // still over the button, so the state goes back to 1 and reaches 0 only when the pointer leaves.
  const Step steps[] = {
      {"at rest", [] {}, 0, kNormal},
      {"pointer over", [&] { driver.moveTo(c.x, c.y); }, 1, kOver},
      {"press", [&] { driver.press(c.x, c.y); }, 2, kDown},
      {"release", [&] { driver.release(c.x, c.y); }, 1, kOver},
      {"pointer out", [&] { driver.moveTo(5, 5); }, 0, kNormal},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(b->state(), s.state);
    EXPECT_EQ(centre(*b), s.color);
  }
}

TEST_F(ButtonTest, SelectionAndToggleCases) {
  struct Case {
    const char* name;
    bool toggle, selectedFirst;
    int taps;
    bool selectedAfter;
    int handlerRuns, selectEvents, clicksHeard;
    uint32_t color;  // at rest after the taps, pointer away
  };
  const Case cases[] = {
      {"a toggle clicked twice ends unselected", true, false, 2, false, 2, 2, 2, kNormal},
      {"a toggle clicked once is selected", true, false, 1, true, 1, 1, 1, kDown},
      {"a selected plain button ignores clicks; other listeners still hear them", false, true, 2, true, 0, 0, 2, kDown},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto b = placed(make<Button>("png.test.btn"));
    b->setToggle(tc.toggle);
    // Done before the listeners are attached, so selecting the button here is not counted among
    // the events the taps cause.
    b->setSelected(tc.selectedFirst);
    int runs = 0, selects = 0, heard = 0;
    b->setClickHandler(ulvar::Handler([&] { ++runs; }));
    b->addEventListener(ulvar::UIEvent::SELECT, [&](rt::Event&) { ++selects; });
    b->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++heard; });
    // The tap must reach the button even when a selected plain button then ignores it; only its
    // handler and SELECT stay silent.
    for (int i = 0; i < tc.taps; ++i) EXPECT_TRUE(driver.tap(*b));
    // Without this the pointer would still rest on the button, and an unselected one would show
    // its over frame instead of the normal one.
    driver.moveTo(5, 5);
    EXPECT_EQ(b->selected(), tc.selectedAfter);
    EXPECT_EQ(runs, tc.handlerRuns);
    EXPECT_EQ(selects, tc.selectEvents);
    EXPECT_EQ(heard, tc.clicksHeard);
    EXPECT_EQ(centre(*b), tc.color);
    // Each round places its button at the same spot, so the old one must not stay there.
    b->removeFromContainer();
  }
}

TEST_F(ButtonTest, ASelectedToggleKeepsItsFrameUnderThePointer) {
  auto b = placed(make<Button>("png.test.btn"));
  b->setToggle(true);
  b->setSelected(true);
  rt::Point c = driver.centreOf(*b);
  driver.moveTo(c.x, c.y);
  EXPECT_EQ(centre(*b), kDown);
  driver.moveTo(5, 5);
  EXPECT_EQ(centre(*b), kDown);
}

TEST_F(ButtonTest, DisablingShowsTheFrameGreyAndTakesNoPointer) {
  auto b = placed(make<Button>("png.test.btn"));
  b->setSelected(true);
  b->setDisabled(true);
  const uint32_t grey = centre(*b);
  EXPECT_TRUE(isGrey(grey)) << std::hex << grey;
  // An empty spot on a black stage would pass as grey too, so the colour must also differ from
  // black.
  EXPECT_NE(grey & 0xFFFFFF, 0u);  // the blue frame in grey, not nothing
  EXPECT_FALSE(driver.reaches(*b));
  b->setDisabled(false);
  EXPECT_EQ(centre(*b), kDown);
  EXPECT_TRUE(driver.reaches(*b));
}

TEST_F(ButtonTest, ADisabledButtonTakesItsTapAndDoesNothingWithIt) {
  // Under the button, a box that closes its window on a tap (the card detail's 点击返回).
  auto under = make<ulvar::Box>();
  // An almost invisible fill gives the box an area the pointer can hit; a tap that fell through
  // the button would land on it.
  under->graphics().beginFill(0x000000, 0.01);
  under->graphics().drawRect(0, 0, 640, 960);
  main->addChild(under);
  int closes = 0, taps = 0, rowTaps = 0;
  under->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++closes; });
  auto row = make<ulvar::Box>();
  // The row is added after the box and beside it, not inside it. Clicks on the button bubble to
  // the row but can never bubble to the box.
  main->addChild(row);
  row->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++rowTaps; });
  auto b = make<Button>("png.test.btn");
  b->setPosition(100, 100);
  row->addChild(b);
  frame();
  b->setClickHandler(rt::Handler([&] { ++taps; }));
  int heard = 0;
  b->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++heard; });

  b->setDisabled(true);
  frame();
  driver.tap(*b);
  EXPECT_EQ(closes, 0);
  // The counts cannot be negative, so a sum of 0 proves that the handler, the button's listener
  // and the row all heard nothing.
  EXPECT_EQ(taps + heard + rowTaps, 0);
  // A press on it still reaches its containers (a list's drag starts there).
  int presses = 0;
  row->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event&) { ++presses; });
  rt::Point c = driver.centreOf(*b);
  driver.press(c.x, c.y);
  driver.release(c.x, c.y);
  EXPECT_EQ(presses, 1);

  b->setDisabled(false);
  frame();
  driver.tap(*b);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(rowTaps, 1);
  EXPECT_EQ(closes, 0);
}

TEST_F(ButtonTest, CaptionColoursSizeAndData) {
  auto b = placed(make<Button>("png.test.btn", "出战"));
  b->setLabelFont(ulvar::embed::kFace);
  b->setLabelColors("0xffffff");
  // One colour replaces only the first entry, 0xffffff being 16777215 in decimal; the other states
  // keep their defaults.
  EXPECT_EQ(b->labelColors(), "16777215,3298667,3298667,12632256,3298667");
  frame();
  EXPECT_EQ(b->btnLabel().color(), 0xFFFFFFu);

  b->setLabelSize(26);
  // The size read back is nine tenths of the size set: 26 gives 23.4.
  EXPECT_DOUBLE_EQ(b->labelSize(), 23.4);
  frame();
  const double line = ulvar::ObjectUtils::getTextField(b->btnLabel().format(), "Test").height();
  // The caption's height is one measured line of text with the fraction dropped, and its width is
  // that of the 60 pixel skin.
  EXPECT_EQ(b->btnLabel().height(), rt::toInt32(line));
  EXPECT_EQ(b->btnLabel().width(), 60);
  EXPECT_EQ(b->btnLabel().align(), "center");

  b->setDataSource(5);
  EXPECT_EQ(b->label(), "5");
  EXPECT_EQ(b->sizeGrid(), "4,4,4,4");
  b->setSizeGrid("2,3");
  // A shorter list overwrites from the left, so "2,3" over "4,4,4,4" leaves the last two values
  // standing.
  EXPECT_EQ(b->sizeGrid(), "2,3,4,4");
}

TEST_F(ButtonTest, AMissingSkinDrawsNothingAndIsLogged) {
  auto b = placed(make<Button>("png.test.none"));
  EXPECT_TRUE(b->bitmap().clips().empty());
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(kittest::logged("Miss Asset:png.test.none"), 1);
}
