// The detail window's states and their buttons over cards and runes, the deck editor's per-page buttons and
// the one-by-one list, as a player taps them.
#include <gtest/gtest.h>

#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/evolution/EvolutionUI.h"
#include "module/cardInfo/CardInfoWorld.h"
#include "module/evolution/EvolutionController.h"

namespace cardinfotest {
namespace {

using tarvek::CardInfoState::CONFIG_DOWN;
using tarvek::CardInfoState::CONFIG_UP_DOWN;
using tarvek::CardInfoState::GET_REWARD;
using tarvek::CardInfoState::LEARN_FIGHT_EXCHANGE;
using tarvek::CardInfoState::NO_BUTTONS;
using tarvek::CardInfoState::NO_DISBOARD_BUTTON;

// Opens the card and rune detail window over the main window, taps its buttons, and checks the
// callbacks, tutorial events and pages that follow. A test opens an item through info(), calls
// settle() so the page list can draw, and compares cardButtons() or runeButtons() with a short
// string. card() and rune() return null while no such window is up, so they double as the check
// that it closed. The inherited vector heard keeps growing through a test, so a check on exact
// event order has to clear it first.
class CardInfoStates : public CardInfoWorld {};

// Each row opens one item in one state and closes it again, so the next row starts from the home
// page.
TEST_F(CardInfoStates, EachStateShowsItsButtonsOnCardsAndRunes) {
  // Owned: card 7 below its top level and refreshable; 15 at its top, evolvable and refreshable; 18 at its
  // top and evolvable only. Rune 21 below its top level, 23 at it.
  struct Case {
    const char* state;
    int id;
    bool isCard, selected;
    // The whole string is compared, so a button that is not named must be hidden. "strength-" is
    // visible but disabled, "" is a window without buttons, and "no window" means nothing opened.
    const char* shows;
  };
  // Under CONFIG_UP_DOWN the selected flag picks the button: card 7 shows "go_into" when
  // unselected and "disboard" when selected. CONFIG_DOWN has only the second half of that, so an
  // unselected card opens a window with no button.
  const Case cases[] = {
      {NO_DISBOARD_BUTTON, 7, true, false, "strength cultivate refresh"},
      {NO_DISBOARD_BUTTON, 15, true, false, "strength- cultivate evolution refresh"},
      {NO_DISBOARD_BUTTON, 18, true, false, "strength- cultivate evolution"},
      {NO_DISBOARD_BUTTON, 21, false, false, "strength"},
      {NO_DISBOARD_BUTTON, 23, false, false, "strength-"},
      {NO_BUTTONS, 7, true, false, ""},
      {NO_BUTTONS, 21, false, false, ""},
      {CONFIG_DOWN, 7, true, true, "disboard"},
      {CONFIG_DOWN, 7, true, false, ""},
      {CONFIG_DOWN, 21, false, true, "disboard"},
      {CONFIG_UP_DOWN, 7, true, false, "go_into"},
      {CONFIG_UP_DOWN, 7, true, true, "disboard"},
      {CONFIG_UP_DOWN, 21, false, false, "go_into"},
      {LEARN_FIGHT_EXCHANGE, 7, true, false, "exchange"},
      {LEARN_FIGHT_EXCHANGE, 21, false, false, "no window"},
      {GET_REWARD, 21, false, false, "no window"},
      {"SOME_OTHER_STATE", 7, true, false, "no window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.id));
    CardItemVoPtr vo = c.isCard ? ModelManager::getCardItemVo(c.id) : ModelManager::getRuneItemVo(c.id);
    // Written for every row, false included, so that no row depends on what an earlier one left in
    // the item.
    vo->selected = c.selected;
    info().showWindow(vo, false, c.state);
    settle();
    EXPECT_FALSE(loader().isShowing());
    EXPECT_EQ(c.isCard ? cardButtons() : runeButtons(), c.shows);
    // The picture's name holds the kind, the state and the selection but not the id. Cards 15 and
    // 18 would overwrite the picture of card 7 in the same state.
    if (c.id == 7 || c.id == 21)
      screens::save(*stage, std::string("card_info_") + (c.isCard ? "card_" : "rune_") + c.state +
                                (c.selected ? "_selected" : ""));
    // NO_DISBOARD_BUTTON is shown as a page of the main window; the other states that open do so
    // as a popup with a holder.
    const bool page = std::string(c.state) == NO_DISBOARD_BUTTON;
    if (std::string(c.shows) != "no window") {
      EXPECT_EQ(info().isPop(), !page);
      EXPECT_EQ(info().popHolder() != nullptr, !page);
      if (page) {
        EXPECT_FALSE(ui().btn_back->visible()) << "the page has no back button";
      }
      // A window left open would spoil the following rows, so a failed close ends the test here.
      ASSERT_TRUE(tapLowerBox());
    }
    // Also runs for the "no window" rows, where it proves that the refused state left the home
    // page showing.
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(rune(), nullptr);
    EXPECT_TRUE(homeShown());
  }
}

TEST_F(CardInfoStates, AReward) {
  struct Case {
    bool ableGet, hasGet;
    const char* shows;
  };
  for (const Case& c : {Case{true, false, "get"}, Case{false, false, "get-"}, Case{true, true, "has_get"}}) {
    // Fresh for each row, so the counts below belong to one window only.
    int gets = 0;
    info().showGetReward(ModelManager::getCardModel(1), c.ableGet, c.hasGet, rt::Handler([&gets] { ++gets; }));
    settle();
    EXPECT_EQ(cardButtons(), c.shows);
    screens::save(*stage, std::string("card_info_reward_") + c.shows);
    // Only a reward that can be got and has not been got closes through its button, and it runs
    // the handler once. The other two windows need the lower box, which must leave the handler
    // unused.
    if (c.ableGet && !c.hasGet) {
      ASSERT_TRUE(tapped(card()->btn_get));
      EXPECT_EQ(gets, 1);
      EXPECT_EQ(card(), nullptr) << "closed right after";
    } else {
      if (c.hasGet) {
        // Asks whether a tap would arrive at the mark, without closing the window.
        EXPECT_FALSE(driver.reaches(*card()->btn_has_get)) << "the got mark takes no taps";
      }
      ASSERT_TRUE(tapLowerBox());
      EXPECT_EQ(gets, 0);
    }
  }
}

TEST_F(CardInfoStates, PutInAndRemoveFollowThePageAndActOnIt) {
  // Only the middle card, 12, is selected, so paging through the list has to change the button
  // twice.
  CardItemVoList list = cards({7, 12, 16});
  (*list)[1]->selected = true;
  std::vector<int> putIn, removed;
  info().setGoIntoHandler(rt::Handler([&putIn](int id) { putIn.push_back(id); }));
  info().setDisboardHandler(rt::Handler([&removed](int id) { removed.push_back(id); }));
  info().showWindow((*list)[0], true, CONFIG_UP_DOWN);
  settle();
  // Opening on a list sends both events, in this order.
  EXPECT_EQ(heard, (std::vector<std::string>{"clickHeroLook", "clickLookHeroData"}));
  std::vector<std::string> seen{cardButtons()};
  for (int page : {1, 2}) {
    ASSERT_TRUE(tapped(card()->clip_right));
    // Gives the page move time to finish before the index is read.
    driver.advance(300);
    ASSERT_EQ(card()->list_page->pageIndex(), page);
    seen.push_back(cardButtons());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"go_into", "disboard", "go_into"}));
  // The arrows show the end of the list by their frame: at index 2 of three pages the right one is
  // on frame 1 and the left one on frame 0.
  EXPECT_EQ(card()->clip_right->frame(), 1) << "at the last page";
  EXPECT_EQ(card()->clip_left->frame(), 0);
  ASSERT_TRUE(tapped(card()->btn_go_into));
  // The handler gets the id of the page on show, 16, and not that of card 7, on which the window
  // was opened.
  EXPECT_EQ(putIn, std::vector<int>{16});
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(heard.back(), "backFromHeroLook");
  // Only the presence of this event is checked; its place among the others is left open.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "clickHeroUp"), heard.end());

