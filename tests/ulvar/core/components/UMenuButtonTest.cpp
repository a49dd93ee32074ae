/*
 * Checks the menu button family by reading the pixels of its composed frames and by clicking it.
 * Skins of flat, distinct colours are defined once in the fixture, so a single pixel tells which
 * layer ended up where. Setters change the skin or state, a frame lets the button compose, and the
 * test then reads the bitmap's clips: 0 and 1 at rest, 2 pressed, 3 selected and 4 disabled. Later
 * tests cover click handlers, layout attributes, and the check box and radio variants.
 */
#include "ulvar/core/components/UMenuButton.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "support/ScreenDriver.h"
#include "support/Screens.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/RadioButton.h"
#include "ulvar/editor/core/View.h"

using ulvar::make;
using ulvar::UMenuButton;

namespace {

constexpr uint32_t kPlate = 0xFF884422;
// The nine cells differ only in red, so the colour found identifies the cell drawn.
constexpr uint32_t kTitles[9] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000,
                                 0xFF600000, 0xFF700000, 0xFF800000, 0xFF900000};

class UMenuButtonTest : public kittest::KitFixture {
protected:
  UMenuButtonTest() {
    // The pressed overlay is opaque in its middle and transparent around it inside its own box.
    kittest::defineSkins(
        "menutest.pkg",
        {{"png.test.plate", kittest::solid(100, 40, kPlate)},
         {"png.test.titles", kittest::stacked(100, 40, {kTitles[0], kTitles[1], kTitles[2], kTitles[3], kTitles[4],
                                                        kTitles[5], kTitles[6], kTitles[7], kTitles[8]})},
         {"png.test.down", kittest::paint(60, 30, [](int x, int y) {
            // Of the 60 × 30 overlay only x 20 to 39 and y 10 to 19 are opaque, which leaves room
            // inside its box for a glow to show.
            return x >= 20 && x < 40 && y >= 10 && y < 20 ? 0xFF0000FFu : 0u;
          })},
         {"png.test.sel", kittest::solid(100, 40, 0xFF00FF00)},
         {"png.test.radio", kittest::stacked(30, 30, {0xFF202020, 0xFF404040, 0xFFE0E0E0})}});
  }
  // Adds a button at a fixed place and composes it. Loops that call this remove the button at the
  // end of a pass, so that the next one does not lie over it.
  std::shared_ptr<UMenuButton> menu(const std::string& plate = "png.test.plate") {
    auto b = make<UMenuButton>();
    b->setSkinDefault(plate);
    b->setPosition(50, 50);
    main->addChild(b);
    frame();
    return b;
  }
  // at() throws for a missing frame instead of reading past the end. The reference is to the
  // current canvas; fetch it again after a change that composes anew.
  const rt::BitmapData& frameOf(UMenuButton& b, size_t k) { return *b.bitmap().clips().at(k); }

  screens::ScreenDriver driver{*stage, loop};
};

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

}  // namespace

TEST_F(UMenuButtonTest, ThePlateAloneMakesFiveFramesTwoPixelsHigher) {
  auto b = menu();
  ASSERT_EQ(b->bitmap().clips().size(), 5u);
  EXPECT_EQ(b->width(), 100);
  EXPECT_EQ(b->height(), 42);
  EXPECT_EQ(b->bitmap().clips()[0], b->bitmap().clips()[1]);  // frames 0 and 1 share one canvas
  struct Case {
    size_t frame;
    int y;
    uint32_t argb;  // 0: transparent
  };
  // The 40 px plate sits on a canvas of 42. At rest it fills rows 0 to 39 and leaves 40 and 41
  // clear; pressed or selected it fills rows 2 to 41 and leaves 0 and 1 clear.
  const Case cases[] = {
      {0, 0, kPlate}, {0, 39, kPlate}, {0, 40, 0}, {0, 41, 0},  // the plate at the top, the strip below
      {2, 0, 0},      {2, 1, 0},       {2, 2, kPlate}, {2, 41, kPlate},  // pressed: 2 px lower
      {3, 0, 0},      {3, 2, kPlate},  {3, 41, kPlate},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << tc.frame << " y " << tc.y);
    const rt::BitmapData& f = frameOf(*b, tc.frame);
    EXPECT_EQ(f.width(), 100);
    EXPECT_EQ(f.height(), 42);
    if (tc.argb) {
      EXPECT_EQ(f.getPixel32(50, tc.y), tc.argb);
    } else {
      // Only alpha is compared, since the colour of a fully transparent pixel has no meaning.
      EXPECT_EQ(alphaOf(f.getPixel32(50, tc.y)), 0u);
    }
  }
  // Frame 4 is frame 1 in grey.
  const uint32_t grey = frameOf(*b, 4).getPixel32(50, 20);
  EXPECT_EQ((grey >> 16) & 255, (grey >> 8) & 255);
  EXPECT_EQ((grey >> 8) & 255, grey & 255);
  // Equal channels would also be true of black, so the grey must hold some light as well.
  EXPECT_NE(grey & 0xFFFFFF, 0u);
}

