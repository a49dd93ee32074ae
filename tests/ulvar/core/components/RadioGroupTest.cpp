/*
 * Checks that a radio group keeps one index, the marks on its buttons and its two notifications in
 * step, whichever way a selection is made. The group() helper builds a group from a comma list and
 * hooks up both channels: told collects the handler's indexes and selects counts the events. Tests
 * then select by index, value, data, button or tap and compare all of these. The rest covers which
 * children count as buttons, how settings reach them, and what remains when a button or the group
 * goes away.
 */
#include "ulvar/core/components/RadioGroup.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "support/ScreenDriver.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/UMenuButton.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/editor/core/View.h"

using ulvar::make;
using ulvar::RadioGroup;

namespace {

// told and selects last for the whole test, so a test that builds several groups has to reset them
// in between.
class RadioGroupTest : public kittest::KitFixture {
protected:
  RadioGroupTest() {
    // The skin must be defined before group() names it.
    kittest::defineSkins("radiotest.pkg", {{"png.test.group", kittest::stacked(40, 30, {0xFF303030, 0xFF505050, 0xFFE0E0E0})}});
  }

  std::shared_ptr<RadioGroup> group(const std::string& labels) {
    auto g = make<RadioGroup>(labels, "png.test.group");
    // Handler and event are hooked up before the group joins the stage and before its first frame,
    // so a notice sent during the build would be recorded too.
    g->setSelectHandler(ulvar::Handler([this](int i) { told.push_back(i); }));
    g->addEventListener(ulvar::UIEvent::SELECT, [this](rt::Event&) { ++selects; });
    main->addChild(g);
    frame();
    return g;
  }
  std::vector<bool> selection(RadioGroup& g) {
    std::vector<bool> s;
    // Copied before the loop: if items() returns by value, looping over the dereferenced result
    // directly would run on a temporary that is already gone.
    const auto items = *g.items();
    for (const auto& b : items) s.push_back(b->selected());
    return s;
  }

  screens::ScreenDriver driver{*stage, loop};
  std::vector<int> told;
  int selects = 0;
};

}  // namespace

TEST_F(RadioGroupTest, LabelsMakeNamedButtonsSideBySide) {
  auto g = group("A,B,C");
  ASSERT_TRUE(g->items());
  ASSERT_EQ(g->items()->size(), 3u);
  // Runs along the row: each button must start where the one before it ends, with no gap.
  double x = 0;
  for (size_t k = 0; k < 3; ++k) {
    auto b = (*g->items())[k];
    EXPECT_EQ(b->name(), "item" + std::to_string(k));
    EXPECT_EQ(b->x(), x);
    EXPECT_EQ(b->y(), 0);
    x += b->width();
  }
  EXPECT_EQ((*g->items())[1]->label(), "B");
  // Turning the direction moves the existing buttons, but the new places are read only after a
  // frame, once the layout has run.
  g->setDirection("vertical");
  frame();
  EXPECT_EQ((*g->items())[1]->x(), 0);
  EXPECT_EQ((*g->items())[1]->y(), (*g->items())[0]->height());
}

