// The strengthen pages as a player uses them against the fixture world: the main item and materials through
// the picker, the preview, strengthen with its animation and refetch, the highest-level reset and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/strength/StrengthRuneUI.h"
#include "layouts/module/strength/StrengthUI.h"
#include "module/cardChoose/PickerWorld.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/handbook/HandbookController.h"
#include "module/strength/StrengthController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "ulvar/core/components/FrameClip.h"

namespace {

using tarvek::CardItemVo;
using tarvek::CardChooseType;
using CardUI = tarvek::module::strength::StrengthUI;
using RuneUI = tarvek::module::strength::StrengthRuneUI;

// The picker's world; 201 and 301 answer what 204 and 302 left (the fixture world's strengthening).
class Strength : public pickertest::PickerWorld {
protected:
  void start() {
    // The cards the picker world lists, kept by the fixture world so strengthening changes them.
    fake->ownedCards() = testsupport::json(R"([
      {"id": 41, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 330, "hp": 900}},
      {"id": 42, "configId": 2, "level": 0, "experience": 0, "fightForce": {"at": 280, "hp": 800}},
      {"id": 43, "configId": 3, "level": 5, "experience": 0, "fightForce": {"at": 300, "hp": 700}},
      {"id": 44, "configId": 3, "level": 4, "experience": 0, "fightForce": {"at": 310, "hp": 700}},
      {"id": 45, "configId": 3, "level": 0, "experience": 0, "fightForce": {"at": 260, "hp": 700}},
      {"id": 46, "configId": 4, "level": 1, "experience": 0, "fightForce": {"at": 350, "hp": 880}},
      {"id": 47, "configId": 5, "level": 0, "experience": 0, "fightForce": {"at": 290, "hp": 850}},
      {"id": 48, "configId": 6, "level": 0, "experience": 0, "fightForce": {"at": 400, "hp": 1000}}
    ])");
    server.answer(201, testsupport::FakeGameServer::Responder([this](const testsupport::FakeGameServer::Request&)
                                                                   -> std::optional<testsupport::FakeGameServer::Reply> {
      testsupport::FakeGameServer::Reply r;
      r.content = *rt::parseJson(rt::toJson(fake->ownedCards()), "owned");
      return r;
    }));
    for (const char* name : {"frame_add", "frame_strength"})
      loadPackage(std::string(build::binaryDir) + "/assets/" + name + ".pkg");
    openAt(10);
    for (const char* e : {"clickSelectButton", "clickStrengthEnd"})
      controllers().guideContriller->layer()->addEventListener(e, [this, e](rt::Event&) { heard.push_back(e); });
  }
  tarvek::StrengthController& strength() { return *controllers().strengthController; }
  CardUI* card() { return strength().view().window().ui(); }
  RuneUI* rune() { return strength().view().runeWindow().ui(); }
  template <class P>
  bool onTop(P* p) {
    return p && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == p && !loader().isShowing();
  }
  void openCard(int sId = 0) {
    strength().showWindow(sId ? tarvek::ModelManager::getCardItemVo(sId) : nullptr);
    ASSERT_TRUE(waitFor([this] { return onTop(card()); }));
    settle();
  }
  void openRune(int sId = 0) {
    strength().showRuneWindow(sId ? tarvek::ModelManager::getRuneItemVo(sId) : nullptr);
    ASSERT_TRUE(waitFor([this] { return onTop(rune()); }));
    settle();
  }
  /// Opens the picker from the control; a single pick lists every card, not only deck cards.
  void openPicker(ulvar::Component* from) {
    ASSERT_TRUE(tapped(from));
    ASSERT_TRUE(waitFor([this] { return page() && page()->parent() && !loader().isShowing(); }));
    settle();
    if (page()->box_show_configed_cards->visible() && page()->checkbox_show_configed_cards->selected()) {
      ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
    }
  }
  /// Opens the picker from the control, ticks the items and confirms.
  void pickThrough(ulvar::Component* from, std::initializer_list<int> ids) {
    openPicker(from);
    for (int id : ids) ASSERT_TRUE(tapItem(id)) << id;
    ASSERT_TRUE(tapped(page()->btn_confirm));
  }
  /// Waits for the strengthen's animation and refetch to end.
  void finish() {
    waitFor([this] { return server.idle() && !loader().isShowing() && !(card() && card()->frame_strength->visible()) &&
                            !(rune() && rune()->frame_strength->visible()); });
    settle();
  }
  static std::string row(ulvar::URepeatTouchScrollList* list) {
    std::string out;
    for (const auto& r : list->simulateArray())
      out += (out.empty() ? "" : " ") + std::to_string(r->data.as<CardItemVo>()->sId);
    return out;
  }
  /// Level, life and attack now and after, the bar texts and the cost, as the card page shows them.
  std::string values() {
    CardUI& u = *card();
    return u.label_level_item->text() + ">" + u.label_level_next->text() + " " + u.label_life_item->text() + ">" +
           u.label_life_next->text() + " " + u.label_attack_item->text() + ">" + u.label_attack_next->text() + " " +
           u.label_level_bar->text() + " " + u.label_percent->text() + " " + u.label_spend->text();
  }
  bool heardOf(const char* e) const { return std::find(heard.begin(), heard.end(), e) != heard.end(); }
};