TEST_F(UMenuButtonTest, TitleCellOfTheSheet) {
  struct Case {
    int frame;
    uint32_t shown;
  };
  // An index outside 0 to 8 falls back to the first cell: 12 neither wraps to cell 3 nor stops at
  // cell 8.
  const Case cases[] = {{1, kTitles[1]}, {8, kTitles[8]}, {12, kTitles[0]}, {-1, kTitles[0]}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.frame);
    auto b = make<UMenuButton>();
    b->setSkinDefault("png.test.plate");
    b->setSkinMouseUp("png.test.titles");
    // Nine rows split the 360 px sheet into cells of 40 px, the height of the plate.
    b->setSkinUpClipY(9);
    b->setSkinUpClipFrame(tc.frame);
    frame();
    EXPECT_EQ(frameOf(*b, 0).getPixel32(50, 20), tc.shown);
    // The title moves down with the plate, so row 22 of the pressed frame matches row 20 at rest.
    EXPECT_EQ(frameOf(*b, 2).getPixel32(50, 22), tc.shown);
  }
}

TEST_F(UMenuButtonTest, PressedOverlayWithAndWithoutGlow) {
  for (bool glow : {true, false}) {
    SCOPED_TRACE(glow ? "glow" : "no glow");
    auto b = make<UMenuButton>();
    b->setSkinDefault("png.test.plate");
    b->setSkinMouseDown("png.test.down");
    b->setIsDefaultGlow(glow);
    frame();
    const rt::BitmapData& pressed = frameOf(*b, 2);
    // The overlay starts at the plate's left edge, so its opaque middle is around (30, 15) before
    // the 2 px shift.
    EXPECT_EQ(pressed.getPixel32(30, 15 + 2), 0xFF0000FFu);  // the overlay's opaque middle, 2 px down
    // Beside the middle, inside the overlay's box: the glow lightens the plate.
    const uint32_t beside = pressed.getPixel32(17, 15 + 2);
    if (glow) {
      // x = 17 is 3 px left of the opaque part, near enough for the glow to reach. The plate's
      // green is 0x44, and a lighter mix must raise it.
      EXPECT_GT((beside >> 8) & 255, (kPlate >> 8) & 255) << std::hex << beside;
    } else {
      EXPECT_EQ(beside, kPlate);
    }
    // Outside the overlay's box the glow is cut off.
    EXPECT_EQ(pressed.getPixel32(80, 20), kPlate);
  }
}

TEST_F(UMenuButtonTest, SelectedShowsFrameThreeWithTheCaptionLower) {
  auto b = menu();
  b->setLabel("选中");
  b->setLabelFont(ulvar::embed::kFace);
  b->setSkinMouseSelected("png.test.sel");
  frame();
  // The resting position is read first, so the shift is checked without knowing how the caption is
  // centred.
  const double restY = b->btnLabel().y();
  b->setSelected(true);
  frame();
  EXPECT_EQ(b->state(), 3);
  EXPECT_EQ(b->bitmap().index(), 3);
  EXPECT_EQ(frameOf(*b, 3).getPixel32(50, 20), 0xFF00FF00u);
  EXPECT_EQ(b->btnLabel().y(), restY + 2);
  EXPECT_EQ(b->btnLabel().color(), 0xC0C0C0u);
  // Composing replaces the clips, so the selected frame and the caption's shift have to survive
  // it.
  b->setSkinUpClipX(1);  // a new composition keeps the selected look
  frame();
  EXPECT_EQ(b->bitmap().index(), 3);
  EXPECT_EQ(b->btnLabel().y(), restY + 2);
}

