// The cultivate page as a player uses it against the fixture world: which cards it offers, the potentials
// and the roll, keeping and discarding, the pick that empties it, leaving and coming back, and its errors.
#include <gtest/gtest.h>

#include "module/evolution/EvolutionWorld.h"
#include "module/handbook/HandbookController.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/rankFight/RankFightController.h"

namespace evotest {
namespace {

using tarvek::ModelManager;

// Opens the cultivate page on chosen cards, sets the outcome of the next roll on the fake server,
// taps the page's buttons and compares the labels and the requests. A roll is only a proposal: 240
// fetches it, and the card changes when the player confirms with 241, after which the cards are
// fetched again. Discarding, picking another card or leaving the page drops it. values() and
// buttons() turn the page into short strings, so a test can show the whole state before and after
// a step.
class Cultivate : public EvolutionWorld {
protected:
  /// Current, new and potential values as the page shows them (the roll as plain text).
  std::string values() {
    // Three groups of attack/hp: current, rolled and potential. With a roll it reads "1200/860
    // 1200 + 12/860 - 5 100/40". Without one the middle group is a bare slash, "1200/860 /
    // 100/40", and a page without a card gives "/ / /".
    CultivateUI& u = *cultivate();
    return u.label_attack->text() + "/" + u.label_hp->text() + " " + stripTags(u.label_attack_new->text()) + "/" +
           stripTags(u.label_hp_new->text()) + " " + u.label_attack_potential->text() + "/" + u.label_hp_potential->text();
  }
  static std::string stripTags(const std::string& s) {
    // Copies what lies outside angle brackets. The brackets themselves are dropped too, and text
    // after a bracket that is never closed is lost.
    std::string out;
    bool tag = false;
    for (char c : s) {
      if (c == '<') tag = true;
      else if (c == '>') tag = false;
      else if (!tag) out += c;
    }
    return out;
  }
  /// Which of cultivate, confirm and discard show.
  std::string buttons() {
    CultivateUI& u = *cultivate();
    // The first two names end in a space and the last does not, so the expected strings are
    // "cultivate " with the space and "confirm discard" without one at the end.
    std::string out;
    if (u.btn_cultivate->visible()) out += "cultivate ";
    if (u.btn_confirm->visible()) out += "confirm ";
    if (u.btn_cancel->visible()) out += "discard";
    return out;
  }
  // Sets the changes the server will answer with and then taps, in that order, since the tap sends
  // the request. The numbers are differences from the current values and may be negative or 0.
  void roll(int at, int hp) {
    fake->cultivateRoll() = rt::Value::object({{"atDelta", at}, {"hpDelta", hp}});
    ASSERT_TRUE(tapped(cultivate()->btn_cultivate));
  }
};

TEST_F(Cultivate, OnlyCardsUnderBothCapsAreOffered) {
  start();
  struct Case {
    int id;
    bool offered;
  };
  // Attack at its cap, hp at its cap, both one under, both at the cap, a level beyond the tables.
  const Case cases[] = {{51, false}, {52, false}, {53, true}, {55, true}, {56, false}, {57, false}, {58, true}};
  // One value at its cap is enough to rule a card out: 51 has no attack potential left and 52 no
  // hp potential. 53 has 1 left of each and is still offered.
  for (const Case& c : cases) {
    auto vo = ModelManager::getCardItemVo(c.id);
    EXPECT_EQ(tarvek::EvolutionModel::getIsCardEnableCultivate(vo.get()), c.offered) << c.id;
  }
  EXPECT_FALSE(tarvek::EvolutionModel::getIsCardEnableCultivate(nullptr));
  openCultivate();
  ASSERT_TRUE(tapped(cultivate()->item_info->btn_choose_card));
  ASSERT_TRUE(waitFor([this] { return page() && page()->parent() && !loader().isShowing(); }));
  settle();
  // The list is read with this box off, whatever state the picker opened in. The ids it then
  // offers must be the ones marked true above.
  if (page()->checkbox_show_configed_cards->selected()) {
    ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
  }
  EXPECT_EQ(offered(), "53 55 58") << "deck cards too";
}

TEST_F(Cultivate, OpensAfterTheCurrenciesWithThePillCountAndThePlusAfterIt) {
  start();
  const size_t from = server.requests().size();
  openCultivate();
  auto sent = codesFrom(from);
  ASSERT_FALSE(sent.empty());
  // The currencies are requested first, so the pill count is up to date when the page shows it.
  EXPECT_EQ(sent.front(), 500);
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  CultivateUI& u = *cultivate();
  EXPECT_TRUE(u.item_info->btn_choose_card->visible());
  EXPECT_FALSE(u.box_properties->visible());
  EXPECT_EQ(buttons(), "cultivate ");
  EXPECT_EQ(u.label_spend->text(), "10");
  // The plus button sits 5 pixels after the text and not after the label's box, so it moves when
  // the count changes its width. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(u.btn_add->x(), u.label_spend->x() + u.label_spend->textField().textWidth() + 5, 1);
  driver.screenshot("cultivate_empty");
  // Without a card the cultivate button sends nothing.
  const size_t before = server.requests().size();
  ASSERT_TRUE(tapped(u.btn_cultivate));
  EXPECT_EQ(server.requests().size(), before);
}

TEST_F(Cultivate, TheRollShowsInItsColoursAndDiscardSendsNothing) {
  start();
  openCultivate(55);
  EXPECT_EQ(values(), "1200/860 / 100/40");
  EXPECT_EQ(cultivate()->label_level_progress->text(), "Lv0");
  EXPECT_EQ(cultivate()->item_info->label_level->text(), "Lv0");
  EXPECT_DOUBLE_EQ(cultivate()->progress_level->value(), 20.0 / 80);
  EXPECT_EQ(buttons(), "cultivate ");
  driver.screenshot("cultivate_card");

  const size_t from = server.requests().size();
  // Attack goes up by 12 and hp down by 5. The current values and potentials must not move,
  // because nothing has been kept yet.
  roll(12, -5);
  auto sent = requestsFrom(from);
  // The roll's request is followed by a currency request, which is how the count gets from 10 to
  // 9.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], R"(240 {"id":55})");
  EXPECT_EQ(sent[1], "500") << "the pills counted again";
  EXPECT_EQ(values(), "1200/860 1200 + 12/860 - 5 100/40");
  // The colour is looked up in the raw label text, as values() strips the tags that carry it. A
  // gain, a loss and no change each have their own colour.
  EXPECT_NE(cultivate()->label_attack_new->text().find("#54EAAB"), std::string::npos);
  EXPECT_NE(cultivate()->label_hp_new->text().find("#EA6546"), std::string::npos);
  EXPECT_EQ(buttons(), "confirm discard");
  EXPECT_EQ(cultivate()->label_spend->text(), "9");
  EXPECT_NEAR(cultivate()->btn_add->x(),
                   cultivate()->label_spend->x() + cultivate()->label_spend->textField().textWidth() + 5, 1);
  driver.screenshot("cultivate_roll");

  const size_t before = server.requests().size();
  ASSERT_TRUE(tapped(cultivate()->btn_cancel));
  EXPECT_EQ(server.requests().size(), before) << "discard is local";
  EXPECT_EQ(values(), "1200/860 / 100/40");
  EXPECT_EQ(buttons(), "cultivate ");

  // A change of 0 is written with a plus sign and in the neutral colour. The roll also shows that
  // discarding left the page ready for another one.
  roll(0, 7);
  EXPECT_EQ(values(), "1200/860 1200 + 0/860 + 7 100/40");
  EXPECT_NE(cultivate()->label_attack_new->text().find("#FFFFFF"), std::string::npos);
  EXPECT_NE(cultivate()->label_hp_new->text().find("#54EAAB"), std::string::npos);
}

TEST_F(Cultivate, KeepingSendsTheKeepThenTheCardThenTheWholeTableAndTheNextTapUsesTheNewPotentials) {
  start();
  openCultivate(55);
  // Uses up both potentials exactly: 1200 + 100 gives 1300 and 860 + 40 gives 900, leaving 0/0.
  roll(100, 40);
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(cultivate()->btn_confirm));
  // The order matters: the keep first, then the card alone for its new values, then the whole
  // table, where null stands in place of a list of ids.
  EXPECT_EQ(requestsFrom(from),
            (std::vector<std::string>{R"(241 {"id":55})", R"(201 {"ids":[55]})", R"(201 {"ids":null})"}));
  EXPECT_EQ(values(), "1300/900 / 0/0");
  EXPECT_EQ(buttons(), "cultivate ");
  // The view and the controller must hold the same object. With two copies, the page could show
  // the new potentials while the next tap still checked the old ones.
  EXPECT_EQ(evolution().view().cultivateVo, evolution().cultivateCard()) << "one object";
  EXPECT_EQ(evolution().cultivateCard()->attack, 1300);
  EXPECT_EQ(evolution().cultivateCard()->hpPotential, 0);
  EXPECT_EQ(ModelManager::getAllCards()->size(), 7u) << "the store holds every card again";
  // Both potentials are spent now: the tap alerts and sends nothing.
  const size_t before = server.requests().size();
  // Needs no reopening of the page: the tap must already see the potentials of 0 that the keep
  // brought.
  ASSERT_TRUE(tapped(cultivate()->btn_cultivate));
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_TRUE(alerted("已达当前潜力上限，升级武将可提升潜力空间。"));
}

TEST_F(Cultivate, AKeptCardMissingFromTheReplyKeepsItsValues) {
  start();
  openCultivate(55);
  roll(12, -5);
  // The card's own fetch answers no entry; the whole table comes as usual.
  server.answer(201, testsupport::FakeGameServer::Responder([this](const testsupport::FakeGameServer::Request& req)
                                                                -> std::optional<testsupport::FakeGameServer::Reply> {
    // Tells the two card requests apart by their ids: a list is the fetch of the kept card and
    // gets an empty reply, null is the whole table and gets every owned card.
    return testsupport::replyOf(req.args["ids"].isArray() ? rt::Value::array() : testsupport::copyOf(fake->ownedCards()));
  }));
  // Empties the collected log, so the line found below comes from this confirm.
  lines.clear();
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(cultivate()->btn_confirm));
  // The empty reply does not stop the sequence: the whole table is still requested, and the store
  // ends up with its seven cards.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{241, 201, 201}));
  // The roll is gone and the old values stand, since there was no entry to take new ones from.
  EXPECT_EQ(values(), "1200/860 / 100/40");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "cultivation: the kept card's reply has no entry; values kept"),
            lines.end());
  EXPECT_EQ(ModelManager::getAllCards()->size(), 7u);
}