TEST_F(Strength, OpenedOnACardShowsItWithoutAPreviewAndTheStillPlus) {
  start();
  const size_t from = server.requests().size();
  openCard(41);
  EXPECT_EQ(requestsFrom(from).front(), "205");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  EXPECT_TRUE(heardOf("clickSelectButton"));
  EXPECT_TRUE(card()->item_info->box_card->visible());
  EXPECT_FALSE(card()->item_info->box_choose->visible());
  EXPECT_EQ(card()->item_info->label_level->text(), "Lv0");
  EXPECT_EQ(values(), "Lv0> 900> 330> Lv.0 0/100 0");
  EXPECT_EQ(card()->frame_add->frame(), 15);
  EXPECT_FALSE(card()->frame_add->isPlaying());
  EXPECT_FALSE(card()->frame_strength->visible());
  EXPECT_EQ(card()->list_added_back->array().length(), 4u);
  driver.screenshot("strength_card_chosen");
}

TEST_F(Strength, TheDetailButtonOpensThePageOnItsCardAndAReShowStartsAgainFromTheLoad) {
  start();
  auto& info = *controllers().cardInfoController;
  info.showWindow(tarvek::ModelManager::getCardItemVo(41), false, tarvek::CardInfoState::NO_DISBOARD_BUTTON);
  settle();
  ASSERT_TRUE(info.view().window().ui());
  ASSERT_TRUE(tapped(info.view().window().ui()->btn_strength));
  ASSERT_TRUE(waitFor([this] { return onTop(card()); }));
  settle();
  ASSERT_TRUE(strength().view().selectedVo);
  EXPECT_EQ(strength().view().selectedVo->sId, 41);
  EXPECT_EQ(strength().view().selectedVo, strength().entryItem()) << "the entry item, built from the store";
  // Covered by another page and back: opened again from the load, on the entry card, with no materials.
  pickThrough(card()->box_add, {43});
  controllers().handbookController->showWindow();
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().handbookController->view().page().ui()); }));
  settle();
  EXPECT_FALSE(card()) << "the covered page drops its layout";
  heard.clear();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(card()); }));
  settle();
  EXPECT_EQ(requestsFrom(from).front(), "205");
  EXPECT_TRUE(heardOf("clickSelectButton"));
  EXPECT_EQ(strength().view().selectedVo, strength().entryItem());
  EXPECT_EQ(row(card()->list_added_cards), "");
  EXPECT_EQ(values(), "Lv0> 900> 330> Lv.0 0/100 0");
  // The details from the header show the main card alone.
  ASSERT_TRUE(tapped(card()->item_info->image_check_info));
  ASSERT_TRUE(info.view().window().ui());
  EXPECT_EQ(info.view().getSelectedVo()->sId, 41);
}

