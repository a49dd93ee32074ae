// The detail page's way to an upgrade screen and back, the information box, the start page, and a page left
// with nothing to show.
#include <gtest/gtest.h>

#include "layouts/module/publicComponents/NameIconItemRendererUI.h"
#include "layouts/module/publicComponents/TitleDescribeItemRendererUI.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/cardInfo/CardInfoWorld.h"
#include "module/publicComponents/TitleDescribeItemRendererVo.h"
#include "support/TestSupport.h"

namespace cardinfotest {
namespace {

using tarvek::CardInfoState::NO_BUTTONS;
using tarvek::CardInfoState::NO_DISBOARD_BUTTON;

class CardInfoPages : public CardInfoWorld {
protected:
  /// The titles of the description rows the box was given.
  std::vector<std::string> describeTitles(ulvar::URepeatTouchScrollList* list) {
    // Reads the data given to the list and not its renderers, so rows scrolled out of view count
    // too.
    std::vector<std::string> out;
    for (size_t i = 0; i < list->array().length(); ++i)
      out.push_back(list->array()[i].as<tarvek::TitleDescribeItemRendererVo>()->title);
    return out;
  }
  /// The names of the skill rows a card page shows.
  std::vector<std::string> pageSkills() {
    std::vector<std::string> out;
    auto* page = cardPage();
    // Gives a readable mismatch in the caller's comparison instead of a null access.
    if (!page) return {"no page"};
    for (const auto& r : page->list_skills->items()) {
      auto* row = dynamic_cast<tarvek::module::publicComponents::NameIconItemRendererUI*>(r.get());
      // The list keeps renderers for rows it does not fill; a row counts only when it is visible
      // and attached.
      if (row && row->visible() && r->parent()) out.push_back(row->label_name->text());
    }
    return out;
  }
};

TEST_F(CardInfoPages, StrengthenOnTheCardPagedToAndBackWithItsNewValues) {
  StandInStrength& strength = standIn();
  CardItemVoList list = cards({7, 15});
  info().showWindow((*list)[0], true, NO_DISBOARD_BUTTON);
  settle();
  EXPECT_EQ(cardButtons(), "strength cultivate refresh");
  ASSERT_TRUE(tapped(card()->clip_right));
  // Gives the page turn time to finish; the selected item is read only after that.
  driver.advance(300);
  settle();
  ASSERT_EQ(info().view().getSelectedVo()->sId, 15);
  EXPECT_EQ(card()->label_experience->text(), "max");
  EXPECT_EQ(cardButtons(), "strength cultivate refresh") << "set from the card displayed with";
  heard.clear();
  ASSERT_TRUE(tapped(card()->btn_strength));
  ASSERT_EQ(strength.opened.size(), 1u);
  EXPECT_EQ(strength.opened[0]->sId, 15);
  EXPECT_EQ(card(), nullptr) << "covered, the page closed";
  EXPECT_EQ(heard, std::vector<std::string>{"backFromHeroLook"});
  // The flag marks that the page left through its own button, and the item paged to, 15, is kept
  // for the way back rather than 7, which the window was opened with.
  EXPECT_TRUE(info().isSaveData());
  ASSERT_NE(info().showVo(), nullptr);
  EXPECT_EQ(info().showVo()->sId, 15);

  // A check-info pop-up over the strengthen page leaves it as it was.
  info().showWindow(ModelManager::getCardItemVo(15), false);
  settle();
  ASSERT_NE(info().popHolder(), nullptr);
  screens::save(*stage, "card_info_pop_up_over_the_upgrade_page");
  ASSERT_TRUE(tapLowerBox());
  EXPECT_EQ(info().popHolder(), nullptr);
  EXPECT_EQ(mainWindow().shownRecord()->window, strength.page);
  EXPECT_NE(strength.page->parent(), nullptr);

  // The strengthening raised the card's values; back on the page they show.
  rt::Value owned = testsupport::loadJsonFixture("201.json");
  owned[2].set("fightForce", testsupport::json(R"({"at": 345, "hp": 875})"));
  // Put in place before goBack, because the returning page fetches at once and would otherwise
  // show the old values.
  server.answer(201, owned);
  const size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return card() != nullptr && !loader().isShowing(); }));
  settle();
  // A card page fetches the cards alone, once, and with null ids instead of the one card's id.
  EXPECT_EQ(codesFrom(from), std::vector<int>{201});
  EXPECT_TRUE(server.requests().back().args["ids"].isNull());
  // The flag is spent by the return, so a later cover by another page starts afresh.
  EXPECT_FALSE(info().isSaveData());
  EXPECT_EQ(info().view().getSelectedVo()->sId, 15);
  EXPECT_EQ(card()->list_page->length(), 2) << "its list again";
  ASSERT_NE(cardPage(), nullptr);
  EXPECT_EQ(cardPage()->label_attack->text(), "345");
  EXPECT_EQ(cardPage()->label_hp->text(), "875");
  EXPECT_EQ(card()->label_level->text(), "Lv2");
  EXPECT_EQ(cardButtons(), "strength- cultivate evolution refresh") << "computed for the card shown now";
  screens::save(*stage, "card_info_page_back_from_strengthen");

  // The refresh button lies over the evolution button and takes the tap.
  EXPECT_FALSE(driver.reaches(*card()->btn_evolution));
  EXPECT_TRUE(driver.reaches(*card()->btn_refresh));
  ASSERT_TRUE(tapLowerBox());
  EXPECT_TRUE(homeShown());
  EXPECT_EQ(info().showVo(), nullptr);
}