TEST_F(Cultivate, AnEmptyPickEmptiesThePageAlsoFromARoll) {
  start();
  openCultivate();
  pickThrough(cultivate()->item_info->btn_choose_card, 53);
  EXPECT_EQ(values(), "399/1099 / 1/1");
  EXPECT_TRUE(cultivate()->btn_change_card->visible());
  // Leaves a roll waiting, so that the next pick has something to drop. The roll belongs to card
  // 53 and must not be shown or confirmed on card 55.
  roll(1, 1);
  // Another card drops the roll.
  pickThrough(cultivate()->btn_change_card, 55);
  EXPECT_EQ(values(), "1200/860 / 100/40");
  EXPECT_EQ(buttons(), "cultivate ");
  roll(1, 1);
  // Picking 0 means closing the picker with no card chosen. The page must return to its empty
  // state with the choose button back, even though a roll was waiting.
  pickThrough(cultivate()->btn_change_card, 0);
  EXPECT_EQ(values(), "/ / /");
  EXPECT_TRUE(cultivate()->item_info->btn_choose_card->visible());
  EXPECT_FALSE(cultivate()->box_properties->visible());
  EXPECT_EQ(buttons(), "cultivate ");
  EXPECT_DOUBLE_EQ(cultivate()->progress_level->value(), 0);
  // Two rolls have been made from 10 pills. The count belongs to the player and not to the card,
  // so it stays when the page is emptied.
  EXPECT_EQ(cultivate()->label_spend->text(), "8") << "the stored count";
  EXPECT_EQ(evolution().cultivateCard(), nullptr);
}