TEST_F(UMenuButtonTest, DisabledShowsFrameFourAndTakesNoPointer) {
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    auto b = menu();
    b->setSelected(selected);
    b->setDisabled(true);
    frame();
    EXPECT_EQ(b->bitmap().index(), 4);
    EXPECT_FALSE(driver.reaches(*b));
    // Frame 4 is already grey, so no colour matrix filter may be added on top; other kinds of
    // filter are allowed.
    for (const auto& f : b->filters()) EXPECT_EQ(dynamic_cast<rt::ColorMatrixFilter*>(f.get()), nullptr);
    b->setDisabled(false);
    frame();
    // Disabling does not lose the selection: enabling goes back to frame 3 if selected and to
    // frame 1 if not.
    EXPECT_EQ(b->bitmap().index(), selected ? 3 : 1);
    EXPECT_TRUE(driver.reaches(*b));
    b->removeFromContainer();
  }
}

TEST_F(UMenuButtonTest, ClickRouting) {
  struct Case {
    const char* name;
    std::function<void(UMenuButton&, int& own)> setup;
    int own, global;
  };
  // An own handler takes the place of the global one, even when it is empty. Setting an empty
  // Handler therefore silences the button, while clearClickHandler() brings the global one back.
  // Switching handlers off silences both kinds.
  const Case cases[] = {
      {"no own handler: the global one", [](UMenuButton&, int&) {}, 0, 1},
      {"an own handler instead of the global one",
       [](UMenuButton& b, int& own) { b.setClickHandler(ulvar::Handler([&own] { ++own; })); }, 1, 0},
      {"an own handler without a method is silent", [](UMenuButton& b, int&) { b.setClickHandler(ulvar::Handler()); },
       0, 0},
      {"handlers switched off", [](UMenuButton& b, int&) { b.setIsEnableClickHandler(false); }, 0, 0},
      {"switched off with an own handler",
       [](UMenuButton& b, int& own) {
         b.setClickHandler(ulvar::Handler([&own] { ++own; }));
         b.setIsEnableClickHandler(false);
       },
       0, 0},
      {"a cleared own handler gives way to the global one",
       [](UMenuButton& b, int& own) {
         b.setClickHandler(ulvar::Handler([&own] { ++own; }));
         b.clearClickHandler();
       },
       0, 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The handlers hold references to these counters, so they are declared before the handlers are
    // set and outlive the tap.
    int own = 0, global = 0;
    // The global handler is static, shared between buttons, so each case sets it again with its
    // own counter.
    UMenuButton::setGClickHandler(ulvar::Handler([&global] { ++global; }));
    auto b = menu();
    tc.setup(*b, own);
    // The tap reaches the button in the silent cases too, so a zero count comes from the routing
    // and not from a missed click.
    EXPECT_TRUE(driver.tap(*b));
    EXPECT_EQ(own, tc.own);
    EXPECT_EQ(global, tc.global);
    b->removeFromContainer();
  }
}

TEST_F(UMenuButtonTest, LayoutSizeIsReplacedAndRecompositionRules) {
  auto node = ulvar::View::parseLayout(
      "menu-size", R"(<UMenuButton skinDefault="png.test.plate" skinMouseUp="png.test.titles" skinUpClipY="9"
                                   width="300" height="90"/>)");
  auto b = std::dynamic_pointer_cast<UMenuButton>(ulvar::View::createComp(node));
  ASSERT_NE(b, nullptr);
  frame();
  // The size follows the composed picture, 100 × 42, and overrides the 300 × 90 given in the
  // layout.
  EXPECT_EQ(b->width(), 100);
  EXPECT_EQ(b->height(), 42);

  // Holding the old canvas keeps it alive, so a new one cannot take its address and the pointer
  // comparison is reliable.
  auto before = b->bitmap().clips()[0];
  b->setSkinUpClipFrame(0);  // the value it has: nothing is composed
  frame();
  EXPECT_EQ(b->bitmap().clips()[0], before);
  b->setSkinUpClipY(9);  // the same value, composed all the same
  frame();
  EXPECT_NE(b->bitmap().clips()[0], before);
}

TEST_F(UMenuButtonTest, CheckBoxAndRadioButtons) {
  auto box = make<ulvar::UCheckBox>();
  box->setSkinDefault("png.test.plate");
  box->setLabel("记住密码");
  box->setLabelFont(ulvar::embed::kFace);
  box->setLabelMargin("6");
  main->addChild(box);
  frame();
  int runs = 0;
  // The handler runs when the box is ticked and again when it is cleared, hence two runs for two
  // taps.
  box->setClickHandler(ulvar::Handler([&] { ++runs; }));
  driver.tap(box->bitmap());
  EXPECT_TRUE(box->selected());
  driver.tap(box->bitmap());
  EXPECT_FALSE(box->selected());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(box->btnLabel().x(), 100 + 6);  // right of the box
  EXPECT_GT(box->width(), 100 + 6);         // measured from the picture and the caption
  // The strings "true" and "false" set the tick, while the number 5 becomes the caption.
  box->setDataSource("true");
  EXPECT_TRUE(box->selected());
  box->setDataSource("false");
  EXPECT_FALSE(box->selected());
  box->setDataSource(5);
  EXPECT_EQ(box->label(), "5");

  auto plain = make<ulvar::RadioButton>("png.test.radio", "魏");
  auto menuRadio = make<ulvar::URadioButton>();
  menuRadio->setSkinDefault("png.test.plate");
  menuRadio->setName("shu");
  // The rows are spread out so that no control covers another and each tap lands on the one
  // intended.
  plain->setY(100);
  menuRadio->setY(200);
  main->addChild(plain);
  main->addChild(menuRadio);
  frame();
  // Both radio classes are driven through their common Button base to show the same behaviour.
  for (ulvar::Button* r : {static_cast<ulvar::Button*>(plain.get()), static_cast<ulvar::Button*>(menuRadio.get())}) {
    int clicks = 0;
    r->setClickHandler(ulvar::Handler([&] { ++clicks; }));
    driver.tap(r->bitmap());
    EXPECT_TRUE(r->selected());
    driver.tap(r->bitmap());  // a selected radio button ignores the click
    EXPECT_TRUE(r->selected());
    EXPECT_EQ(clicks, 1);
  }
  // With no value set, the radio button gives its name as its value; a value that was set is
  // returned as it is.
  EXPECT_EQ(menuRadio->value(), rt::Value("shu"));
  plain->setValue(7);
  EXPECT_EQ(plain->value(), rt::Value(7));
}

TEST_F(UMenuButtonTest, ALayoutCaptionDrawsInTheFaceItNames) {
  struct Case {
    const char* name;
    const char* xml;
    bool inked;
  };
  const Case cases[] = {
      {"menu button", R"(<UMenuButton skin="png.test.plate" label="全部" labelFont="Microsoft YaHei" labelSize="24"
                         labelColors="0xffffff"/>)", true},
      {"plain button", R"(<Button skin="png.test.plate" label="全部" labelFont="Microsoft YaHei" labelSize="24"
                          labelColors="0xffffff"/>)", true},
      // The kit's default face is never registered: a layout caption without a face shows nothing.
      {"no face named", R"(<UMenuButton skin="png.test.plate" label="全部" labelSize="24" labelColors="0xffffff"/>)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = std::dynamic_pointer_cast<ulvar::Button>(ulvar::View::createComp(ulvar::View::parseLayout(c.name, c.xml)));
    ASSERT_NE(b, nullptr);
    main->addChild(b);
    // The frame composes the button and its caption before the drawn pixels are counted.
    frame();
    const int ink = screens::inkedPixels(b->btnLabel());
    // The comparison works both ways: a named face must draw more than 20 pixels, and the case
    // without one must not.
    EXPECT_EQ(ink > 20, c.inked) << ink;
    main->removeChild(b.get());
  }
}