TEST_F(CardInfoPages, ARuneBackFromStrengthenIsFetchedAgainAndShowsItsNewLevel) {
  standIn();
  info().showWindow(runes({21, 22})->at(0), true, NO_DISBOARD_BUTTON);
  settle();
  ASSERT_NE(rune(), nullptr);
  EXPECT_EQ(rune()->label_level->text(), "Lv.0");
  EXPECT_EQ(rune()->label_property->text(), "火");
  screens::save(*stage, "card_info_rune_page");
  ASSERT_TRUE(tapped(rune()->btn_strength));
  rt::Value owned = testsupport::loadJsonFixture("301.json");
  owned[0].set("level", 1);
  owned[0].set("experience", 10);
  server.answer(301, owned);
  const size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return rune() != nullptr && !loader().isShowing(); }));
  settle();
  // A rune page asks for the runes with 301, where a card page asks for 201.
  EXPECT_EQ(codesFrom(from), std::vector<int>{301});
  EXPECT_EQ(rune()->label_level->text(), "Lv.1");
  EXPECT_EQ(rune()->label_experience->text(), "10/120");
}

TEST_F(CardInfoPages, AFailedFetchOnTheWayBackStillShowsThePage) {
  standIn();
  info().showWindow(ModelManager::getCardItemVo(7), false, NO_DISBOARD_BUTTON);
  settle();
  ASSERT_TRUE(tapped(card()->btn_strength));
  // The fetch made on the way back fails. The page must still come up, with the card it already
  // had, and the loader must go.
  server.fail(201, 3, 1);
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return card() != nullptr && !loader().isShowing(); }));
  EXPECT_EQ(info().view().getSelectedVo()->sId, 7);
  while (alerts().alertShowing()) alerts().tap();
}

