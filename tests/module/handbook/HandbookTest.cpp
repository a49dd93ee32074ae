// The handbook as a player opens it: its fetch and page, the tabs and the order of the entries, the locks from
// the set of items ever owned, the detail that pages over the unlocked entries only, and the settings hub's
// two entries.
#include <gtest/gtest.h>

#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/cardInfo/RuneInfoUI.h"
#include "layouts/module/handbook/HandBookTitleItemRendererUI.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/handbook/HandbookController.h"
#include "module/main/MainWorld.h"
#include "module/setting/SettingController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"

namespace {

using tarvek::CardItemVo;
using tarvek::module::handbook::HandBookTitleItemRendererUI;
using tarvek::module::publicComponents::HeadItemRendererUI;

// The fixture's cards with three rows more: 20 (country 2, four stars) first in the list, so its entry has the
// id 0; 21 (country 1, four stars) and 22 (country 8, two stars) last. 3 and 6 have evolution rows.
class Handbook : public maintest::MainWorld {
protected:
  // The replies are replaced in the constructor, so they are in place before a test body calls
  // openMain(). The positions of the added card rows matter as well as their values, because the
  // entries' ids are checked against them.
  Handbook() {
    rt::Value config = testsupport::loadJsonFixture("200.json");
    rt::Value rows = rt::Value::array();
    // starBits holds one bit for the star count rather than the count itself: 8 is 1 << 3 for four
    // stars, 2 is 1 << 1 for two.
    auto row = [](int configId, int country, int starBits, const char* name) {
      return rt::Value::object({{"configId", configId}, {"name", name}, {"lang", name}, {"starLevelType", starBits},
                                {"cardType", country}, {"cost", 6}, {"actionPoint", 3}, {"modelId", 101},
                                {"attacks", testsupport::json("[200]")}, {"hps", testsupport::json("[500]")},
                                {"maxExps", testsupport::json("[0]")}});
    };
    rows.push(row(20, 2, 8, "赵云"));
    // The battles' own cards (1001 on) are left out.
    for (size_t i = 0; i < config.length(); ++i)
      if (config[i]["configId"].toInt32() < 1000) rows.push(config[i]);
    rows.push(row(21, 1, 8, "夏侯惇"));
    rows.push(row(22, 8, 2, "张角"));
    server.answer(200, rows);
    // The reply to 230 is the set of cards ever owned and the reply to 310 that of runes. Every
    // listed entry outside its set is expected to be locked.
    server.answer(230, testsupport::json("[20, 1, 5, 6]"));
    server.answer(310, testsupport::json("[1, 3]"));
    rt::Value runes = rt::Value::array(), runeConfig = testsupport::loadJsonFixture("300.json");
    for (size_t i = 0; i < runeConfig.length(); ++i)
      if (runeConfig[i]["configId"].toInt32() < 1000) runes.push(runeConfig[i]);
    server.answer(300, runes);
  }
  tarvek::HandbookController& book() { return *controllers().handbookController; }
  tarvek::module::handbook::HandbookUI* page() { return book().view().page().ui(); }
  // The ASSERT here ends only this helper, not the calling test, so a page that never shows is
  // reported here and the caller still runs on.
  void openPage(bool runes) {
    if (runes) book().showRuneWindow();
    else book().showWindow();
    ASSERT_TRUE(waitFor([this] { return shown(); }));
    settle();
  }
  // The page counts as shown only when it is the very window of the main window's current record
  // and the loader is gone. A page object that exists under another window is not enough.
  bool shown() {
    return page() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == page() &&
           !loader().isShowing();
  }
  // Waits first for the server and the loader. The second run has a condition that never holds, so
  // it lasts its full 30 and lets timers fire; the frames after it let the lists lay out again.
  void settle() {
    loop.runUntil([this] { return server.idle() && !loader().isShowing(); }, 3000);
    loop.runUntil([] { return false; }, 30);
    driver.frame(3);
  }
  /// The entries by configuration id, a locked one with "L".
  std::string entries() {
    // Reads the list's records rather than its drawn items, so entries scrolled out of view are
    // included. For example, "21L 20" means 21 locked, then 20 unlocked.
    std::string out;
    for (const auto& r : page()->list_cards->simulateArray()) {
      auto vo = r->data.as<CardItemVo>();
      out += (out.empty() ? "" : " ") + std::to_string(vo->configId) + (vo->isLocked ? "L" : "");
    }
    return out;
  }
  /// The tabs' frames, a deselected one (dark) in brackets.
  std::string tabs() {
    // The result follows the tabs' places, while the numbers are picture frames: "[0] 2 1 3" means
    // the first tab is off and the second one shows frame 2. Each call also checks that both
    // pictures of a tab share a frame and that the dark one shows exactly when the tab is not
    // selected.
    std::string out;
    for (const auto& r : page()->list_title->items()) {
      auto* tab = dynamic_cast<HandBookTitleItemRendererUI*>(r.get());
      if (!tab || !tab->parent()) continue;
      EXPECT_EQ(tab->clip_back->frame(), tab->clip_dark->frame());
      EXPECT_EQ(tab->selected(), !tab->clip_dark->visible());
      const std::string f = std::to_string(tab->clip_back->frame());
      out += (out.empty() ? "" : " ") + (tab->clip_dark->visible() ? "[" + f + "]" : f);
    }
    return out;
  }
  // Takes the tab's place in the list, not its frame: on the card page tapTab(1) taps the tab
  // showing frame 2.
  bool tapTab(size_t i) {
    const bool reached = driver.tap(*page()->list_title->items()[i]);
    settle();
    return reached;
  }
  // Scrolls the list until the entry is drawn, then returns its item, or null when the entry is
  // not listed, as when its tab is off. The list stays where it was scrolled to, so callers that
  // need the top set page 0 again.
  HeadItemRendererUI* entryOf(int configId) {
    auto* list = page()->list_cards;
    const auto& recs = list->simulateArray();
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i]->data.as<CardItemVo>()->configId != configId) continue;
      // Four records to a step of the page index: in the full card list 22 is at position 6, and 6
      // / 4 gives 1.
      list->setPageIndex(static_cast<int>(i) / 4);
      driver.frame(3);
      return dynamic_cast<HeadItemRendererUI*>(recs[i]->item.get());
    }
    return nullptr;
  }
  // The result tells whether the tap reached the entry, not whether a detail opened; a locked
  // entry returns true as well.
  bool tapEntry(int configId) {
    auto* item = entryOf(configId);
    if (!item) return false;
    const bool reached = driver.tap(*item);
    settle();
    return reached;
  }
};