TEST_F(Strength, MaterialsPreviewStrengthenAndRefetchInOrder) {
  start();
  openCard(41);
  // Deck cards (42, 44, 46) and the main card are never offered.
  openPicker(card()->box_add);
  EXPECT_EQ(listed(), "48 47 45 43");
  ASSERT_TRUE(tapItem(43));
  ASSERT_TRUE(tapItem(45));
  ASSERT_TRUE(tapped(page()->btn_confirm));
  EXPECT_EQ(row(card()->list_added_cards), "45 43") << "in the order the picker hands over";
  // 43: (0 + 60 + 150) × 0.8 = 168; 45 gives 0; × 1.1505 = 193; level 1 (100) with 93 of 250; price 193 × 2 (three stars).
  EXPECT_EQ(values(), "Lv0>Lv1 900>950 330>360 Lv.1 93/250 386");
  EXPECT_DOUBLE_EQ(card()->progress_up->value(), 0);
  EXPECT_DOUBLE_EQ(card()->progress_back->value(), 93.0 / 250);
  driver.screenshot("strength_card_previewed");

  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*card()->btn_strength));
  EXPECT_TRUE(heardOf("clickStrengthEnd"));
  finish();
  auto sent = requestsFrom(from);
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], R"(204 {"aimId":41,"ids":[45,43]})");
  EXPECT_EQ(sent[1].substr(0, 3), "500");
  EXPECT_EQ(sent.back(), R"(201 {"ids":null})");
  EXPECT_EQ(row(card()->list_added_cards), "");
  EXPECT_EQ(values(), "Lv1> 950> 350> Lv.1 0/250 0");
  EXPECT_TRUE(card()->mouseChildren());
}

TEST_F(Strength, ChoosingRemovingAndStrengthenWithoutMaterialsOrMainCard) {
  start();
  openCard();
  EXPECT_TRUE(card()->item_info->box_choose->visible());
  EXPECT_EQ(values(), "> > >   0");
  driver.screenshot("strength_card_empty");
  // No main card: strengthen sends nothing but reports, the plus box opens nothing.
  size_t from = server.requests().size();
  ASSERT_TRUE(tapped(card()->btn_strength));
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{});
  EXPECT_TRUE(heardOf("clickStrengthEnd"));
  ASSERT_TRUE(tapped(card()->box_add));
  EXPECT_FALSE(page() && page()->parent());
  // 46 stands in a deck: a main card may.
  pickThrough(card()->item_info->btn_choose_card, {46});
  EXPECT_EQ(card()->item_info->label_level->text(), "Lv1");
  EXPECT_TRUE(card()->frame_add->isPlaying());
  heard.clear();
  from = server.requests().size();
  ASSERT_TRUE(tapped(card()->btn_strength));
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{}) << "no materials";
  EXPECT_TRUE(heardOf("clickStrengthEnd"));
  pickThrough(card()->box_add, {43, 41});
  // A pick of a listed material as main card takes it off the row.
  pickThrough(card()->btn_change_card, {41});
  EXPECT_EQ(row(card()->list_added_cards), "43");
  EXPECT_EQ(card()->item_info->label_level->text(), "Lv0");
  // Removing the last material: the values after equal the current ones, at no cost.
  ASSERT_TRUE(driver.tap(*card()->list_added_cards->simulateArray()[0]->item));
  settle();
  EXPECT_EQ(row(card()->list_added_cards), "");
  EXPECT_EQ(values(), "Lv0>Lv0 900>900 330>330 Lv.0 0/100 0");
}