TEST_F(CardInfoPages, ACardUsedUpMeanwhileComesBackFromItsConfigurationAlone) {
  standIn();
  CardItemVoList list = cards({7, 16});
  // Opened on the second entry, so the card that disappears lies before the one shown and a
  // shortened list would shift the page index.
  info().showWindow((*list)[1], true, NO_DISBOARD_BUTTON);
  settle();
  ASSERT_TRUE(tapped(card()->btn_strength));
  // Card 7 went as material.
  rt::Value owned = testsupport::loadJsonFixture("201.json");
  rt::Value left = rt::Value::array();
  for (size_t i = 0; i < owned.length(); ++i)
    if (owned[i]["id"].toInt32() != 7) left.push(owned[i]);
  server.answer(201, left);
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return card() != nullptr && !loader().isShowing(); }));
  settle();
  // The list keeps its length: the missing card's entry is filled from configuration 1 with id 0
  // and level 0, and card 16 stays at index 1.
  ASSERT_EQ(card()->list_page->length(), 2);
  auto gone = card()->list_page->array()[0].as<tarvek::CardItemVo>();
  EXPECT_EQ(gone->sId, 0);
  EXPECT_EQ(gone->level, 0);
  EXPECT_EQ(gone->configId, 1);
  EXPECT_EQ(card()->list_page->pageIndex(), 1) << "still on the card strengthened";
}

TEST_F(CardInfoPages, APageLeftWithoutItsItemGivesWayToThePageBelow) {
  info().showWindow(ModelManager::getCardItemVo(7), false, NO_DISBOARD_BUTTON);
  settle();
  // Covered by a page not opened from its buttons: the page forgets its card.
  auto other = ulvar::make<ulvar::Box>();
  int otherShown = 0;
  // Added straight to the main window, not through a button of the page, so nothing is kept for a
  // return. The handler counts how often this page is brought back, which must stay at 0.
  mainWindow().addPageWindow(other, "PANEL", rt::Handler([&] { ++otherShown; }));
  EXPECT_EQ(info().showVo(), nullptr);
  const size_t from = server.requests().size();
  mainWindow().goBack();
  settle();
  // Other pages may fetch on the way, so the loop rules out just the two codes for cards and
  // runes.
  for (int code : codesFrom(from)) EXPECT_TRUE(code != 201 && code != 301) << "nothing of its own to fetch";
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(homeShown()) << "not an empty page behind blocked input";
  // Long enough for a stuck request to raise its network alert, if the emptied page had started
  // one.
  driver.advance(8000);
  EXPECT_FALSE(alerts().alertShowing()) << "no network alert";
  EXPECT_EQ(otherShown, 0);
}

TEST_F(CardInfoPages, TheInformationBoxFollowsTheItem) {
  struct Case {
    int id;
    const char* level;
    const char* experience;
    double bar;
    const char* country;
  };
  // The bar is experience divided by the need: 120 of 300 gives 0.4, 30 of 250 gives 0.12 and 40
  // of 200 gives 0.2. A card with no further level shows "max" and a full bar.
  for (const Case& c : {Case{15, "Lv2", "max", 1, "蜀国"}, Case{16, "Lv0", "120/300", 0.4, "魏国"},
                        Case{7, "Lv1", "30/250", 0.12, "蜀国"}, Case{17, "Lv0", "40/200", 0.2, "吴国"},
                        Case{18, "Lv1", "max", 1, "群雄"}}) {
    SCOPED_TRACE(c.id);
    info().showWindow(ModelManager::getCardItemVo(c.id), false);
    settle();
    EXPECT_EQ(card()->label_level->text(), c.level);
    EXPECT_EQ(card()->label_experience->text(), c.experience);
    EXPECT_DOUBLE_EQ(card()->progress_experience->value(), c.bar);
    EXPECT_EQ(card()->label_country->text(), c.country);
    // With a single item there is nothing to page to on either side, so both arrows rest on frame
    // 1.
    EXPECT_EQ(card()->clip_left->frame(), 1);
    EXPECT_EQ(card()->clip_right->frame(), 1);
    if (c.id == 16) screens::save(*stage, "card_info_card_120_of_300");
    ASSERT_TRUE(tapLowerBox());
  }
}