// The world's own set of cards ever owned: every card the player holds, whatever its country.
class HandbookOfTheWorld : public maintest::MainWorld {};

TEST_F(HandbookOfTheWorld, EveryCardOwnedIsUnlockedInEveryCountry) {
  openMain();
  auto& book = *controllers().handbookController;
  book.showWindow();
  ASSERT_TRUE(waitFor([&] { return book.view().page().ui() && settled(); }));
  // A lock would show as an L, so the expected string without one says that each of the four cards
  // is unlocked.
  std::string locks;
  for (const auto& rec : book.view().page().ui()->list_cards->simulateArray()) {
    auto vo = rec->data.as<CardItemVo>();
    // The player holds cards of configurations 1 to 6 (3 and 6 evolve, so they are not listed).
    if (vo->configId <= 6) locks += std::to_string(vo->configId) + (vo->isLocked ? "L " : " ");
  }
  EXPECT_EQ(locks, "4 2 1 5 ");
}

TEST_F(Handbook, TheCardPageListsEveryCountryByStarsAndIdWithOnlyOwnedCardsUnlocked) {
  openMain();
  // The count taken before opening is the index of the first request the page sends, which has to
  // be the fetch of the owned set.
  const size_t from = server.requests().size();
  openPage(false);
  const auto& r = server.requests();
  ASSERT_GT(r.size(), from);
  EXPECT_EQ(r[from].code, 230);
  EXPECT_EQ(rt::toJson(r[from].args), R"({"ids":null})");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  EXPECT_TRUE(ui().btn_back->visible());
  EXPECT_EQ(tabs(), "0 2 1 3");
  // Owned 6 has an evolution row: never listed.
  EXPECT_EQ(entries(), "21L 4L 2L 20 1 5 22L 8L");
  std::string ids, ranks;
  for (const auto& rec : page()->list_cards->simulateArray()) {
    auto vo = rec->data.as<CardItemVo>();
    ids += std::to_string(vo->sId) + " ";
    ranks += std::to_string(vo->fiveType) + " ";
  }
  // An entry's id is its row's position in the configuration list, negated. Row 20 is at 0; the
  // fixture's eight rows follow, so 21 is at 9 and has the id -9, and 22 has -10.
  EXPECT_EQ(ids, "-9 -4 -2 0 -1 -5 -10 -8 ");
  // The country's rank comes first in the order: country 1 (card 21) has rank 1, country 2 (card
  // 20) rank 2 and country 8 (card 22) rank 4.
  EXPECT_EQ(ranks, "1 1 2 2 2 3 4 4 ");
  auto* owned = entryOf(1);
  ASSERT_NE(owned, nullptr);
  EXPECT_TRUE(owned->list_stars->visible());
  EXPECT_TRUE(owned->image_head->visible());
  EXPECT_FALSE(owned->box_lock->visible());
  EXPECT_FALSE(owned->label_unlock_level->visible());
  auto* locked = entryOf(21);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->box_lock->visible());
  EXPECT_FALSE(locked->list_stars->visible());
  EXPECT_FALSE(locked->label_unlock_level->visible());
  page()->list_cards->setPageIndex(0);
  driver.frame(3);
  driver.screenshot("handbook_cards");
  // A country with a full page: its last row must stay clear of the back button, to be seen and tapped.
  auto* list = page()->list_cards;
  // A full page is repeatY rows with one gap fewer than rows: four rows would take four heights
  // and three gaps. Both sides of the comparison are in stage coordinates.
  const double lastRowBottom = list->localToGlobal({0, 0}).y + list->repeatY() * owned->height() +
                               (list->repeatY() - 1) * list->spaceY();
  EXPECT_LE(lastRowBottom, ui().btn_back->localToGlobal({0, 0}).y);
}

