// Every control of the kit on one screen, in each of its states, with Chinese captions: a player's view.
#include <gtest/gtest.h>

#include <cmath>

#include "core/components/SkinFixture.h"
#include "layouts/ulvar/tests/ControlsUI.h"
#include "support/ScreenDriver.h"
#include "ulvar/core/components/AutoBitmap.h"

namespace {

// Skins drawn here: a border of one colour round a fill of another.
rt::BitmapDataPtr framed(int w, int h, uint32_t fill, uint32_t border, int width = 2) {
  // The border lies inside the given size: at 36x36 with width 2, columns 0, 1, 34 and 35 are
  // border and 2 to 33 are fill.
  return kittest::paint(w, h, [=](int x, int y) {
    return x < width || y < width || x >= w - width || y >= h - width ? border : fill;
  });
}

// Frames stacked top to bottom, each drawn by one of the painters.
rt::BitmapDataPtr sheet(int w, int h, std::initializer_list<rt::BitmapDataPtr> frames) {
  // The sheet is as tall as its frames together and starts transparent. Three frames of 110x44
  // give 110x132, copied in at y 0, 44 and 88, so list order is frame index and each frame must be
  // w by h.
  auto s = rt::BitmapData::create(w, h * static_cast<int>(frames.size()), true, 0);
  int row = 0;
  for (const auto& f : frames) s->copyPixels(*f, f->rect(), {0, double(h * row++)});
  return s;
}

// Distance is measured from the pixel's centre, hence the 0.5. At size 30 the radius is 15: up to
// 12 is fill, beyond that to 15 is ring, and the corner pixel, about 20.5 away, stays transparent.
rt::BitmapDataPtr disc(int size, uint32_t fill, uint32_t ring) {
  return kittest::paint(size, size, [=](int x, int y) {
    const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
    return d > size / 2.0 ? 0u : d > size / 2.0 - 3 ? ring : fill;
  });
}

// The constructor builds the whole screen, so a test starts with skins defined, view on the stage
// and name typed. The driver member is set up from the base fixture's stage and loop before the
// constructor's body runs, which is why the body can already use it.
class ControlsScreenTest : public kittest::KitFixture {
protected:
  ControlsScreenTest() {
    const uint32_t gold = 0xFFD8B060;
    // Button frames go in the order the test reads by index: 0 at rest, 1 under the pointer, 2
    // held down. Each has its own fill, so a wrong frame also shows in the screenshots.
    kittest::defineSkins(
        "controlsscreen.pkg",
        {{"png.ctl.btn", sheet(110, 44, {framed(110, 44, 0xFF3A5F8A, gold), framed(110, 44, 0xFF4F82BD, gold),
                                         framed(110, 44, 0xFF223A56, 0xFFFFE9A0, 3)})},
         {"png.ctl.plate", framed(140, 48, 0xFF6B3A1E, gold, 3)},
         {"png.ctl.glow", kittest::paint(140, 48, [](int x, int y) {
            // The glow is translucent (alpha 0x90) and covers only the middle 80x20, so what lies
            // under it still shows.
            return x >= 30 && x < 110 && y >= 14 && y < 34 ? 0x90FFE8A0u : 0u;
          })},
         {"png.ctl.sel", kittest::paint(140, 48, [](int x, int y) {
            // Only a rim 5 pixels wide is painted; the clear middle leaves the plate visible.
            return x < 5 || y < 5 || x >= 135 || y >= 43 ? 0xFF60D060u : 0u;
          })},
         {"png.ctl.check", framed(36, 36, 0xFF202830, 0xFFC0C0C0)},
         {"png.ctl.tick", kittest::paint(36, 36, [](int x, int y) {
            return x >= 9 && x < 27 && y >= 9 && y < 27 ? 0xFF60D060u : 0u;
          })},
         {"png.ctl.radio", sheet(30, 30, {disc(30, 0xFF202830, 0xFFC0C0C0), disc(30, 0xFF34424E, 0xFFE0E0E0),
                                          disc(30, 0xFFE0B040, 0xFFFFFFFF)})},
         {"png.ctl.track", framed(300, 16, 0xFF2A2A2A, 0xFF808080)},
         {"png.ctl.track$bar", sheet(24, 16, {framed(24, 16, 0xFFC08040, gold), framed(24, 16, 0xFFD09050, gold),
                                              framed(24, 16, 0xFFE0A060, gold)})},
         {"png.ctl.vs", framed(14, 100, 0xFF2A2A2A, 0xFF707070)},
         {"png.ctl.vs$bar", sheet(14, 20, {framed(14, 20, 0xFF909090, gold), framed(14, 20, 0xFFA0A0A0, gold),
                                           framed(14, 20, 0xFFB0B0B0, gold)})},
         {"png.ctl.vs$up", sheet(14, 14, {framed(14, 14, 0xFF506070, gold), framed(14, 14, 0xFF607080, gold),
                                          framed(14, 14, 0xFF405060, gold)})},
         {"png.ctl.vs$down", sheet(14, 14, {framed(14, 14, 0xFF506070, gold), framed(14, 14, 0xFF607080, gold),
                                            framed(14, 14, 0xFF405060, gold)})}});
    stage->setColor(0x141C24);
    view = ulvar::make<ulvar::tests::ControlsUI>();  // after the skins, which the layout names
    main->addChild(view);
    const auto countries = *view->group_country->items();
    for (const auto& b : countries) b->setLabelFont(ulvar::embed::kFace);
    // The story must be longer than its area, or the scroll checks in the test have nothing to
    // scroll.
    view->area_story->setText(
        "建安五年，曹操与袁绍相持于官渡。许攸来投，献计夜袭乌巢，烧其粮草。袁军大乱，曹操以少胜多，"
        "从此统一北方。赤壁之战后，天下三分之势遂成。");
    view->bar_list->setScroll(0, 100, 30);
    view->bar_list->setThumbPercent(0.3);
    driver.frame(2);
    driver.type("input_name", "诸葛亮");
  }

