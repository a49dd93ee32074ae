// The sort and filter pop-ups of the card and rune lists, tapped as a player taps them.
#include <gtest/gtest.h>

#include <string>

#include "layouts/module/publicComponents/SortBtnUI.h"
#include "module/alert/AlertScreen.h"
#include "module/alert/SortType.h"

using tarvek::ChooseAlertVo;
using tarvek::SortType;

namespace {

// Opens the pop-ups through the alert controller and keeps the latest report in choice, where the
// tests read it after the tap.
class SortPicker : public alerttest::AlertScreen {
public:
  // The defaults mean that nothing was reported yet; real positions start at 1.
  struct Choice {
    bool made = false;
    std::string content, text, skin;
    int position = -1;
  };
  rt::Handler chooser() {
    // Copies the strings out during the call, so the tests don't depend on how long the entry
    // lives. A null entry is recorded as empty strings.
    return rt::Handler([this](ChooseAlertVo* vo, int position, const std::string& skin) {
      choice.made = true;
      choice.content = vo ? vo->content : "";
      choice.text = vo ? vo->text : "";
      choice.position = position;
      choice.skin = skin;
    });
  }
  bool alertLayerEmpty() { return windows().getAlertWindowLayer()->numChildren() == 0; }
  Choice choice;
};

}  // namespace

TEST_F(SortPicker, EachButtonReportsItsEntryPositionAndSkinAndThePopUpCloses) {
  const struct {
    const char* type;
    const char* button;
    // Counted from 1 within the pop-up, where the first entry removes the sorting or filter and
    // has no skin. So btn_3 of the stars is at 4, behind btn_all, and btn_level_down is 9 for
    // cards but 3 for runes.
    int position;
    const char* content;
    const char* skin;
  } cases[] = {
      {SortType::SORT_CARD, "btn_default", 1, "排序", ""},
      {SortType::SORT_CARD, "btn_attack_up", 2, "攻击力+", "png.alert.menubtn_攻击力上升"},
      {SortType::SORT_CARD, "btn_cost_down", 7, "领导力-", "png.alert.menubtn_COST下降"},
      {SortType::SORT_CARD, "btn_level_down", 9, "等级-", "png.alert.menubtn_等级下降"},
      {SortType::SORT_RUNE, "btn_level_down", 3, "等级-", "png.alert.menubtn_等级下降"},
      {SortType::SORT_RUNE, "btn_default", 1, "排序", ""},
      {SortType::COUNTRY, "btn_wei", 2, "魏国", "png.alert.menubtn_魏"},
      {SortType::COUNTRY, "btn_all", 1, "全国家", ""},
      {SortType::RUNE_TYPE, "btn_huo", 4, "火", "png.alert.menubtn_火"},
      {SortType::RUNE_TYPE, "btn_all", 1, "全属性", ""},
      {SortType::STAR, "btn_3", 4, "3星级", "png.alert.menubtn_3"},
      {SortType::STAR, "btn_all", 1, "全星级", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.button);
    // Without this reset, a tap that reported nothing would pass with the choice of the case
    // before.
    choice = {};
    alerts().showSort(c.type, {}, chooser());
    driver.frame(2);
    ASSERT_FALSE(alertLayerEmpty());
    // Each kind has one case at position 1, so this takes one picture per kind.
    if (c.position == 1) driver.screenshot(std::string("sort_popup_") + c.type);
    ASSERT_TRUE(driver.tap(c.button));
    ASSERT_TRUE(choice.made);
    EXPECT_EQ(choice.position, c.position);
    EXPECT_EQ(choice.content, c.content);
    EXPECT_EQ(choice.skin, c.skin);
    EXPECT_TRUE(alertLayerEmpty());
  }
}

TEST_F(SortPicker, ATapBesideTheButtonsClosesWithoutAChoiceAndAnUnknownKindShowsNothing) {
  alerts().showSort(SortType::COUNTRY, {}, chooser());
  driver.frame(2);
  driver.tapAt(320, 150);
  EXPECT_FALSE(choice.made);
  EXPECT_TRUE(alertLayerEmpty());

  // A kind with no pop-up must leave the layer empty, so nothing invisible is left there to catch
  // taps.
  alerts().showSort("by_colour", {}, chooser());
  driver.frame();
  EXPECT_TRUE(alertLayerEmpty());

  // A pop-up shown again is the same view with its taps handled once: one choice, one call.
  int calls = 0;
  alerts().showSort(SortType::STAR, {}, rt::Handler([&](ChooseAlertVo*, int, const std::string&) { ++calls; }));
  driver.frame(2);
  driver.tap("btn_5");
  // If showing the view again added its tap handling a second time, this round would report twice
  // and the total would be 3.
  alerts().showSort(SortType::STAR, {}, rt::Handler([&](ChooseAlertVo*, int, const std::string&) { ++calls; }));
  driver.frame(2);
  driver.tap("btn_5");
  EXPECT_EQ(calls, 2);
}

TEST_F(SortPicker, TheSortButtonShowsTheChosenTextAndIcon) {
  auto button = ulvar::make<tarvek::module::publicComponents::SortBtnUI>();
  button->setPosition(230, 450);
  main->addChild(button);
  alerts().showSort(SortType::COUNTRY, {}, chooser());
  driver.frame(2);
  driver.tap("btn_wei");
  // The pop-up reports to the chooser, not to the button, so the test passes the text and skin on
  // by hand.
  button->label_name->setText(choice.text);
  button->image_icon->setUrl(choice.skin);
  driver.frame(2);
  EXPECT_EQ(button->label_name->text(), "魏国");
  EXPECT_FALSE(driver.reaches(*button->label_name));  // taps go through to the button
  driver.screenshot("sort_button_after_choosing_wei");
}