TEST_F(CardInfoPages, ALockedSkillIsInTheBoxWithItsLevelButNotAmongThePageRows) {
  info().showWindow(ModelManager::getCardItemVo(7), false);
  settle();
  // Card 7 is at level 1, so the skills that open at levels 2 and 5 carry that level in their
  // titles.
  EXPECT_EQ(describeTitles(card()->list_skill_describe),
            (std::vector<std::string>{"突袭", "治疗", "坚守（强化到2级时解锁）", "仁德（强化到5级时解锁）"}));
  EXPECT_EQ(pageSkills(), (std::vector<std::string>{"突袭", "治疗"})) << "open skills fill the last rows";
  ASSERT_TRUE(tapLowerBox());

  // A rune whose level opens none of its skills: an empty box and an empty skill label.
  auto rune2 = ModelManager::getRuneModel(2);
  info().showWindow(rune2, false);
  settle();
  EXPECT_TRUE(describeTitles(rune()->list_skill_describes).empty());
  auto* page = dynamic_cast<tarvek::module::cardInfo::RuneInfoItemRendererUI*>(rune()->list_page->items()[0].get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->label_skill->text(), "");
  ASSERT_TRUE(tapLowerBox());
}

TEST_F(CardInfoPages, TheStartPageIsTheEntryWithTheItemsIdOrTheFirst) {
  // Handbook entries carry 0 and negative ids; a missing entry has no page.
  auto list = std::make_shared<tarvek::CardItemVoArray>();
  for (int i = 0; i < 4; ++i) {
    auto vo = ModelManager::getCardModel(i + 1);
    // The ids become 0, -1, -2 and -3 for configurations 1 to 4.
    vo->sId = -i;
    list->push_back(vo);
  }
  // The array is now 0, null, -1, -2, -3. The null gets no page, so id -2 sits at array index 3
  // but on page 2.
  list->insert(list->begin() + 1, nullptr);
  for (auto& vo : *list)
    if (vo) vo->setParentArray(list);
  struct Case {
    int sId;
    int page;
  };
  for (const Case& c : {Case{0, 0}, Case{-2, 2}, Case{-3, 3}, Case{-9, 0}}) {
    SCOPED_TRACE(c.sId);
    // A separate object with another configuration, absent from the list itself: the start page
    // has to be found by id, not by pointer. Id -9 matches nothing and falls back to page 0, whose
    // entry has id 0.
    auto vo = ModelManager::getCardModel(9);
    vo->sId = c.sId;
    vo->setParentArray(list);
    info().showWindow(vo);
    settle();
    EXPECT_EQ(card()->list_page->length(), 4);
    EXPECT_EQ(card()->list_page->pageIndex(), c.page);
    EXPECT_EQ(info().view().getSelectedVo()->sId, c.sId == -9 ? 0 : c.sId);
    ASSERT_TRUE(tapLowerBox());
  }
  // Alone, the arrows stay at their end frames and taps on them do nothing.
  info().showWindow((*list)[2], false);
  settle();
  ASSERT_TRUE(tapped(card()->clip_right));
  driver.advance(300);
  EXPECT_EQ(card()->list_page->pageIndex(), 0);
  EXPECT_EQ(card()->clip_right->frame(), 1);
  ASSERT_TRUE(tapLowerBox());
}

TEST_F(CardInfoPages, ACountryOutsideTheTablesShowsNoNameAndTheFirstFrame) {
  // A battle-only unit of country 16.
  info().showWindow(ModelManager::getCardModel(7), false);
  settle();
  EXPECT_EQ(card()->label_country->text(), "");
  ASSERT_NE(cardPage(), nullptr);
  EXPECT_EQ(cardPage()->clip_countryname->frame(), 0);
  EXPECT_EQ(cardPage()->clip_country_back->frame(), 0);
  ASSERT_TRUE(tapLowerBox());
  auto rune = ModelManager::getRuneModel(1);
  // For a rune the card type selects the property's name, so a value outside the table is set by
  // hand.
  rune->cardType = 16;
  info().showWindow(rune, false);
  settle();
  // The local variable hides the helper of the same name, hence the explicit this.
  EXPECT_EQ(this->rune()->label_property->text(), "");
}

}  // namespace
}  // namespace cardinfotest