TEST_F(Handbook, ATabTapTogglesItsCountryAndTheListStartsAgainFromTheTop) {
  openMain();
  openPage(false);
  // Scrolled away from the top first; otherwise the later check for page index 0 would hold even
  // if the tap reset nothing.
  page()->list_cards->setPageIndex(1);
  driver.frame(3);
  ASSERT_TRUE(tapTab(0));
  EXPECT_EQ(tabs(), "[0] 2 1 3");
  EXPECT_EQ(entries(), "2L 20 1 5 22L 8L");
  EXPECT_EQ(page()->list_cards->pageIndex(), 0);

  ASSERT_TRUE(tapTab(0));
  EXPECT_EQ(entries(), "21L 4L 2L 20 1 5 22L 8L") << "back at the front";
  // With every tab off the list must be empty rather than fall back to showing everything. Turning
  // on the last tab alone then brings back only the entries of rank 4.
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(tapTab(i));
  EXPECT_EQ(tabs(), "[0] [2] [1] [3]");
  EXPECT_EQ(entries(), "");
  ASSERT_TRUE(tapTab(3));
  EXPECT_EQ(entries(), "22L 8L");
}

TEST_F(Handbook, TheRunePageListsItsTypesInTabOrderWithoutStarRows) {
  openMain();
  const size_t from = server.requests().size();
  openPage(true);
  EXPECT_EQ(server.requests()[from].code, 310);
  EXPECT_EQ(tabs(), "4 6 5 7");
  EXPECT_EQ(entries(), "3 2L 1 4L");
  // Runes 3 and 1 are unlocked, 2 and 4 locked. Since a locked card hides its stars too, the
  // unlocked ones are what show that runes have no star row at all.
  for (int id : {3, 2, 1, 4}) {
    auto* item = entryOf(id);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->list_stars->visible()) << id;
  }
  ASSERT_TRUE(tapTab(2));
  EXPECT_EQ(entries(), "3 2L 4L") << "火, type 1, off";
  page()->list_cards->setPageIndex(0);
  driver.frame(3);
  driver.screenshot("handbook_runes");
}

