// The sell page against the fixture world: the price rule, rows filled through the picker and thinned by
// taps, the sale's order of requests, its partial failure and the header's gold after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "layouts/module/sell/SellUI.h"
#include "module/cardChoose/PickerWorld.h"
#include "module/sell/SellController.h"
#include "module/strength/StrengthType.h"
#include "support/FixtureReplies.h"

namespace selltest {
namespace {

using SellUI = tarvek::module::sell::SellUI;
using tarvek::CardItemVo;
using tarvek::SellModel;

// The picker's world; configuration 2 is a four-star card and 3 a three-star one, with requirements that
// leave fractions, and the card ratios stop at three stars.
class Sell : public pickertest::PickerWorld {
protected:
  // The changed tables must be set as answers before openAt(), which brings the world up; changed
  // later they would miss the load.
  void start() {
    rt::Value config = testsupport::loadJsonFixture("200.json");
    testsupport::byConfigId(config, 3).set("maxExps", testsupport::json("[7, 61, 153]"));
    server.answer(200, config);
    rt::Value rules = testsupport::loadJsonFixture("202.json");
    // The list is indexed by stars: three stars take 0.3, while four stars lie past its end and
    // get no ratio.
    rules[0].set("sellingPriceRatioPerStar", testsupport::json("[0, 0.1, 0.2, 0.3]"));
    server.answer(202, rules);
    // The server prices by the same tables.
    fake->cardConfigs() = config;
    // With the same tables on both sides, the gold credited by the fake can be compared with the
    // total the page quoted.
    fake->sellRules() = rules;
    openAt(10);
  }
  tarvek::SellController& sell() { return *controllers().sellController; }
  SellUI* sellPage() { return sell().view().window().ui(); }
  // The null checks come first, as there is no page before the first opening. A page that exists
  // but is covered, or lies under the loading overlay, does not count as shown.
  bool sellShown() {
    return sellPage() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == sellPage() &&
           !loader().isShowing();
  }
  void openSell() {
    sell().showWindow();
    ASSERT_TRUE(waitFor([this] { return sellShown(); }));
    settle();
  }
  /// Opens the picker from the control; with ids, ticks them and confirms.
  void fill(ulvar::Component* from, std::initializer_list<int> ids, bool confirm = true) {
    ASSERT_TRUE(tapped(from));
    ASSERT_TRUE(waitFor([this] { return page() && page()->parent() && !loader().isShowing(); }));
    settle();
    // A ticked filter is switched off first, so the offered items don't depend on how the picker
    // happens to open.
    if (page()->box_show_configed_cards->visible() && page()->checkbox_show_configed_cards->selected()) {
      ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
    }
    // A failed tap ends only fill(), not the test that called it, and leaves the picker
    // unconfirmed.
    for (int id : ids) ASSERT_TRUE(tapItem(id)) << id;
    // Left unconfirmed, the picker stays open for a test to read what it offers. Confirmed with no
    // ids, it hands back an empty choice.
    if (confirm) {
      ASSERT_TRUE(tapped(page()->btn_confirm));
    }
  }
  // Ids in the order of the list, since the order of the cells is part of what the tests check.
  static std::string row(ulvar::URepeatTouchScrollList* list) {
    std::string out;
    for (const auto& r : list->simulateArray())
      out += (out.empty() ? "" : " ") + std::to_string(r->data.as<CardItemVo>()->sId);
    return out;
  }
  std::string offeredIds() {
    std::vector<int> ids;
    for (const auto& r : list()->simulateArray()) ids.push_back(r->data.as<CardItemVo>()->sId);
    // Sorted, because here only the set of offered items matters and not the order the picker
    // shows them in.
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
  }
  std::string gold() { return ui().item_2->label_value->text(); }
  std::string total() { return sellPage()->label_value->text(); }
};

TEST_F(Sell, PricesSumTheLevelsBeforeTheOneRatio) {
  start();
  struct Case {
    const char* name;
    int32_t type, configId, level, experience, stars;
    int64_t price;
  };
  const Case cases[] = {
      // int(7 × 0.3) + 30
      {"level 0 with no experience", tarvek::StrengthType::CARD, 3, 0, 0, 3, 32},
      // (3 + 7 + 61 + 153) × 0.3 = 67.2: one ratio over the sum, not 0 + 2 + 18 + 45 + 0
      {"level 2 sums entries 0 to 2", tarvek::StrengthType::CARD, 3, 2, 3, 3, 97},
      {"a level past the table sums it all", tarvek::StrengthType::CARD, 3, 9, 3, 3, 97},
      {"no ratio for four stars", tarvek::StrengthType::CARD, 2, 1, 30, 4, 40},
      {"no configuration row", tarvek::StrengthType::CARD, 99, 4, 33, 3, 33},
      // (10 + 0 + 50) × 0.4 + 20
      {"a rune by the rune ratios", tarvek::StrengthType::RUNE, 1, 1, 10, 3, 44},
  };
  // Each price is the ratio's whole part plus a fixed amount. At level 2, 224 × 0.3 = 67.2 gives
  // 67 + 30 = 97; rounding each entry by itself would give 95. Four stars have no ratio, so
  // experience adds nothing and the fixed 40 remains. Without a configuration row the price is the
  // bare experience, 33.
  for (const Case& c : cases) {
    CardItemVo vo;
    vo.configId = c.configId;
    vo.level = c.level;
    vo.experience = c.experience;
    vo.stars = c.stars;
    EXPECT_EQ(SellModel::getItemSellAllPrice(&vo, c.type), c.price) << c.name;
  }
  // An empty cell may be priced too and is worth nothing.
  EXPECT_EQ(SellModel::getItemSellAllPrice(nullptr, tarvek::StrengthType::CARD), 0);
  // Totals are summed wide and stop at the 32-bit top.
  auto rich = std::make_shared<CardItemVo>();
  // Having no configuration row, this card is priced at its experience, which makes a large price
  // easy to set.
  rich->configId = 99;
  rich->experience = 2000000000;
  // Three times 2000000000 is 6000000000, cut to the largest signed 32-bit value. The card sum
  // below is not cut: two of them give 4000000000.
  EXPECT_EQ(SellModel::getTotalPrice({rich, rich}, {rich}), 2147483647);
  EXPECT_EQ(SellModel::getCardPrice({rich, rich}), 4000000000);
}

TEST_F(Sell, RowsComeFromThePickerWithoutDeckItemsAndTapsRemoveCells) {
  start();
  const size_t from = server.requests().size();
  openSell();
  EXPECT_EQ(codesFrom(from).back(), 500) << "the header values refreshed";
  EXPECT_EQ(total(), "0");
  driver.screenshot("sell_empty");

  fill(sellPage()->btn_card_choose, {}, false);
  EXPECT_EQ(offeredIds(), "41 43 45 47 48") << "no card of a deck";
  // Ticked in another order than the row shows, so the row proves the picker's order and not that
  // of the taps.
  for (int id : {48, 41, 43, 45, 47}) ASSERT_TRUE(tapItem(id)) << id;
  ASSERT_TRUE(tapped(page()->btn_confirm));
  EXPECT_EQ(row(sellPage()->list_cards), "48 47 45 43 41") << "in the order the picker hands over";
  fill(sellPage()->btn_rune_choose, {}, false);
  EXPECT_EQ(offeredIds(), "22 23 24 25") << "no rune of a deck";
  for (int id : {22, 23}) ASSERT_TRUE(tapItem(id)) << id;
  ASSERT_TRUE(tapped(page()->btn_confirm));
  EXPECT_EQ(row(sellPage()->list_runes), "23 22");
  // Works the sum out again from the view's present rows at each call, so it stays right after
  // cells come and go.
  auto price = [this] {
    return std::to_string(SellModel::getTotalPrice(sell().view().cards, sell().view().runes));
  };
  EXPECT_EQ(total(), price());
  // Without this the comparison above would also pass if label and sum were both stuck at zero.
  EXPECT_NE(total(), "0");
  driver.screenshot("sell_rows");

  // A tap removes its cell: that row back on its first page, the other row as it was.
  sellPage()->list_cards->setPageIndex(1);
  sellPage()->list_runes->setPageIndex(0);
  settle();
  const std::string before = total();
  // The rune row reads "23 22", so index 1 is the cell of rune 22.
  auto* cell = dynamic_cast<tarvek::module::publicComponents::HeadItemRendererUI*>(
      sellPage()->list_runes->simulateArray()[1]->item.get());
  ASSERT_TRUE(cell);
  ASSERT_TRUE(tapped(cell));
  EXPECT_EQ(row(sellPage()->list_runes), "23");
  EXPECT_EQ(sellPage()->list_runes->pageIndex(), 0);
  EXPECT_EQ(sellPage()->list_cards->pageIndex(), 1);
  EXPECT_EQ(total(), price());
  EXPECT_NE(total(), before);

  // The picker starts with nothing ticked and its result replaces the row; nothing ticked empties it.
  fill(sellPage()->btn_card_choose, {}, false);
  EXPECT_EQ(count().find("1"), std::string::npos) << count();
  // One card ticked out of the five that were in the row: the other four must go, not stay beside
  // it.
  ASSERT_TRUE(tapItem(43));
  ASSERT_TRUE(tapped(page()->btn_confirm));
  EXPECT_EQ(row(sellPage()->list_cards), "43");
  fill(sellPage()->btn_card_choose, {});
  EXPECT_EQ(row(sellPage()->list_cards), "");
  EXPECT_EQ(total(), price());
}

TEST_F(Sell, CardsGoBeforeRunesAndAFullSaleEmptiesThePageWithTheNewGold) {
  start();
  openSell();
  // Gold and quoted total are both read before the sale, which sets the total to "0" and changes
  // the header.
  const std::string was = gold();
  fill(sellPage()->btn_card_choose, {41, 43});
  fill(sellPage()->btn_rune_choose, {22});
  const std::string quoted = total();
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  auto sent = requestsFrom(from);
  // Stops the test before the indexing below could run past the end of a short list.
  ASSERT_GE(sent.size(), 3u);
  // The ids go out in the order of the row, 43 before 41, although they were ticked the other way
  // round.
  EXPECT_EQ(sent[0], R"(203 {"ids":[43,41]})");
  EXPECT_EQ(sent[1], R"(303 {"ids":[22]})");
  // The header values are asked for after both sales; asked for earlier they would lack the runes'
  // gold.
  EXPECT_EQ(sent[2], "500");
  EXPECT_EQ(row(sellPage()->list_cards), "");
  EXPECT_EQ(row(sellPage()->list_runes), "");
  EXPECT_EQ(total(), "0");
  EXPECT_EQ(gold(), std::to_string(std::stoi(was) + std::stoi(quoted))) << "the gold the total promised";
  driver.screenshot("sell_sold");

  // Runes alone: 303 alone. Both rows empty: nothing.
  fill(sellPage()->btn_rune_choose, {23});
  const size_t runes = server.requests().size();
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  // No 203 with an empty id list may go ahead of it.
  EXPECT_EQ(requestsFrom(runes).front(), R"(303 {"ids":[23]})");
  const size_t none = server.requests().size();
  // The sale before has emptied the rune row, so both rows are empty and the button must stay
  // without effect.
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  EXPECT_EQ(server.requests().size(), none);
}

TEST_F(Sell, AFailedRuneSaleAfterTheCardsKeepsOnlyTheRunesAndNeverSendsSoldIds) {
  start();
  openSell();
  const std::string was = gold();
  fill(sellPage()->btn_card_choose, {41});
  // Read while the card is the only item, so this total is the card's price alone.
  const std::string cardPrice = total();
  fill(sellPage()->btn_rune_choose, {22, 23});
  // Only the next 303 fails, so the second try further down goes through.
  server.fail(303, 1, 1);
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  // The 500 follows even though the runes failed, because the card is sold by then and the header
  // must show its gold.
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(203 {"ids":[41]})", R"(303 {"ids":[23,22]})", "500"}));
  EXPECT_EQ(row(sellPage()->list_cards), "") << "the sold card goes at once";
  EXPECT_EQ(row(sellPage()->list_runes), "23 22");
  EXPECT_EQ(total(), std::to_string(SellModel::getRunePrice(sell().view().runes)));
  EXPECT_EQ(gold(), std::to_string(std::stoi(was) + std::stoi(cardPrice))) << "the card's gold shows";
  EXPECT_FALSE(loader().isShowing());
  // The failure's alert would catch the next tap on the sell button, so it is closed first, in at
  // most five tries.
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
    alerts().tap();
    driver.frame(2);
  }
  const size_t again = server.requests().size();
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  // The first request is a 303: sending 203 again would offer card 41, which is already sold.
  EXPECT_EQ(requestsFrom(again).front(), R"(303 {"ids":[23,22]})") << "only the runes, tried again";
  EXPECT_EQ(row(sellPage()->list_runes), "");
}

TEST_F(Sell, AFailedCardSaleLeavesBothRows) {
  start();
  openSell();
  fill(sellPage()->btn_card_choose, {41});
  fill(sellPage()->btn_rune_choose, {22});
  const std::string before = total();
  server.fail(203, 1, 1);
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(sellPage()->btn_sell));
  // The whole list is compared: after a failed card sale neither the runes' 303 nor the 500 may
  // follow.
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{R"(203 {"ids":[41]})"});
  EXPECT_EQ(row(sellPage()->list_cards), "41");
  EXPECT_EQ(row(sellPage()->list_runes), "22");
  // Nothing was sold, so the quoted total has to stand as it was.
  EXPECT_EQ(total(), before);
  EXPECT_FALSE(loader().isShowing());
}

}  // namespace
}  // namespace selltest