TEST_F(Cultivate, LeavingAndComingBackDropsTheRollAndATopLevelCardShowsAFullBar) {
  start();
  openCultivate(58);
  // A card at the top level has no next level to measure against, so the bar is full.
  EXPECT_DOUBLE_EQ(cultivate()->progress_level->value(), 1);
  EXPECT_EQ(values(), "450/1100 / 190/400");
  // Puts a roll on the page that must not be there after leaving and returning.
  roll(5, 5);
  lines.clear();
  ASSERT_TRUE(tapped(cultivate()->btn_add));
  // The plus button opens the arena on its exchange tab; back comes to this page again.
  auto& arena = *controllers().rankFightController;
  ASSERT_TRUE(waitFor([&] { return onTop(arena.view().page().ui()) && settled(); }));
  EXPECT_TRUE(arena.view().page().ui()->list_awards->visible());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([this] { return onTop(cultivate()) && settled(); }));
  // Another page over it drops the window; going back rebuilds it on the kept card, without the roll.
  controllers().handbookController->showWindow();
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().handbookController->view().page().ui()); }));
  settle();
  // The covered window is gone, so going back has to build a new one. The card survives in the
  // controller, but the roll does not.
  EXPECT_EQ(cultivate(), nullptr);
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(cultivate()); }));
  settle();
  EXPECT_EQ(codesFrom(from), std::vector<int>{}) << "no currency refresh on re-show";
  EXPECT_EQ(values(), "450/1100 / 190/400");
  EXPECT_EQ(buttons(), "cultivate ");
  // The details from the header: the card alone.
  ASSERT_TRUE(tapped(cultivate()->item_info->image_check_info));
  ASSERT_TRUE(controllers().cardInfoController->view().window().ui());
  EXPECT_EQ(controllers().cardInfoController->view().getSelectedVo()->sId, 58);
}