TEST_F(Strength, AStrengthenToTheHighestLevelEndsInAlert800AndAReset) {
  start();
  openCard();
  pickThrough(card()->item_info->btn_choose_card, {46});
  pickThrough(card()->box_add, {45});
  // 46 reaches its highest level (2) in one step of the fixture world: after the refetch, alert 800 and a reset.
  ASSERT_TRUE(tapped(card()->btn_strength));
  finish();
  EXPECT_EQ(alerts().queue().empty() ? "" : alerts().queue().back().text, "卡牌已满级，请换一张卡牌");
  EXPECT_TRUE(card()->item_info->box_choose->visible());
  EXPECT_FALSE(card()->box_properties->visible());
  EXPECT_EQ(card()->label_spend->text(), "0");
  EXPECT_EQ(card()->frame_add->frame(), 15);
}

TEST_F(Strength, FailuresKeepThePageAndAFailedRefetchEmptiesTheSpentRow) {
  start();
  server.fail(205, 1, 1);
  openCard(41);
  EXPECT_EQ(values(), "Lv0> 900> 330> Lv.0 0/100 0") << "the page opens when 205 fails";
  pickThrough(card()->box_add, {43});
  const std::string before = values();
  server.fail(204, 1, 1);
  ASSERT_TRUE(tapped(card()->btn_strength));
  finish();
  EXPECT_EQ(values(), before);
  EXPECT_EQ(row(card()->list_added_cards), "43");
  // 204 succeeds, 201 fails: the server has consumed 43, so the row and values after are emptied.
  server.fail(201, 1, 1);
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(card()->btn_strength));
  finish();
  EXPECT_EQ(requestsFrom(from).front(), R"(204 {"aimId":41,"ids":[43]})");
  EXPECT_EQ(row(card()->list_added_cards), "");
  EXPECT_EQ(card()->label_spend->text(), "0");
  EXPECT_EQ(card()->label_level_next->text(), "");
  EXPECT_TRUE(card()->item_info->box_card->visible()) << "the main card stays";
  const size_t after = server.requests().size();
  ASSERT_TRUE(tapped(card()->btn_strength));
  EXPECT_EQ(server.requests().size(), after) << "no spent id goes out again";
}

TEST_F(Strength, TheRunePageStrengthensThrough302And301) {
  start();
  openRune();
  EXPECT_TRUE(rune()->box_choose->visible());
  EXPECT_FALSE(rune()->box_properties->visible());
  driver.screenshot("strength_rune_empty");
  pickThrough(rune()->btn_choose_rune, {21});
  EXPECT_EQ(rune()->label_item_level->text(), "Lv0");
  EXPECT_EQ(rune()->label_exp->text(), "0/50");
  driver.screenshot("strength_rune_chosen");
  // 21 is in a deck: never offered as material, nor is the main rune.
  openPicker(rune()->btn_add);
  EXPECT_EQ(listed(), "25 24 23 22");
  ASSERT_TRUE(tapItem(22));
  ASSERT_TRUE(tapped(page()->btn_confirm));
  // 22: (110 + 0 + 40 + 100) × 0.7 = 175, no bonus for runes; 175 reaches level 2 (50 + 120) with 5 over: "max".
  EXPECT_EQ(rune()->label_item_level_next->text(), "Lv2");
  EXPECT_EQ(rune()->label_exp->text(), R"(<font color="#FF0000">max</font>)");
  EXPECT_DOUBLE_EQ(rune()->progress_down->value(), 1);
  driver.screenshot("strength_rune_max");
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(rune()->btn_strength));
  finish();
  auto sent = requestsFrom(from);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), R"(302 {"aimId":21,"ids":[22]})");
  EXPECT_EQ(sent.back(), R"(301 {"ids":null})");
  EXPECT_EQ(rune()->label_item_level->text(), "Lv1");
  EXPECT_EQ(rune()->label_spend->text(), "0");
  EXPECT_EQ(row(rune()->list_added_cards), "");
}

}  // namespace
