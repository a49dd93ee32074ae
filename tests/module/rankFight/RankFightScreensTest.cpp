// The arena as a player uses it against the fixture world: the opening chain, the rank rows, merit, chances
// and their prices, the fail cool-down, challenges replayed to their result and the merit exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FightData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/publicComponents/RankNumUI.h"
#include "layouts/module/rankFight/RankFightConstructionUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightReceiveAwardUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/alert/AlertView.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/main/MainWorld.h"
#include "module/rankFight/RankFightController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

namespace {

using tarvek::RankFightAwardItemVo;
using tarvek::RankFightController;
using tarvek::RankFightItemVo;
using tarvek::module::rankFight::RankFightItemRendererUI;
using tarvek::module::rankFight::RankFightReceiveAwardUI;
using tarvek::module::rankFight::RankFightUI;

class ArenaScreens : public maintest::MainWorld {
protected:
  ArenaScreens() { server.answer(3600, testsupport::loadJsonFixture("3600.json")); }

  RankFightController& arena() { return *controllers().rankFightController; }
  RankFightUI* page() { return arena().view().page().ui(); }
  bool arenaShown() { return onTop(page()) && settled(); }
  /// Signs in, then opens the arena through its controller; from is where its requests start.
  void openArena() {
    openMain();
    reopen();
  }
  void reopen() {
    from = server.requests().size();
    arena().showWindow();
    ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
    driver.frame(3);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const rt::Value rows = page()->list_rank->array();
    for (size_t i = 0; i < rows.length(); ++i) {
      auto vo = rows[i].as<RankFightItemVo>();
      out.push_back(vo->isSplitLine ? "--" : vo->isMySelf ? "*" + vo->name : vo->name);
    }
    return out;
  }
  /// The row view showing the row at position i of the list, scrolled into view first.
  RankFightItemRendererUI* row(size_t i) {
    page()->list_rank->setPageIndex(static_cast<int>(i));
    page()->list_rank->update();
    driver.frame(2);
    const rt::Value wanted = page()->list_rank->array()[i];
    for (const auto& r : page()->list_rank->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<RankFightItemRendererUI*>(r.get());
    return nullptr;
  }
  RankFightReceiveAwardUI* award(size_t i) {
    const rt::Value wanted = page()->list_awards->array()[i];
    for (const auto& r : page()->list_awards->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<RankFightReceiveAwardUI*>(r.get());
    return nullptr;
  }
  std::string alertShown() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }
  std::string chargeText() {
    return alerts().view().chargeAlert.showing() ? alerts().view().chargeAlert().label_content->text() : std::string();
  }
  /// Plays the open replay to its result, taps it away and the reward pop-ups after it, until the alert
  /// that ends the chain shows.
  bool replayToNotice() {
    auto& fight = *controllers().fightController;
    if (!waitFor([&] { return fight.battleUI && !loader().isShowing(); })) return false;
    for (int i = 0; i < 400 && !(fight.view().result.ui() && fight.view().result.ui()->stage()); ++i) {
      driver.advance(250);
      driver.frame();
    }
    if (!(fight.view().result.ui() && fight.view().result.ui()->stage())) return false;
    driver.frame(2);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    fight.view().result.ui()->dispatchEvent(click);
    for (int i = 0; i < 60 && alertShown().empty(); ++i) {
      driver.frame(3);
      driver.advance(200);
      if (alertShown().empty()) driver.tapAt(320, 800);
    }
    return !alertShown().empty();
  }

  size_t from = 0;
};

TEST_F(ArenaScreens, OpensThroughTheCurrenciesAndTheFourListsWithTheNamesOfBoth) {
  openArena();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{500, 1805, 1804, 102, 1801}));
  EXPECT_EQ(rt::toJson(server.requestsOf(1804).back().args), R"({"startRank":1,"count":10})");
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args),
            R"({"names":["吕布","关羽","张飞","刘备","曹操","孙权","周瑜","诸葛亮","赵云","司马懿",)"
            R"("赵云","诸葛亮","司马懿","马超","黄忠"]})");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  // 黄忠 has no role row: left out.
  EXPECT_EQ(names(), (std::vector<std::string>{"吕布", "关羽", "张飞", "刘备", "曹操", "孙权", "周瑜", "诸葛亮", "赵云",
                                               "司马懿", "--", "*赵云", "诸葛亮", "司马懿", "马超"}));
  EXPECT_EQ(page()->label_rank->text(), "9");
  EXPECT_EQ(page()->label_accumulate->text(), "40");
  EXPECT_EQ(page()->label_left_times->text(), "9");
  EXPECT_TRUE(page()->btn_1->selected());
  EXPECT_TRUE(page()->list_rank->visible());
  EXPECT_FALSE(page()->list_awards->visible());
  EXPECT_TRUE(page()->box_rank_fight->visible());
  EXPECT_FALSE(page()->btn_cultive->visible());
  // The own row is the 12th of 15: the 11th (the divider) is on top.
  EXPECT_EQ(page()->list_rank->pageIndex(), 10);
  driver.screenshot("arena_rank");
}

