// The evolve and refresh pages against the fixture world: which cards each picker offers, the main card and
// the material, the request with its literal arguments, the reset after a success and the failures.
#include <gtest/gtest.h>

#include "core/GameCommand.h"

#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/evolution/EvolutionWorld.h"
#include "module/handbook/HandbookController.h"
#include "layouts/module/handbook/HandbookUI.h"

namespace evotest {
namespace {

// Evolve rows name configurations 3 and 6, refresh rows 1, 2 and 3 (the fixtures of 210 and 220).
//   id  config level  deck
//   61    3     2            at its highest level
//   62    3     0
//   63    3     1     0
//   64    6     1
//   65    6     0
//   66    1     0
//   67    1     0     1
//   68    2     0
//   69    5     0
//   70    1     1
constexpr const char* kOwned = R"([
  {"id": 61, "configId": 3, "level": 2, "experience": 0, "fightForce": {"at": 300, "hp": 820}},
  {"id": 62, "configId": 3, "level": 0, "experience": 0, "fightForce": {"at": 260, "hp": 700}},
  {"id": 63, "configId": 3, "level": 1, "experience": 0, "fightForce": {"at": 280, "hp": 760}},
  {"id": 64, "configId": 6, "level": 1, "experience": 0, "fightForce": {"at": 440, "hp": 1100}},
  {"id": 65, "configId": 6, "level": 0, "experience": 0, "fightForce": {"at": 400, "hp": 1000}},
  {"id": 66, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 300, "hp": 900}},
  {"id": 67, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 300, "hp": 900}},
  {"id": 68, "configId": 2, "level": 0, "experience": 0, "fightForce": {"at": 280, "hp": 800}},
  {"id": 69, "configId": 5, "level": 0, "experience": 0, "fightForce": {"at": 290, "hp": 850}},
  {"id": 70, "configId": 1, "level": 1, "experience": 0, "fightForce": {"at": 330, "hp": 950}}
])";

class EvolutionPages : public EvolutionWorld {
protected:
  void begin() {
    setGroup(0, "[63, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[21, 0, 0, 0]");
    setGroup(1, "[67, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[0, 0, 0, 0]");
    start(kOwned);
  }
  /// What the picker opened from the control offers; it stays open.
  std::string offeredFrom(ulvar::Component* from) {
    EXPECT_TRUE(tapped(from));
    waitFor([this] { return page() && page()->parent() && !loader().isShowing(); });
    settle();
    if (page()->box_show_configed_cards->visible() && page()->checkbox_show_configed_cards->selected()) {
      EXPECT_TRUE(tapped(page()->checkbox_show_configed_cards));
    }
    return offered();
  }
  /// The page's state: the main card, the material and which of the mode boxes show.
  std::string state() {
    EvolutionUI& u = *evolve();
    auto& v = evolution().view();
    std::string out = v.mainVo ? std::to_string(v.mainVo->sId) : "-";
    out += v.materialVo && u.box_cards->visible() ? "+" + std::to_string(v.materialVo->sId) : "";
    if (u.btn_change_card->visible()) out += " change";
    if (u.box_evolute->visible()) out += " evolve";
    if (u.box_refresh->visible()) out += " refresh";
    return out;
  }
};