TEST_F(Cultivate, ErrorsLeaveThePageAsItWas) {
  start();
  // Attack at its cap: not offered, but opened on it the tap still rolls.
  openCultivate(51);
  const size_t from = server.requests().size();
  // Takes away every pill, so the server refuses the roll. The currencies are requested all the
  // same, which brings the label to 0.
  fake->addCurrency(5, -fake->currency(5));
  ASSERT_TRUE(tapped(cultivate()->btn_cultivate));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{240, 500}));
  EXPECT_TRUE(alerted("培养丹不足"));
  EXPECT_EQ(values(), "400/900 / 0/200");
  EXPECT_EQ(buttons(), "cultivate ");
  EXPECT_EQ(cultivate()->label_spend->text(), "0");
  closeAlerts();

  // Gives back 3 pills, enough for the roll that the refused keep needs. Attack has no potential
  // left on this card, so only hp changes.
  fake->addCurrency(5, 3);
  roll(0, 10);
  server.fail(241, 1);
  const size_t before = server.requests().size();
  ASSERT_TRUE(tapped(cultivate()->btn_confirm));
  EXPECT_EQ(codesFrom(before), std::vector<int>{241}) << "nothing after a refused keep";
  // The roll is still on the page after the refusal, so the player can confirm again or discard
  // it.
  EXPECT_EQ(buttons(), "confirm discard");
  EXPECT_FALSE(loader().isShowing());
  closeAlerts();

  // Both potentials at 0: the alert, no request.
  openCultivate(56);
  const size_t last = server.requests().size();
  ASSERT_TRUE(tapped(cultivate()->btn_cultivate));
  EXPECT_EQ(server.requests().size(), last);
  EXPECT_TRUE(alerted("已达当前潜力上限，升级武将可提升潜力空间。"));
}

TEST_F(Cultivate, AFailedCurrencyRefreshKeepsThePageClosed) {
  start();
  server.fail(500, 1, 1);
  // Opens the page without a card. The currency request comes before the window, so its failure
  // must leave the home page showing and the loading display gone.
  evolution().showCultivateWindow(nullptr);
  settle();
  EXPECT_EQ(cultivate(), nullptr);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(homeShown());
}

}  // namespace
}  // namespace evotest
