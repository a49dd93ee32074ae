// The rank and trophies pages: the top names with their role infos, the player's own row, the list's
// arrows, and the trophy rows of the three sections.
#include <gtest/gtest.h>

#include <algorithm>

#include "extendComponents/URepeatTouchScrollList.h"
#include "runtime/core/Json.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoView.h"
#include "module/devilGod/DevilGodWorld.h"
#include "module/devilGod/DevilWarTrophiesItemVo.h"

namespace {

using namespace devilgodtest;

// Walks from the boss page to the rank page and on to the trophies page by tapping their buttons,
// and compares what the rows display with the replies put on the fake server. Rank rows are
// flattened into one string each, so a whole list can be compared at once, while the trophies are
// checked twice: the full list data first, then the rows on screen. Replies and roles must be set
// before the page that requests them is opened. Opening the rank page sends 2404 for the names and
// then 105 for their role infos.
class RankPages : public DevilGodWorld {
protected:
  // Drops the boss page's own requests before the tap, so a following sent() starts with those of
  // the rank page. The extra frames let the list build its rows. An ASSERT that fails in here ends
  // this helper but not the test that called it.
  void openRank() {
    openBoss();
    sent();
    ASSERT_TRUE(driver.tap(*page()->btn_rank));
    ASSERT_TRUE(waitFor([&] { return onTop(rank()) && settled(); }));
    driver.frame(4);
  }
  template <class Row>
  static std::vector<Row*> rowsOf(ulvar::URepeatTouchScrollList& list) {
    // The list may keep items that are not on display, so a row counts only when it is attached,
    // visible and holds data. Items of another type give null in the cast and are skipped. The
    // pointers belong to the list and are good only as long as it keeps its items.
    std::vector<Row*> out;
    for (auto& item : list.items()) {
      auto* row = dynamic_cast<Row*>(item.get());
      if (row && row->parent() && row->visible() && !row->data.isNullish()) out.push_back(row);
    }
    // The order of the items need not be the order on screen, so the rows are sorted from top to
    // bottom.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return out;
  }
  /// "rank name level exploit back cards" of a rank row.
  static std::string shown(DevilRankItemRendererUI& row) {
    // Each card adds a space and its name, so a row without cards ends with the frame number of
    // its background. "2 赵云 Lv3 1200 1 关羽" is rank 2, level 3, exploit 1200, background frame 1
    // and one card.
    std::string cards;
    for (auto& c : row.list_cards->items())
      if (auto card = c->data.as<tarvek::CardItemVo>(); card && c->parent() && c->visible())
        cards += " " + dynamic_cast<tarvek::module::publicComponents::HeadItemRendererUI&>(*c).label_name->text();
    return row.label_rank->text() + " " + row.label_name->text() + " " + row.label_level->text() + " " +
           row.label_achievement->text() + " " + std::to_string(row.clip_back->frame()) + cards;
  }
  std::vector<std::string> rankRows() {
    std::vector<std::string> out;
    for (auto* r : rowsOf<DevilRankItemRendererUI>(*rank()->list_ranks)) out.push_back(shown(*r));
    return out;
  }
  std::string me() { return fake->roles(kAccount)[0]["name"].toString(); }
};

TEST_F(RankPages, TheTopNamesWithTheirRoleInfosAndTheOwnRow) {
  server.answer(2404, testsupport::json(R"(["吕布", "赵云", "张角", "无名"])"));
  openRank();
  // The boss page's leave request 2410 may come in after the rank page is up, so it is waited for
  // before the codes are compared.
  ASSERT_TRUE(arrived(2410));
  EXPECT_EQ(sent(), (std::vector<int>{2404, 105, 2410}));
  const auto& reqs = server.requestsOf(2404);
  EXPECT_EQ(rt::toJson(reqs.back().args), R"({"startRank":1,"count":10})");
  // The names go into the second request unchanged and in the order of the first reply.
  EXPECT_EQ(rt::toJson(server.requestsOf(105).back().args), R"({"names":["吕布","赵云","张角","无名"]})");
  // A role without a head picture shows no cards; a role the server does not know shows its name alone: no
  // rank, level 0, exploit 0 and no cards.
  const std::vector<std::string> want = {"1 吕布 Lv9 5000 0 刘备 关羽 张飞", "2 赵云 Lv3 1200 1 关羽",
                                         "3 张角 Lv5 800 2", "无 无名 Lv0 0 3"};
  EXPECT_EQ(rankRows(), want);
  // The same role as in the second row, but the player's own row has background frame 4. In the
  // list, ranks 1 to 3 have frames 0 to 2, and frame 3 is for other rows, including those with no
  // rank.
  EXPECT_EQ(shown(*rank()->item_me), "2 赵云 Lv3 1200 4 关羽") << "the player is among the top";
  driver.screenshot("devil_god_rank");
}

TEST_F(RankPages, APlayerOutsideTheTopWithoutRoleInfosHasNoRankAndNoExploit) {
  // Replaces the player before openRank signs in. The new name is not among the ranked ones, so no
  // role info is requested for it.
  fake->setRoles(kAccount, testsupport::json(R"([{"roleId": 1000, "name": "小兵", "sex": 1, "level": 3}])"));
  openRank();
  // The role table knows the player from its own role record (level 3), without an invasion rank.
  EXPECT_EQ(shown(*rank()->item_me), "无 小兵 Lv3 0 4");
  ASSERT_TRUE(driver.tap(*rank()->btn_war_trophies));
  ASSERT_TRUE(waitFor([&] { return onTop(trophies()) && settled(); }));
  // The trophies page reads the exploit from the same place as the own row, so it must show 0 as
  // well.
  EXPECT_EQ(trophies()->label_achievement->text(), "0");
}

TEST_F(RankPages, TheArrowsLightAtBothEndsOfTheList) {
  // Six names make the list longer than its view; a list that fits would have nothing to scroll.
  server.answer(2404, testsupport::json(R"(["吕布", "赵云", "甲", "乙", "丙", "丁"])"));
  openRank();
  auto& list = *rank()->list_ranks;
  driver.drag("list_ranks", 0, -600);
  // Gives the scrolling time to come to rest before the position and the arrows are read.
  driver.advance(1500);
  driver.frame(3);
  EXPECT_EQ(list.pageIndex(), 3);
  // The arrow of the end that was reached is on frame 1 and the other on frame 0. Dragging back to
  // the top swaps them.
  EXPECT_EQ(rank()->clip_down->frame(), 1);
  EXPECT_EQ(rank()->clip_up->frame(), 0);
  driver.drag("list_ranks", 0, 600);
  driver.advance(1500);
  driver.frame(3);
  EXPECT_EQ(list.pageIndex(), 0);
  EXPECT_EQ(rank()->clip_up->frame(), 1);
  EXPECT_EQ(rank()->clip_down->frame(), 0);
}

TEST_F(RankPages, FailedRoleInfosLeaveTheNamesAloneAndAFailedRankOpensNothing) {
  // The first opening leaves both roles in the role table; the rows of a failed reply do not show them.
  openRank();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  driver.frame(3);
  // The names come from 2404 and still arrive, so the page opens. Just the details are missing,
  // and each row falls back to no rank, level 0, exploit 0 and background frame 3.
  server.fail(105, 3, 1);
  ASSERT_TRUE(driver.tap(*page()->btn_rank));
  ASSERT_TRUE(waitFor([&] { return onTop(rank()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(rankRows(), (std::vector<std::string>{"无 吕布 Lv0 0 3", "无 赵云 Lv0 0 3"}));

  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  driver.frame(3);
  server.fail(2404, 3, 1);
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_rank));
  settle();
  // Without the names there is nothing to ask role infos for, so 105 is not sent. The boss page is
  // not left either, so there is no 2410.
  EXPECT_EQ(sent(), std::vector<int>{2404});
  EXPECT_TRUE(onTop(page()));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(RankPages, TheTrophiesInThreeSections) {
  // Each rank tests one choice. Rank 1 has a card and a currency, and the card wins, so the 7
  // coins are not shown. Rank 2 has an empty card list and falls back to its currency. Ranks 5 and
  // 6 have nothing to give and get no row.
  server.answer(2405, testsupport::json(R"([
      {"rank": 1, "rewards": {"card": [{"configId": 1}], "currency": [{"configId": 1, "min": 7}]}},
      {"rank": 2, "rewards": {"card": [], "currency": [{"configId": 1, "min": 50000}]}},
      {"rank": 3, "rewards": {"currency": [{"configId": 2, "min": 500}]}},
      {"rank": 4, "rewards": {"currency": [{"configId": 4, "min": 20}]}},
      {"rank": 5, "rewards": {"card": [], "currency": []}},
      {"rank": 6}])"));
  openRank();
  sent();
  ASSERT_TRUE(driver.tap(*rank()->btn_war_trophies));
  ASSERT_TRUE(waitFor([&] { return onTop(trophies()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(sent(), std::vector<int>{2405});
  struct Row {
    const char* describe;
    const char* reward;
    int back;
    bool card;
  };
  // Four rank rows remain of the six, followed by one for the last hit and two exploit tiers,
  // seven in all. The last tier has no upper bound and so uses the other wording.
  const Row want[] = {
      {"魔神战第1名奖励", "刘备卡牌", 0, true},
      {"魔神战第2名奖励", "金币x50000", 1, false},
      {"魔神战第3名奖励", "", 2, false},  // crystal: no text, its icon
      {"魔神战第4名奖励", "玉符x20", 3, false},
      {"最后一击奖励", "5000金币", 3, false},
      {"魔神战功勋奖励\r100-199", "2000金币", 3, false},
      {"魔神战功勋奖励\r1000及以上", "8000金币", 3, false},
  };
  auto& list = *trophies()->list_tropies;
  // The full data behind the list, including rows scrolled out of view. The size is asserted first
  // because the loop indexes both lists.
  const auto& data = list.simulateArray();
  ASSERT_EQ(data.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    auto vo = data[i]->data.as<tarvek::DevilWarTrophiesItemVo>();
    ASSERT_TRUE(vo);
    EXPECT_EQ(vo->describe, want[i].describe);
    EXPECT_EQ(vo->reward, want[i].reward);
    EXPECT_EQ(vo->cardVo != nullptr, want[i].card);
  }
  // Currency ids of the rows at index 1 to 3, in that order, hence term[i - 1] below. Row 0 shows
  // a card and has no coin icon.
  const int term[] = {1, 2, 4};
  auto rows = rowsOf<DevilWarTrophiesItemRendererUI>(list);
  ASSERT_GE(rows.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->label_describe->text(), want[i].describe);
    EXPECT_EQ(rows[i]->label_reward->text(), want[i].reward);
    EXPECT_EQ(rows[i]->clip_back->frame(), want[i].back);
    // The head picture and the coin icon exclude each other: a row shows the card or the currency.
    EXPECT_EQ(rows[i]->item_head->image_head->visible(), want[i].card);
    EXPECT_EQ(rows[i]->clip_coin->visible(), !want[i].card);
    if (i >= 1 && i <= 3) {
      EXPECT_EQ(rows[i]->clip_coin->frame(), tarvek::ModelManager::getSmallCoinClipIndex(term[i - 1]));
    }
  }
  EXPECT_EQ(trophies()->label_achievement->text(), "1200") << "the player's own exploit from the role infos";
  driver.screenshot("devil_god_trophies");

  // Only the head of a card row opens the card's detail.
  auto& info = *controllers().cardInfoController;
  // The taps that must do nothing come first, since an open detail window would hide a wrong
  // reaction to them.
  ASSERT_TRUE(driver.tap(*rows[0]->label_describe));
  driver.frame(2);
  EXPECT_FALSE(info.view().window().isShown());
  ASSERT_TRUE(driver.tap(*rows[1]->item_head));
  driver.frame(2);
  EXPECT_FALSE(info.view().window().isShown());
  ASSERT_TRUE(driver.tap(*rows[0]->item_head));
  settle();
  EXPECT_TRUE(info.view().window().isShown());
}

TEST_F(RankPages, TheTrophiesShowTheExploitTheBossPageShows) {
  // The record's exploit after a fight: the server's role row of the player carries the same.
  fake->devilState().set("exploit", 1520);
  openRank();
  ASSERT_TRUE(driver.tap(*rank()->btn_war_trophies));
  ASSERT_TRUE(waitFor([&] { return onTop(trophies()) && settled(); }));
  EXPECT_EQ(trophies()->label_achievement->text(), "1520");
}

TEST_F(RankPages, AFailedTrophyListStillOpensThePage) {
  openRank();
  // The page does not depend on this reply: the rows for the last hit and the tiers come from
  // elsewhere, so three of the usual kinds of row are still listed.
  server.fail(2405, 3, 1);
  ASSERT_TRUE(driver.tap(*rank()->btn_war_trophies));
  ASSERT_TRUE(waitFor([&] { return onTop(trophies()) && settled(); }));
  // The fixture's rank row was never stored: the last hit and the two tiers remain.
  EXPECT_EQ(trophies()->list_tropies->simulateArray().size(), 3u);
  // Going back leads to the rank page it was opened from, not straight to the boss page.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(rank()) && settled(); }));
}

}  // namespace