TEST_F(EvolutionPages, EachModeOffersItsOwnMainCardsAndMaterials) {
  begin();
  struct Case {
    bool refresh;
    int main;
    const char* mains;
    const char* materials;
  };
  // Mains: any level, deck cards too. Materials: the same configuration, another card, in no deck.
  const Case cases[] = {
      {false, 61, "61 62 63 64 65", "62"},
      {false, 64, "61 62 63 64 65", "65"},
      {true, 66, "61 62 63 66 67 68 70", "70"},
      {true, 68, "61 62 63 66 67 68 70", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    openEvolve(c.refresh);
    EXPECT_EQ(offeredFrom(evolve()->item_info->btn_choose_card), c.mains);
    ASSERT_TRUE(tapItem(c.main));
    ASSERT_TRUE(tapped(page()->btn_confirm));
    EXPECT_EQ(state(), std::to_string(c.main) + (c.refresh ? " change refresh" : " change evolve"));
    EXPECT_EQ(offeredFrom(evolve()->btn_card_1), c.materials);
    ASSERT_TRUE(tapped(page()->btn_confirm));
  }
}

TEST_F(EvolutionPages, ACardWonIsOwnedAndOfferedAsTheMaterial) {
  begin();
  // A spin of the wheel lands on its 关羽 cell: the server owns the player a second configuration 2.
  fake->wheelState().set("todayTurnCount", 0);
  fake->wheelCells() = {1};
  bool spun = false;
  world->command()->call(tarvek::GameCommand::TURNTABLE_TURN, rt::Handler([&] { spun = true; }));
  ASSERT_TRUE(waitFor([&] { return spun && settled(); }));
  openEvolve(true, 68);
  EXPECT_EQ(offeredFrom(evolve()->btn_card_1), "71");
}

TEST_F(EvolutionPages, OpenedOnACardTheEvolveSendsItsIdsAndEmptiesThePage) {
  begin();
  openEvolve(false);
  EXPECT_EQ(state(), "-");
  EXPECT_TRUE(evolve()->item_info->btn_choose_card->visible());
  EXPECT_EQ(evolve()->label_spend->text(), "0");
  driver.screenshot("evolve_empty");
  // Neither the material button nor the action do anything without a main card.
  const size_t none = server.requests().size();
  ASSERT_TRUE(tapped(evolve()->btn_card_1));
  EXPECT_FALSE(page() && page()->parent()) << "no picker";
  EXPECT_EQ(server.requests().size(), none);

  openEvolve(false, 61);
  EXPECT_EQ(state(), "61 change evolve");
  EXPECT_EQ(evolve()->item_info->label_level->text(), "Lv2");
  for (auto* l : {evolve()->label_level, evolve()->label_refresh_times, evolve()->label_skill_15,
                  evolve()->label_top_skill, evolve()->label_skill_future})
    EXPECT_EQ(l->text(), "");
  EXPECT_DOUBLE_EQ(evolve()->progress_level->value(), 0);
  driver.screenshot("evolve_card");
  const size_t before = server.requests().size();
  ASSERT_TRUE(tapped(evolve()->btn_evolute));
  EXPECT_EQ(server.requests().size(), before) << "no material yet";

  pickThrough(evolve()->btn_card_1, 62);
  EXPECT_EQ(state(), "61+62 change evolve");
  EXPECT_TRUE(evolve()->item_card2->box_card->visible());
  EXPECT_FALSE(evolve()->item_card2->box_lock->visible());
  EXPECT_TRUE(evolve()->item_card1->image_add->visible());
  driver.screenshot("evolve_material");

  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(evolve()->btn_evolute));
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{R"(211 {"aimId":61,"stuffId":62})"});
  EXPECT_EQ(state(), "-");
  EXPECT_TRUE(evolve()->item_info->btn_choose_card->visible());
  EXPECT_EQ(evolution().evolutionCard(), nullptr);
}

TEST_F(EvolutionPages, TheRefreshSendsTheMaterialInAList) {
  begin();
  openEvolve(true, 66);
  EXPECT_EQ(state(), "66 change refresh");
  pickThrough(evolve()->btn_card_1, 70);
  driver.screenshot("refresh_material");
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(evolve()->btn_refresh));
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{R"(221 {"aimId":66,"stuffIds":[70]})"});
  EXPECT_EQ(state(), "-");
}

TEST_F(EvolutionPages, AnotherMainCardDropsTheMaterialAndEmptyPicksKeepOrEmpty) {
  begin();
  openEvolve(false, 64);
  pickThrough(evolve()->btn_card_1, 65);
  EXPECT_EQ(state(), "64+65 change evolve");
  // The material picked again over its own cell, nothing ticked: kept.
  pickThrough(evolve()->btn_card_1, 0);
  EXPECT_EQ(state(), "64+65 change evolve");
  pickThrough(evolve()->btn_change_card, 61);
  EXPECT_EQ(state(), "61 change evolve");
  pickThrough(evolve()->btn_card_1, 62);
  pickThrough(evolve()->btn_change_card, 0);
  EXPECT_EQ(state(), "-");
  EXPECT_EQ(evolution().view().materialVo, nullptr);
}

TEST_F(EvolutionPages, AFailureKeepsBothCardsAndReShowKeepsTheModeAndTheCard) {
  begin();
  openEvolve(true, 66);
  pickThrough(evolve()->btn_card_1, 70);
  server.fail(221, 1);
  ASSERT_TRUE(tapped(evolve()->btn_refresh));
  EXPECT_EQ(state(), "66+70 change refresh");
  EXPECT_FALSE(loader().isShowing());
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
    alerts().tap();
    driver.frame(2);
  }
  // Covered and back: the same mode on the kept card, without the material.
  controllers().handbookController->showWindow();
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().handbookController->view().page().ui()); }));
  settle();
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(evolve()); }));
  settle();
  EXPECT_EQ(state(), "66 change refresh");
  // The header's details: the main card alone.
  ASSERT_TRUE(tapped(evolve()->item_info->image_check_info));
  ASSERT_TRUE(controllers().cardInfoController->view().window().ui());
  EXPECT_EQ(controllers().cardInfoController->view().getSelectedVo()->sId, 66);
}

}  // namespace
}  // namespace evotest