TEST_F(RadioGroupTest, SelectionCases) {
  struct Case {
    const char* name;
    std::function<void(RadioGroup&, screens::ScreenDriver&)> act;
    int index;
    std::vector<bool> selected;
    std::vector<int> told;
  };
  // An index of -1 means that nothing is selected. In the outside case 1 and then 5 are set: B
  // loses its mark, no other button gains one, and told still gets both numbers.
  const Case cases[] = {
      {"selectedIndex 1 selects B", [](RadioGroup& g, auto&) { g.setSelectedIndex(1); }, 1, {false, true, false}, {1}},
      {"the current index again does nothing",
       [](RadioGroup& g, auto&) {
         g.setSelectedIndex(1);
         g.setSelectedIndex(1);
       },
       1, {false, true, false}, {1}},
      {"an index outside the list is stored and still notifies",
       [](RadioGroup& g, auto&) {
         g.setSelectedIndex(1);
         g.setSelectedIndex(5);
       },
       5, {false, false, false}, {1, 5}},
      {"a tap on C after B",
       [](RadioGroup& g, screens::ScreenDriver& d) {
         d.tap(*(*g.items())[1]);
         d.tap(*(*g.items())[2]);
       },
       2, {false, false, true}, {1, 2}},
      {"a tap on the selected button is ignored",
       [](RadioGroup& g, screens::ScreenDriver& d) {
         d.tap(*(*g.items())[0]);
         d.tap(*(*g.items())[0]);
       },
       0, {true, false, false}, {0}},
      {"selectedValue names a button (its name by default)",
       [](RadioGroup& g, auto&) { g.setSelectedValue(rt::Value("item2")); }, 2, {false, false, true}, {2}},
      {"an unknown value changes nothing", [](RadioGroup& g, auto&) { g.setSelectedValue(rt::Value("x")); }, -1,
       {false, false, false}, {}},
      {"dataSource \"2\" selects index 2", [](RadioGroup& g, auto&) { g.setDataSource(rt::Value("2")); }, 2,
       {false, false, true}, {2}},
      {"selection by button", [](RadioGroup& g, auto&) { g.setSelection((*g.items())[1].get()); }, 1, {false, true, false},
       {1}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Left as they are, the notices of the previous case would be counted again in this one.
    told.clear();
    selects = 0;
    auto g = group("A,B,C");
    tc.act(*g, driver);
    EXPECT_EQ(g->selectedIndex(), tc.index);
    EXPECT_EQ(selection(*g), tc.selected);
    EXPECT_EQ(told, tc.told);
    // Handler and event must go out in pairs: one SELECT for each index in told, and none where
    // told stays empty.
    EXPECT_EQ(selects, static_cast<int>(tc.told.size()));
    // Takes the group off the stage so that the next one, built at the same place, has it to
    // itself.
    g->removeFromContainer();
  }
}

TEST_F(RadioGroupTest, CollectingStopsAtAGapAndSkipsOtherButtons) {
  auto node = ulvar::View::parseLayout("radio-gap", R"(<RadioGroup selectedIndex="0">
      <RadioButton name="item0" label="甲"/><RadioButton name="item1" label="乙"/><RadioButton name="item3" label="丁"/>
    </RadioGroup>)");
  auto g = std::dynamic_pointer_cast<RadioGroup>(ulvar::View::createComp(node));
  ASSERT_NE(g, nullptr);
  // The search goes item0, item1 and ends because item2 is missing, so item3 is not reached
  // although it is a radio button.
  ASSERT_EQ(g->items()->size(), 2u);
  EXPECT_TRUE((*g->items())[0]->selected());

  // Check boxes are no kit radio buttons: the group only positions them.
  auto role = ulvar::View::parseLayout("radio-role", R"(<RadioGroup x="-15" y="140" selectedIndex="0">
      <UCheckBox var="check_male" x="0"/><UCheckBox var="check_female" x="300"/></RadioGroup>)");
  auto r = std::dynamic_pointer_cast<RadioGroup>(ulvar::View::createComp(role));
  ASSERT_NE(r, nullptr);
  // With no buttons collected, selectedIndex="0" has nothing to mark, which is why both boxes stay
  // unselected.
  EXPECT_TRUE(r->items()->empty());
  for (const auto& c : r->children()) EXPECT_FALSE(std::dynamic_pointer_cast<ulvar::UCheckBox>(c)->selected());
}

TEST_F(RadioGroupTest, DataSourceListReplacesTheButtonsAndSettingsReachEveryButton) {
  auto g = group("A,B,C");
  // A list is taken as new labels, while the single text "2" in the cases above is taken as an
  // index. Three buttons become two.
  g->setDataSource(rt::Value::array({rt::Value("x"), rt::Value("y")}));
  ASSERT_EQ(g->items()->size(), 2u);
  EXPECT_EQ((*g->items())[1]->label(), "y");
  g->setLabelColors("0xff0000,0x00ff00");
  g->setLabelSize(20);
  g->setLabelMargin("3");
  frame();
  const auto items = *g->items();
  for (const auto& b : items) {
    // The two colours given, now in decimal, replace the first two entries and the rest of the
    // list stays. The 15 characters compared include the comma after the second number.
    EXPECT_EQ(b->labelColors().substr(0, 15), "16711680,65280,");
    // The same rule as for a label's font size: 20 * 0.9 = 18.
    EXPECT_DOUBLE_EQ(b->labelSize(), 18);
    EXPECT_EQ(b->labelMargin(), "3,0,0,0");
  }
}

TEST_F(RadioGroupTest, AButtonDroppedInCodeOrOutlivingTheGroupLeavesNothingDangling) {
  auto g = group("A,B,C");
  // This reference keeps the third button alive beyond the group, unlike the other two.
  std::shared_ptr<ulvar::RadioButton> kept = (*g->items())[2];
  g->removeChild(g->getChildByName("item1").get());  // the group held it alone: it is gone
  EXPECT_EQ(g->items()->size(), 2u);
  // Removal does not renumber: index 1 now points at nothing, and the third button is still found
  // under 2 although only two are left.
  g->setSelectedIndex(1);
  EXPECT_EQ(g->selection(), nullptr);
  g->setSelectedIndex(2);
  EXPECT_EQ(g->selection(), kept);
  EXPECT_TRUE(kept->selected());
  frame();  // the deferred layout skips the gone button

  // A button kept after its group is gone selects nothing when clicked.
  told.clear();
  g->removeFromContainer();
  // The stage has let go of the group and this drops the test's own pointer, so the click that
  // follows runs with the group gone.
  g.reset();
  // Run directly, since the button is no longer on the stage to be tapped.
  kept->clickHandler().execute();
  EXPECT_TRUE(told.empty());
}
