// Role creation as a player uses it: sex pictures draw names, the dice, the invite hint, the name rules and
// the intro video that always ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/module/player/CreateHeroUI.h"
#include "module/player/PlayerScreen.h"
#include "runtime/device/Device.h"
#include "runtime/device/Video.h"
#include "support/Screens.h"

namespace {

// Plays the role creation window through taps and typed text and checks what comes out of it: the
// drawn name, the alerts, and the name, sex and invite code handed to the callback. A test calls
// open() before it touches ui(), because the window exists only after the controller was asked for
// a role name and its loading has run. Confirmed roles pile up in one list, and names come from
// the fixture's counter, so each draw can be predicted.
struct Entered {
  std::string name;
  int sex;
  std::string code;
};

class RoleCreation : public playertest::PlayerScreen {
protected:
  // The limits must arrive before the window opens: the 12 sent here is the value the name field
  // later reports as its maxChars.
  RoleCreation() {
    reply(3700, rt::Value::object({{"roleNameMaxLen", 12}, {"chatContentMaxLen", 60}}));
  }
  // The device name is set through a static call and would outlast the test that changed it, so it
  // is put back for the next one.
  ~RoleCreation() override { rt::Device::setOsName(""); }
  void open() {
    player().getRoleName(rt::Handler([this](const std::string& n, int s, const std::string& c) {
      entered.push_back({n, s, c});
    }));
    // A window that exists may not be on screen yet, so the wait also asks for a parent.
    ASSERT_TRUE(waitFor([&] { return player().view().hasCreateHeroUI() && ui().parent(); }));
    driver.frame(3);
  }
  tarvek::module::player::CreateHeroUI& ui() { return player().view().createHeroUI(); }
  std::string name() { return ui().input_hero_name->text(); }
  std::vector<Entered> entered;
};

TEST_F(RoleCreation, OpensWithTheManSelectedAndAMansName) {
  open();
  EXPECT_TRUE(ui().cb_man->selected());
  EXPECT_TRUE(ui().cb_man_text->selected());
  EXPECT_FALSE(ui().cb_girl->selected());
  EXPECT_EQ(player().view().selectedSex(), 1);
  EXPECT_EQ(name().rfind("男名", 0), 0u) << name();
  EXPECT_TRUE(ui().label_code->visible());
  EXPECT_EQ(ui().input_hero_name->maxChars(), 12);
  EXPECT_EQ(ui().input_code->maxChars(), 20);
  screens::save(*stage, "role_creation_opened_man_selected");
}

TEST_F(RoleCreation, EveryChangeOfSexDrawsANameAndTheSameSexKeepsIt) {
  open();
  std::vector<std::string> names{name()};
  for (const char* box : {"cb_girl", "cb_man_text", "cb_girl_text"}) {
    ASSERT_TRUE(driver.tap(box)) << box;
    driver.frame();
    names.push_back(name());
  }
  // The number is the fixture's running draw count. Opening has already used two draws, so the
  // first name seen is 2, and the three changes of sex give 3, 4 and 5.
  EXPECT_EQ(names, (std::vector<std::string>{"男名2", "女名3", "男名4", "女名5"}));
  EXPECT_TRUE(ui().cb_girl->selected());
  EXPECT_TRUE(ui().cb_girl_text->selected());
  EXPECT_FALSE(ui().cb_man->selected());
  ASSERT_TRUE(driver.tap("cb_girl"));  // the sex already chosen: the name stays, the box stays selected
  driver.frame();
  EXPECT_EQ(name(), "女名5");
  EXPECT_TRUE(ui().cb_girl->selected());
  ASSERT_TRUE(driver.tap("btn_dice"));
  driver.frame();
  EXPECT_EQ(name(), "女名6");
  screens::save(*stage, "role_creation_woman_selected_after_dice");
}

TEST_F(RoleCreation, NamesOfTwoCharactersAreSentAndOneIsRefused) {
  open();
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"ab", true}, {"关羽", true}, {"a", false}, {"张", false}, {"", false}};
  for (const Case& c : cases) {
    ui().input_hero_name->setText(c.typed);
    // Counts are taken before the tap because the window stays open after an accepted name and
    // both lists keep growing from case to case.
    const size_t before = entered.size(), alertsBefore = alerts().queue().size();
    ASSERT_TRUE(driver.tap("btn_enter_game"));
    if (c.accepted) {
      ASSERT_EQ(entered.size(), before + 1) << c.typed;
      EXPECT_EQ(entered.back().name, c.typed);
      EXPECT_EQ(entered.back().sex, 1);
      EXPECT_EQ(entered.back().code, "") << "an empty invite code is an empty text";
    } else {
      EXPECT_EQ(entered.size(), before) << c.typed;
      ASSERT_EQ(alerts().queue().size(), alertsBefore + 1) << c.typed;
      EXPECT_EQ(alerts().queue().back().text, "名称输入最少不低于2个汉字");
      EXPECT_TRUE(alerts().clickTipsShown());
      alerts().tap();  // tapped away, so the next refusal shows it again rather than being merged into it
    }
  }
}

TEST_F(RoleCreation, TypingStopsAtTheByteLimitAndTheInviteHintFollowsTheFocus) {
  open();
  ui().input_hero_name->setText("");
  ASSERT_TRUE(driver.type("input_hero_name", "一"));
  // Typing goes on in the field that type() focused. A Chinese character counts as two towards the
  // limit, so six use up the 12 and the last two are dropped.
  for (const char* c : {"二", "三", "四", "五", "六", "七", "八"}) driver.typeText(c);
  EXPECT_EQ(name(), "一二三四五六") << "12 bytes hold six Chinese characters";

  ASSERT_TRUE(driver.type("input_code", "INV-7"));
  EXPECT_FALSE(ui().label_code->visible());
  ASSERT_TRUE(driver.tap("cb_man_text"));  // the same sex: only the focus moves
  stage->setFocus(nullptr);
  EXPECT_FALSE(ui().label_code->visible()) << "a filled field keeps the hint hidden";
  ASSERT_TRUE(driver.tap("btn_enter_game"));
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].name, "一二三四五六");
  EXPECT_EQ(entered[0].code, "INV-7");

  ui().input_code->setText("");
  stage->setFocus(&ui().input_code->textField());
  stage->setFocus(nullptr);
  EXPECT_TRUE(ui().label_code->visible()) << "an empty field shows the hint again";
}

TEST_F(RoleCreation, OnIosAVideoThatCannotPlayStillOpensTheWindowWithInputBack) {
  rt::Device::setOsName("iPhone OS 7.1");
  auto& windows = world->windowContainer();
  open();
  EXPECT_TRUE(windows.mouseEnabled());
  EXPECT_TRUE(windows.mouseChildren());
  EXPECT_FALSE(busy());
  for (const auto& child : stage->children()) EXPECT_TRUE(child->visible());
  EXPECT_NE(traces.find("video"), std::string::npos) << traces;
}

TEST_F(RoleCreation, CleanViewDropsTheWindowAndTheNextOpeningBuildsItAgain) {
  open();
  // A weak pointer watches the window without owning it; a shared one would itself keep it alive
  // and expired() could not become true.
  std::weak_ptr<rt::DisplayObject> first = ui().shared_from_this();
  player().cleanView();
  EXPECT_FALSE(player().view().hasCreateHeroUI());
  EXPECT_TRUE(first.expired()) << "nothing keeps the dropped window";
  open();
  EXPECT_EQ(player().roleNameRequests(), 2);
}

}  // namespace