TEST_F(Handbook, AnUnlockedEntryOpensItsDetailPagingOverTheUnlockedEntriesOnly) {
  openMain();
  openPage(false);
  auto* info = controllers().cardInfoController;
  auto detail = [&] { return info->view().window().ui(); };
  struct Case {
    // Counted among the unlocked entries, not by place in the list: 1 is fifth in the list but
    // second of the unlocked, so its page is 1. Card 20 covers an entry whose id is 0.
    int tapped;
    int page;
  };
  // The unlocked entries in list order: 20 (id 0), 1, 5; the locked ones between them are no pages.
  for (const Case c : {Case{1, 1}, Case{20, 0}, Case{5, 2}}) {
    SCOPED_TRACE(c.tapped);
    ASSERT_TRUE(tapEntry(c.tapped));
    ASSERT_TRUE(waitFor([&] { return detail() != nullptr && !loader().isShowing(); }));
    settle();
    EXPECT_EQ(info->view().state, "NO_BUTTONS");
    auto* pages = detail()->list_page;
    ASSERT_EQ(pages->length(), 3);
    std::string shown;
    for (size_t i = 0; i < 3; ++i) shown += std::to_string(pages->array()[i].as<CardItemVo>()->configId) + " ";
    EXPECT_EQ(shown, "20 1 5 ");
    EXPECT_EQ(pages->pageIndex(), c.page);
    if (c.tapped == 1) driver.screenshot("handbook_card_detail");
    // The detail is cleared and its popup taken down before the next round, so that the next tap
    // lands on the list and detail() is null again for the locked entry below.
    info->view().clearWindow();
    if (info->popHolder()) mainWindow().removePopUp(info->popHolder());
    settle();
  }
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapEntry(4));
  EXPECT_EQ(detail(), nullptr) << "a locked entry opens nothing";
  EXPECT_EQ(server.requests().size(), from);
}

TEST_F(Handbook, EachOpeningFetchesTheSetAgainAndAFailedReplyKeepsTheOldOne) {
  openMain();
  // This failure comes before any set has arrived, so even the owned 20, 1 and 5 are locked. The
  // order is the same as with the set in, so locks play no part in the sorting.
  server.fail(230, 1, 1);
  openPage(false);
  EXPECT_EQ(entries(), "21L 4L 2L 20L 1L 5L 22L 8L") << "before any set, all locked";
  // One tab is turned off so that the full row of tabs after going back shows that the page was
  // opened anew.
  tapTab(1);
  // Another page over it drops it; going back opens it again, all tabs selected.
  controllers().settingController->showWindow();
  ASSERT_TRUE(waitFor([&] { return !book().view().page().isShown() && !loader().isShowing(); }));
  settle();
  // Counted once the settings page has settled, so the next request is the one sent by going back.
  size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([this] { return shown(); }));
  settle();
  EXPECT_EQ(server.requests()[from].code, 230);
  EXPECT_EQ(tabs(), "0 2 1 3");
  EXPECT_EQ(entries(), "21L 4L 2L 20 1 5 22L 8L");
  mainWindow().goBack();
  settle();
  EXPECT_FALSE(book().view().page().isShown()) << "hidden, the page is dropped";
  // The same failure as at the start, but now a set has been received: 20, 1 and 5 must stay
  // unlocked.
  server.fail(230, 1, 1);
  openPage(false);
  EXPECT_EQ(entries(), "21L 4L 2L 20 1 5 22L 8L") << "the set kept";
}

TEST_F(Handbook, TheSettingsHubsFirstTwoButtonsOpenTheCardAndTheRunePages) {
  openMain();
  auto& hub = *controllers().settingController;
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    hub.showWindow();
    ASSERT_TRUE(waitFor([&] { return hub.view().page().ui() && hub.view().page().ui()->parent() && !loader().isShowing(); }));
    driver.frame(3);
    tarvek::module::setting::SettingItemRendererUI* button = nullptr;
    // A button is found by the number it carries as data, not by its place among the items, and
    // items without a parent are passed over because they are not on display.
    for (const auto& r : hub.view().page().ui()->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == index)
        button = dynamic_cast<tarvek::module::setting::SettingItemRendererUI*>(r.get());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver.tap(*button->btn_button));
    ASSERT_TRUE(waitFor([this] { return shown(); }));
    settle();
    EXPECT_EQ(book().kind(), index == 0 ? "CARD" : "RUNE");
    EXPECT_EQ(tabs(), index == 0 ? "0 2 1 3" : "4 6 5 7");
    // Leaves the handbook, so the next round's wait for shown() cannot be met by the page opened
    // in this one.
    mainWindow().goBack();
    settle();
  }
}

}  // namespace