  std::shared_ptr<ulvar::tests::ControlsUI> view;
  screens::ScreenDriver driver{*stage, loop};
};

}  // namespace

// The steps build on one another: the pointer, selection and ticks left by one stay for the next,
// so a screenshot shows the state reached so far. Moving a step changes the later pictures.
TEST_F(ControlsScreenTest, EveryControlInEachState) {
  EXPECT_EQ(view->input_name->text(), "诸葛亮");
  // A selected plain button uses index 2, the same as one held down, while a disabled menu button
  // stands at 4.
  EXPECT_EQ(view->btn_selected->bitmap().index(), 2);
  EXPECT_TRUE(view->menu_selected->selected());
  EXPECT_EQ(view->menu_disabled->bitmap().index(), 4);
  EXPECT_TRUE(view->check_on->selected());
  EXPECT_EQ(view->group_country->selectedIndex(), 1);
  EXPECT_FALSE(driver.reaches("btn_disabled"));
  // Scroll positions count from 1, so a maximum of at least 2 means the text overflows its area.
  EXPECT_GE(view->area_story->maxScrollV(), 2);
  EXPECT_TRUE(view->area_story->scrollBar().visible());

  rt::Point over = driver.centreOf("btn_over");
  driver.moveTo(over.x, over.y);
  driver.frame();
  EXPECT_EQ(view->btn_over->bitmap().index(), 1);
  EXPECT_FALSE(driver.screenshot("controls_every_state_pointer_over_a_button").empty());

  rt::Point down = driver.centreOf("btn_down");
  driver.moveTo(down.x, down.y);
  driver.press(down.x, down.y);
  driver.frame();
  EXPECT_EQ(view->btn_down->bitmap().index(), 2);
  EXPECT_FALSE(driver.screenshot("controls_plain_button_held_down").empty());
  // The release comes after the check and the screenshot, since the held state lasts only while
  // the button is down, and before the next press, so that one starts with nothing held.
  driver.release(down.x, down.y);

  rt::Point menu = driver.centreOf("menu_pressed");
  driver.moveTo(menu.x, menu.y);
  driver.press(menu.x, menu.y);
  driver.frame();
  EXPECT_EQ(view->menu_pressed->bitmap().index(), 2);
  // The caption sinks 2 pixels while held. It is measured against the untouched menu button, so
  // both need the same caption height in the layout.
  EXPECT_EQ(view->menu_pressed->btnLabel().y(), view->menu_normal->btnLabel().y() + 2);
  EXPECT_FALSE(driver.screenshot("controls_menu_button_held_down_with_glow").empty());
  driver.release(menu.x, menu.y);

  // A tap on the disc of 吴 moves the selection there.
  EXPECT_TRUE(driver.tap((*view->group_country->items())[2]->bitmap()));
  // Indexes start at 0: the group began at 1, and the tap on the third item moves it to 2.
  EXPECT_EQ(view->group_country->selectedIndex(), 2);
  EXPECT_TRUE(driver.tap(view->check_off->bitmap()));
  EXPECT_TRUE(view->check_off->selected());
  EXPECT_FALSE(driver.screenshot("controls_after_taps_on_radio_and_check_box").empty());
}