  // The put-in callback went with its use; the remove callback is still set.
  info().showWindow((*list)[0], true, CONFIG_UP_DOWN);
  settle();
  ASSERT_TRUE(tapped(card()->btn_go_into));
  // Still the single entry from the first use: putting in card 7 this time adds nothing.
  EXPECT_EQ(putIn, std::vector<int>{16});
  info().showWindow((*list)[1], true, CONFIG_UP_DOWN);
  settle();
  ASSERT_TRUE(tapped(card()->btn_disboard));
  // This handler was set before the first window and has outlived two windows that never used it.
  EXPECT_EQ(removed, std::vector<int>{12});
}

TEST_F(CardInfoStates, ASwipeSwitchesTheButtonAtTheIndexChangeAndTheBoxWhenItRests) {
  // Card 12 is selected and at Lv0, card 7 is unselected and at Lv1, so the button and the level
  // box each tell which card they follow.
  CardItemVoList list = cards({12, 7});
  (*list)[0]->selected = true;
  info().showWindow((*list)[0], true, CONFIG_UP_DOWN);
  settle();
  EXPECT_EQ(cardButtons(), "disboard");
  EXPECT_EQ(card()->label_level->text(), "Lv0");
  const rt::Point c = driver.centreOf(*card()->list_page);
  driver.press(c.x, c.y);
  // Ten steps of 32 drag the list 320 to the left, with a frame after each so that it follows the
  // finger. The release below is at the same point, c.x - 320, and adds no further movement.
  for (int i = 1; i <= 10; ++i) {
    driver.moveTo(c.x - 32 * i, c.y);
    driver.frame();
  }
  EXPECT_EQ(cardButtons(), "go_into") << "switched while the finger is down";
  EXPECT_EQ(card()->label_level->text(), "Lv0") << "the box waits for the rest";
  driver.release(c.x - 320, c.y);
  // Lets the list come to rest, which is what brings the level box to the new card.
  driver.advance(1000);
  settle();
  EXPECT_EQ(card()->list_page->pageIndex(), 1);
  EXPECT_EQ(card()->label_level->text(), "Lv1");
  ASSERT_TRUE(tapLowerBox());
}

TEST_F(CardInfoStates, OneByOneListEndsOnceAfterTheLast) {
  struct Case {
    std::vector<int> configIds;  // 0: a missing entry
    int shown;
  };
  // A missing entry is skipped without a window, so {1, 0, 4} shows two cards. An empty list shows
  // none and still reports its end once.
  for (const Case& c : {Case{{1, 2, 4}, 3}, Case{{}, 0}, Case{{1, 0, 4}, 2}}) {
    auto list = std::make_shared<tarvek::CardItemVoArray>();
    for (int id : c.configIds) list->push_back(id ? ModelManager::getCardModel(id) : nullptr);
    int done = 0;
    std::vector<int> shown;
    info().showList(list, rt::Handler([&done] { ++done; }));
    settle();
    // The longest list has three entries, so five rounds are enough, and the limit keeps a window
    // that went on reopening from hanging the test.
    for (int i = 0; i < 5 && card(); ++i) {
      settle();
      shown.push_back(info().view().getSelectedVo()->configId);
      // The end must not be reported while a card is still on show, the last one included.
      EXPECT_EQ(done, 0);
      ASSERT_TRUE(tapLowerBox());
    }
    EXPECT_EQ(static_cast<int>(shown.size()), c.shown);
    EXPECT_EQ(done, 1);
    // The list is shared with the controller and not copied, so a caller gets its own list back
    // empty.
    EXPECT_TRUE(list->empty()) << "consumed from its front";
  }
  info().showList(nullptr, rt::Handler([] { FAIL() << "a null list does nothing"; }));
  EXPECT_EQ(card(), nullptr);
}

TEST_F(CardInfoStates, TheCloseRoutineRunsInOrderAndTheNextDisplayIsCompleteInsideIt) {
  std::vector<std::string> order;
  bool droppedBefore = false, pageForgotten = false, openedInside = false;
  // The callback captures the test's locals by reference and does not run until the window is
  // closed below.
  info().showWindow(ModelManager::getCardModel(1), false, NO_BUTTONS, rt::Handler([&] {
    // Both states are read before the next window is opened, because opening it sets the window
    // and the popup holder again.
    droppedBefore = card() == nullptr && info().popHolder() == nullptr;
    pageForgotten = !info().isPop() && info().showVo() == nullptr;
    // Goes into the same log as the tutorial events, so that their order can be compared in one
    // list.
    heard.push_back("close callback");
    info().showWindow(ModelManager::getCardModel(2), false);
    openedInside = card() != nullptr && info().popHolder() != nullptr;
  }));
  settle();
  // Drops the events of the first opening; only those of the close are compared.
  heard.clear();
  ASSERT_TRUE(tapLowerBox());
  EXPECT_TRUE(droppedBefore);
  EXPECT_TRUE(pageForgotten);
  EXPECT_TRUE(openedInside);
  // The close event of the first window comes last, after the callback and after the window opened
  // inside it.
  EXPECT_EQ(heard, (std::vector<std::string>{"close callback", "clickHeroLook", "backFromHeroLook"}));
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(info().view().getSelectedVo()->configId, 2);
  heard.clear();
  ASSERT_TRUE(tapLowerBox());
  EXPECT_EQ(heard, (std::vector<std::string>{"backFromHeroLook"})) << "the first callback ran once";
}

}  // namespace
}  // namespace cardinfotest