TEST_F(ArenaScreens, AFailedCurrencyRefreshEndsTheOpening) {
  openMain();
  server.fail(500, 1);
  from = server.requests().size();
  arena().showWindow();
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  driver.frame(3);
  EXPECT_EQ(codesFrom(from), (std::vector<int>{500}));
  EXPECT_FALSE(onTop(page()));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(ArenaScreens, RowsComeByNameFromTheirOwnListWhenTheRoleReplyFails) {
  openArena();
  // Another role reply comes in, then the arena's own fails: the rows still come from the names asked.
  server.push(104, testsupport::json(R"([{"name": "马超", "level": 8}, {"name": "吕布", "level": 31}])"));
  server.fail(102, 1);
  reopen();
  EXPECT_EQ(names(), (std::vector<std::string>{"吕布", "关羽", "张飞", "刘备", "曹操", "孙权", "周瑜", "诸葛亮", "赵云",
                                               "司马懿", "--", "*赵云", "诸葛亮", "司马懿", "马超"}));
  EXPECT_EQ(row(0)->label_level->text(), "Lv31") << "the later 104 merged into the row";
}

TEST_F(ArenaScreens, RowsDrawTopLineUpsOwnRowStrikeBacksAndUnrankedPlayers) {
  openArena();
  struct Case {
    size_t at;
    const char* what;
    bool lineUp, challenge, strikeBack, self, rankDigits;
    int back;
    const char* rank;
  };
  const Case cases[] = {
      {0, "the first of the top ten", true, false, false, false, true, 1, "1"},
      {8, "the player in the top ten", true, false, false, false, true, 3, "9"},
      {11, "the player's own row in the area", false, false, false, true, false, 2, "9"},
      {12, "a player to challenge", false, true, false, false, false, 3, "8"},
      {14, "a player who beat the player, unranked", false, false, true, false, false, 3, "无"},
  };
  for (const auto& c : cases) {
    RankFightItemRendererUI* r = row(c.at);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->btn_battle_array->visible(), c.lineUp) << c.what;
    EXPECT_EQ(r->btn_challenge->visible(), c.challenge) << c.what;
    EXPECT_EQ(r->btn_strike_back->visible(), c.strikeBack) << c.what;
    EXPECT_EQ(r->image_has_attack_you->visible(), c.strikeBack) << c.what;
    EXPECT_EQ(r->box_self->visible(), c.self) << c.what;
    EXPECT_EQ(r->box_others->visible(), !c.self) << c.what;
    EXPECT_EQ(r->item_rank->visible(), c.rankDigits) << c.what;
    EXPECT_EQ(r->clip_back->frame(), c.back) << c.what;
    EXPECT_EQ(r->label_rank->text(), c.rank) << c.what;
  }
  EXPECT_EQ(row(11)->label_self_level->text(), "Lv3");
  EXPECT_EQ(row(11)->label_integral_per_minute->text(), "30") << "rank 9 earns the entry of rank 3";
  EXPECT_FALSE(row(10)->box_all->visible()) << "the divider";
  EXPECT_EQ(row(10)->clip_back->frame(), 0);
}

}  // namespace