namespace cardinfotest {
namespace {

TEST_F(CardInfoStates, TheUpgradeAndExchangeButtonsReachTheirScreens) {
  struct Case {
    int id;
    const char* state;
    // Looks the button up in the window open at the time, since each row opens its own.
    ulvar::Component* (*button)(CardUI&);
    const char* reached;  // a page's name, or the line a stub logs
  };
  const Case cases[] = {
      {7, NO_DISBOARD_BUTTON, [](CardUI& ui) -> ulvar::Component* { return ui.btn_cultivate; }, "cultivate"},
      {15, NO_DISBOARD_BUTTON, [](CardUI& ui) -> ulvar::Component* { return ui.btn_refresh; }, "refresh"},
      {18, NO_DISBOARD_BUTTON, [](CardUI& ui) -> ulvar::Component* { return ui.btn_evolution; }, "evolve"},
      {7, LEARN_FIGHT_EXCHANGE, [](CardUI& ui) -> ulvar::Component* { return ui.btn_exchange; }, "learn fight: no exchange card was tapped; nothing is exchanged"},
  };
  auto& evolution = *controllers().evolutionController;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reached);
    info().showWindow(ModelManager::getCardItemVo(c.id), false, c.state);
    settle();
    // Leaves only what this row's tap logs, so an older line cannot satisfy the search below.
    lines.clear();
    ASSERT_TRUE(tapped(c.button(*card())));
    const bool page = std::string(c.state) == NO_DISBOARD_BUTTON;
    // The upgrade buttons leave the window's data saved while their page is open; the exchange
    // button does not.
    EXPECT_EQ(info().isSaveData(), page);
    if (!page) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.reached), lines.end());
      // Nothing covers the page while its neighbour is not built: the lower box leaves it.
      if (card()) {
        ASSERT_TRUE(tapLowerBox());
      }
      EXPECT_TRUE(homeShown());
      continue;
    }
    // The upgrade page opens on the card shown, built afresh from the store.
    const std::string which = c.reached;
    // Cultivate has a page of its own, while refresh and evolve share one window and differ only
    // in its mode, which is checked further down.
    auto opened = [&]() -> ulvar::Component* {
      if (which == "cultivate") return evolution.view().cultivatePage().ui();
      return evolution.view().window().ui();
    };
    // The component may not exist at first, so the wait needs it to exist and to be the one the
    // main window is showing.
    ASSERT_TRUE(waitFor([&] {
      return mainWindow().shownRecord() && opened() && mainWindow().shownRecord()->window.get() == opened();
    }));
    const tarvek::CardItemVoPtr& kept = which == "cultivate" ? evolution.cultivateCard() : evolution.evolutionCard();
    ASSERT_TRUE(kept);
    // Compared by id, as the page holds an item built anew and not the object passed to
    // showWindow.
    EXPECT_EQ(kept->sId, c.id);
    if (which != "cultivate") {
      EXPECT_EQ(evolution.isRefreshMode(), which == "refresh");
    }
    ASSERT_TRUE(driver.tap(*ui().btn_back));
    settle();
    // Going back may bring the card window up again; it is closed so that the next row opens on
    // the home page.
    if (card()) {
      ASSERT_TRUE(tapLowerBox());
    }
  }
}

}  // namespace
}  // namespace cardinfotest
