// The temple as a player uses it: the muse items and held runes, musing and picking up with its result
// text, the chip counts, the chip exchange and the chip shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/rewards/RewardsCoinExpUI.h"
#include "layouts/module/rewards/RewardsGetItemUI.h"
#include "layouts/module/temple/ChipBuyUI.h"
#include "layouts/module/temple/ChipLockUI.h"
#include "layouts/module/temple/ChipShopUI.h"
#include "layouts/module/temple/TempleChangeChipsItemRendererUI.h"
#include "layouts/module/temple/TempleChangeChipsUI.h"
#include "layouts/module/temple/TempleItemRendererUI.h"
#include "layouts/module/temple/TempleOneButtonUI.h"
#include "layouts/module/temple/TempleUI.h"
#include "data/TempleData.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoView.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/temple/TempleController.h"
#include "module/temple/TempleItemVo.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "util/ModelManager.h"

namespace {

using tarvek::module::publicComponents::HeadItemRendererUI;
using tarvek::module::temple::TempleChangeChipsItemRendererUI;
using tarvek::module::temple::TempleItemRendererUI;

// The tests set the fake server's temple state, open the page, tap, and compare the texts shown
// and the requests sent. The index from links open() and sent(): each moves it forward, so a check
// sees only the requests made since the previous one.
class TemplePages : public maintest::MainWorld {
protected:
  TemplePages() {
    // A rune whose name holds markup, to be shown as it stands.
    rt::Value runes = testsupport::loadJsonFixture("300.json");
    runes.push(testsupport::json(R"({"configId": 7, "name": "<b>毒</b>符", "lang": "<b>毒</b>符",
                                     "starLevelType": 2, "runeType": 8, "maxExps": [0]})"));
    // The extended rune table is registered in the constructor, before a test body can call
    // openMain().
    server.answer(300, runes);
  }
  tarvek::TempleController& temple() { return *controllers().templeController; }
  tarvek::module::temple::TempleUI* page() { return temple().view().window().ui(); }
  tarvek::module::temple::TempleChangeChipsUI* exchange() { return temple().view().changeChipsWindow().ui(); }
  tarvek::module::temple::ChipShopUI* shop() { return temple().view().chipShop().ui(); }
  // Like shop(), this gives null once its window is closed, and the tests use that null as the
  // sign of closing.
  tarvek::module::temple::TempleOneButtonUI* result() { return temple().view().oneButtonWindow().ui(); }
  bool onPopLayer(const rt::DisplayObject* w) {
    // Only a direct child of the pop container counts; a null window gives false, so this can be
    // polled.
    return w && w->parent() == windows().getPopWindowContainer().get();
  }
  void open() {
    // The main window is opened once per test. Later calls only show the temple again, which is
    // how a test makes the page read state it has just changed.
    if (!mainWindow().hasInit()) openMain();
    // Set after openMain() and before showWindow(), so the first sent() returns the opening's own
    // 601 and 611 without the start-up requests.
    from = server.requests().size();
    temple().showWindow();
    ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
    driver.frame(3);
  }
  /// "code args" of the requests since the last call, the temple's alone.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = from; i < all.size(); ++i) {
      const int c = all[i].code;
      // Requests outside 600 to 612 and 3501 are dropped, so traffic from the rest of the game
      // does not disturb the exact comparisons. A request without arguments reads "601 null".
      if ((c >= 600 && c <= 612) || c == 3501) out.push_back(std::to_string(c) + " " + rt::toJson(all[i].args));
    }
    // The index passes the unrelated requests too. A bare sent() whose result is ignored therefore
    // serves to discard what came before the step under test.
    from = all.size();
    return out;
  }
  template <class Row>
  static std::vector<Row*> rowsOf(ulvar::UList& list) {
    std::vector<Row*> out;
    for (auto& item : list.items()) {
      auto* row = dynamic_cast<Row*>(item.get());
      // Detached, hidden or dataless renderers are skipped. Empty rune slots still pass, as they
      // carry data and only their name is "".
      if (row && row->parent() && row->visible() && !row->data.isNullish()) out.push_back(row);
    }
    // The order of items() is not relied on: rows are sorted top to bottom, then left to right, so
    // an index in a test means a place on the screen.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return out;
  }
  /// "price clip selected disabled" of each muse item, left to right.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    // The clip frame depends on place and state: the first item shows 0 when off and 1 when
    // enabled, the second 2 and 3, the third 4 and 5, the fourth 6 and 7. So "5000 3 selected" is
    // the second item, enabled and chosen.
    for (auto* it : rowsOf<TempleItemRendererUI>(*page()->list_items))
      out.push_back(it->label_value->text() + " " + std::to_string(it->clip_back->frame()) +
                    (it->image_selected->visible() ? " selected" : "") + (it->disabled() ? " off" : ""));
    return out;
  }
  /// The names the ten slots show.
  std::vector<std::string> slots() {
    std::vector<std::string> out;
    for (auto* s : rowsOf<HeadItemRendererUI>(*page()->list_chip)) out.push_back(s->label_name->text());
    return out;
  }
  std::vector<std::string> resultLines() {
    std::vector<std::string> out;
    for (const auto& e : result()->label_content->entries()) out.push_back(e->text());
    return out;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    // Texts keep the queue's order, so back() is the newest alert. back() on an empty vector is
    // undefined, hence the ASSERT on emptiness before it is used.
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  // The counts are blue, purple, then yellow, which the tests also call orange.
  std::string counts(bool onExchange) {
    if (onExchange)
      return exchange()->label_blue->text() + " " + exchange()->label_purple->text() + " " + exchange()->label_yellow->text();
    return page()->label_blue->text() + " " + page()->label_purple->text() + " " + page()->label_yellow->text();
  }
  /// Taps the queued alerts away.
  void dismissAlerts() {
    // The bound keeps a stuck alert from hanging the test.
    for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {
      alerts().tap();
      driver.frame(3);
    }
  }
  // ids is the text of a JSON array, not a single id: held("[1, 2]") stores one record whose
  // runeConfigId is [1, 2]. It changes only the server's state, so open() must follow for the page
  // to show it.
  void held(const char* ids) {
    fake->templeState().set("rewardsList", testsupport::json(std::string(R"([{"runeConfigId": )") + ids + "}]"));
  }
  // Index into server.requests() of the first request that sent() has not yet looked at.
  size_t from = 0;
};

TEST_F(TemplePages, ThePageShowsTheItemsTheHeldRunesAndTheChipCounts) {
  open();
  EXPECT_EQ(sent(), (std::vector<std::string>{"601 null", "611 null"}));
  // Items 1 and 2 enabled: the higher is the one to muse with.
  EXPECT_EQ(items(), (std::vector<std::string>{"1000 1", "5000 3 selected", "20000 4 off", "50000 6 off"}));
  const std::vector<std::string> names = {"火符", "冰符", "蓝色碎片", "", "", "", "", "", "", ""};
  EXPECT_EQ(slots(), names);
  EXPECT_EQ(counts(false), "x12 x3 x0") << "no orange chips: x0";
  driver.screenshot("temple_page");

  // Only a rune of the four kinds opens its detail; a chip and an empty slot do nothing.
  auto& info = *controllers().cardInfoController;
  auto cells = rowsOf<HeadItemRendererUI>(*page()->list_chip);
  // Cell 2 holds the blue chip and cell 5 is the first group's empty slot, matching the names
  // checked above.
  for (size_t i : {2u, 5u}) {
    ASSERT_TRUE(driver.tap(*cells[i]));
    driver.frame(2);
    EXPECT_FALSE(info.view().runeWindow().isShown()) << i;
  }
  ASSERT_TRUE(driver.tap(*cells[0]));
  settle();
  EXPECT_TRUE(info.view().runeWindow().isShown());
}

TEST_F(TemplePages, TheMuseItemSelectedIsTheOneSent) {
  // The main window is opened before the loop so that the start-up data is already in; the
  // configuration written for each case then stays in force.
  openMain();
  struct Case {
    const char* name;
    const char* prices;  // the muse entries' prices; null for an entry without one
    const char* states;
    std::vector<std::string> items;
    // Zero-based, as the request carries it: item 3 is sent as index 2.
    int sentIndex;
  };
  // The highest enabled item is selected, and with none enabled the first is, which is still sent
  // although it is shown off. An entry without a price is dropped and later ones move up: [1000,
  // null, 5000] shows 1000 and 5000, then two rows of price 0. Entries past the fourth give no
  // row.
  const Case cases[] = {
      {"none enabled: item 1", "[1000, 5000, 20000, 50000]", "[false, false, false, false]",
       {"1000 0 selected off", "5000 2 off", "20000 4 off", "50000 6 off"}, 0},
      {"items 1 to 3 enabled: item 3", "[1000, 5000, 20000, 50000]", "[true, true, true, false]",
       {"1000 1", "5000 3", "20000 5 selected", "50000 6 off"}, 2},
      {"two priced of three, two states", "[1000, null, 5000]", "[true, false]",
       {"1000 1 selected", "5000 2 off", "0 0 off", "0 0 off"}, 0},
      {"a fifth entry does not count", "[1, 2, 3, 4, 5]", "[false, false, false, true]",
       {"1 0 off", "2 2 off", "3 4 off", "4 7 selected"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Value config = rt::Value::array();
    rt::Value prices = testsupport::json(c.prices);
    for (size_t i = 0; i < prices.length(); ++i) {
      rt::Value consumes = rt::Value::array();
      // A null price leaves consumes empty, which is what makes the entry unpriced.
      if (!prices.at(i).isNull()) consumes.push(rt::Value::object({{"term", 1}, {"amount", prices.at(i)}}));
      config.push(rt::Value::object({{"consumes", consumes}}));
    }
    // As the start-up batch would have given it.
    world->data()->getSubData<tarvek::TempleData>()->configData = rt::Value::object({{"museItemslist", config}});
    fake->templeState().set("museItems", testsupport::json(c.states));
    open();
    EXPECT_EQ(items(), c.items);
    // Discards the opening's 601 and 611, so that only the muse and its refreshes are compared.
    sent();
    ASSERT_TRUE(driver.tap(*page()->btn_think));
    settle();
    // A muse is followed by the same two reads as an opening, in this order.
    const std::vector<std::string> want = {"602 {\"index\":" + std::to_string(c.sentIndex) + "}", "601 null",
                                           "611 null"};
    EXPECT_EQ(sent(), want);
  }
}

TEST_F(TemplePages, TenHeldRunesRefuseTheMuseAndElevenShowTen) {
  // Ten ids fill the ten slots exactly, the smallest number at which the muse is refused.
  held("[1, 2, 3, 1, 2, 3, 1, 2, 3, 1]");
  open();
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_think));
  settle();
  // The refusal is made on the client: no 602 leaves, only the alert appears.
  EXPECT_TRUE(sent().empty());
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), "没有多余的空间了，请先处理一下吧！");
  dismissAlerts();

  // Eleven: ten slots, and the muse still refused.
  held("[1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2]");
  open();
  EXPECT_EQ(slots().size(), 10u);
  // The model keeps the full number held, while the page stops at ten slots.
  EXPECT_EQ(temple().model().getMaxRewards(), 11);
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_think));
  settle();
  EXPECT_TRUE(sent().empty());
  dismissAlerts();

  // Nothing held: the pick-up does nothing.
  held("[]");
  open();
  // With nothing held the list still has ten slots, each with an empty name.
  EXPECT_EQ(slots(), std::vector<std::string>(10, ""));
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_one_button));
  settle();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(result(), nullptr);
}

TEST_F(TemplePages, ThePickUpResultGroupsRunesThreeToALine) {
  // Builds one group as the result text prints it, with two spaces after the count: group("火符", 2)
  // is "火符*2  ".
  auto group = [](const std::string& name, int n) { return name + "*" + std::to_string(n) + "  "; };
  openMain();
  struct Case {
    const char* name;
    const char* reply;
    std::vector<std::string> lines;
  };
  // Equal ids are merged into one count, kept and sold separately, and three kinds go on a line:
  // seven kinds give lines of 3, 3 and 1. The headings and the coin total appear even when both
  // lists are empty.
  const Case cases[] = {
      {"seven kept kinds: lines of three, three and one",
       R"({"achievedRuneList": [1, 2, 3, 16001, 16002, 16003, 7], "soldRuneList": [], "goldAmount": 0})",
       {"恭喜你,获得:", group("火符", 1) + group("冰符", 1) + group("风符", 1),
        group("蓝色碎片", 1) + group("紫色碎片", 1) + group("橙色碎片", 1), group("<b>毒</b>符", 1),
        "你出售了以下物品:", "共获得金币:0"}},
      {"both lists empty", R"({"achievedRuneList": [], "soldRuneList": [], "goldAmount": 0})",
       {"恭喜你,获得:", "你出售了以下物品:", "共获得金币:0"}},
      {"one rune kept twice and sold once", R"({"achievedRuneList": [1, 1], "soldRuneList": [1], "goldAmount": 80})",
       {"恭喜你,获得:", group("火符", 2), "你出售了以下物品:", group("火符", 1), "共获得金币:80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pick-up does nothing with no rune held, so one is put back for each case. The result
    // text comes from the canned 603 reply, not from this rune.
    held("[1]");
    open();
    server.answer(603, testsupport::json(c.reply));
    sent();
    ASSERT_TRUE(driver.tap(*page()->btn_one_button));
    ASSERT_TRUE(waitFor([&] { return result() && onPopLayer(result()) && settled(); }));
    driver.frame(3);
    EXPECT_EQ(sent(), (std::vector<std::string>{"603 null", "601 null", "611 null"}));
    EXPECT_EQ(resultLines(), c.lines);
    // Only the first case has six lines; the others have three and five. That guarantees the
    // entries indexed below exist.
    if (c.lines.size() > 5) {
      // Names in their colours, counts in the count colour; the name's markup shown as it stands.
      char colour[8];
      // Six hexadecimal digits and the terminator fit the eight bytes.
      std::snprintf(colour, sizeof colour, "%06x", tarvek::ModelManager::getRuneNameColor(3));
      const std::string html = result()->label_content->entries()[1]->htmlText();
      EXPECT_NE(html.find(colour), std::string::npos) << html;
      EXPECT_NE(html.find("#c7a985"), std::string::npos) << html;
      // Entry 3 is the third group line, holding only the rune with markup in its name. The
      // brackets must arrive escaped, or they would be read as tags.
      EXPECT_NE(result()->label_content->entries()[3]->htmlText().find("&lt;b&gt;"), std::string::npos);
      driver.screenshot("temple_pick_up_result");
    }
    driver.tapAt(320, 100);
    driver.frame(2);
    EXPECT_EQ(result(), nullptr) << "a tap anywhere closes it";
  }
}

TEST_F(TemplePages, DraggingTheResultTextScrollsWithoutClosing) {
  held("[1]");
  open();
  rt::Value kept = rt::Value::array();
  // The comma joins both pushes into the loop's single statement, so each round adds a rune id
  // from 1 to 3 and a chip id from 16001 to 16003, 80 ids in all.
  for (int i = 0; i < 40; ++i) kept.push(i % 3 + 1), kept.push(16001 + i % 3);
  server.answer(603, rt::Value::object({{"achievedRuneList", kept}, {"soldRuneList", rt::Value::array({1, 2, 3})},
                                        {"goldAmount", 300}}));
  ASSERT_TRUE(driver.tap(*page()->btn_one_button));
  ASSERT_TRUE(waitFor([&] { return result() && settled(); }));
  driver.frame(3);
  // The drag begins on the text and its release must not be taken for a tap; the plain tap further
  // down then does close the window.
  driver.drag("label_content", 0, -120);
  driver.frame(3);
  EXPECT_NE(result(), nullptr) << "the drag only scrolled";
  driver.tapAt(320, 480);
  driver.frame(2);
  EXPECT_EQ(result(), nullptr);
}

TEST_F(TemplePages, TheExchangeSpendsChipsAndKeepsTheSelection) {
  open();
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_exchange));
  ASSERT_TRUE(waitFor([&] { return onTop(exchange()) && settled(); }));
  driver.frame(4);
  // Opening the exchange asks only for the chip counts; the temple's 601 is not repeated.
  EXPECT_EQ(sent(), std::vector<std::string>{"611 null"});
  EXPECT_EQ(counts(true), "x12 x3 x0");
  // These row pointers are used until the end of the test, across the refresh after the exchange,
  // so the list must keep the same renderers for the same entries.
  auto rows = rowsOf<TempleChangeChipsItemRendererUI>(*exchange()->list_changes);
  ASSERT_EQ(rows.size(), 3u) << "the entry without chips gives no row";
  struct Row {
    const char* name;
    const char* num;
    bool blue, purple, orange;
  };
  // The expected price of each row and the one chip picture that may be visible for it.
  const Row want[] = {{"火符", "x10", true, false, false}, {"冰符", "x10", false, true, false}, {"风符", "x5", false, false, true}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->label_name->text(), want[i].name);
    EXPECT_EQ(rows[i]->label_num->text(), want[i].num);
    EXPECT_EQ(rows[i]->image_blue->visible(), want[i].blue);
    EXPECT_EQ(rows[i]->image_purple->visible(), want[i].purple);
    EXPECT_EQ(rows[i]->image_yellow->visible(), want[i].orange);
    EXPECT_TRUE(rows[i]->image_unselected->visible());
  }

  // Nothing selected: nothing sent.
  ASSERT_TRUE(driver.tap(*exchange()->btn_exchange));
  settle();
  EXPECT_TRUE(sent().empty());

  // A tap off the head selects the row only.
  auto& info = *controllers().cardInfoController;
  // The name is tapped because the head has a second effect, checked at the end of this test.
  ASSERT_TRUE(driver.tap(*rows[0]->label_name));
  driver.frame(3);
  EXPECT_TRUE(rows[0]->image_selected->visible());
  EXPECT_FALSE(rows[1]->image_selected->visible());
  EXPECT_FALSE(info.view().runeWindow().isShown());
  driver.screenshot("temple_exchange");
  ASSERT_TRUE(driver.tap(*exchange()->btn_exchange));
  settle();
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(612 {"ids":[1]})", "611 null"}));
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), "锦囊兑换成功");
  dismissAlerts();
  // The first row costs ten blue chips: 12 - 10 leaves 2, and the other two counts stay.
  EXPECT_EQ(counts(true), "x2 x3 x0");
  EXPECT_TRUE(rows[0]->image_selected->visible()) << "the selection stays";

  // Too few chips: refused, nothing changes.
  const size_t alertsBefore = alerts().queue().size();
  ASSERT_TRUE(driver.tap(*exchange()->btn_exchange));
  settle();
  // The request does go out with too few chips, 2 against a price of 10, and no 611 follows since
  // nothing was spent.
  EXPECT_EQ(sent(), std::vector<std::string>{R"(612 {"ids":[1]})"});
  EXPECT_EQ(counts(true), "x2 x3 x0");
  ASSERT_GT(alerts().queue().size(), alertsBefore);
  EXPECT_EQ(alertTexts().back(), "碎片不足");
  dismissAlerts();

  // A tap on a row's head selects it and opens the rune's detail.
  ASSERT_TRUE(driver.tap(*rows[1]->item_head));
  settle();
  EXPECT_TRUE(rows[1]->image_selected->visible());
  EXPECT_FALSE(rows[0]->image_selected->visible());
  EXPECT_TRUE(info.view().runeWindow().isShown());
}

TEST_F(TemplePages, TheChipShopLocksByLevelAndBuyingTenShowsEveryRewardOverTheRefilledTemple) {
  // Box 2 opens at the hero's level (3), box 3 one above it.
  rt::Value boxes = testsupport::loadJsonFixture("3500.json");
  // The index is zero-based, so this is box 3. Level 4 against the hero's 3 locks it.
  boxes.at(2).set("needHeroLevel", 4);
  server.answer(3500, boxes);
  open();
  ASSERT_TRUE(driver.tap(*page()->btn_chip_shop));
  driver.frame(3);
  ASSERT_TRUE(onPopLayer(shop()));
  EXPECT_FALSE(shop()->box_lock_1->visible());
  EXPECT_FALSE(shop()->box_lock_2->visible());
  EXPECT_TRUE(shop()->box_lock_3->visible());
  EXPECT_EQ(shop()->box_lock_3->label_level_open->text(), "4级开放");
  EXPECT_EQ(shop()->buy_1->label_value_1->text(), "晶钻:50");
  EXPECT_EQ(shop()->buy_1->label_value_2->text(), "晶钻:450");
  driver.screenshot("temple_chip_shop");

  sent();
  ASSERT_TRUE(driver.tap(*shop()->buy_3->btn_buy_1));
  settle();
  // A locked box is refused before a request is made, with the same text as its lock label.
  EXPECT_TRUE(sent().empty());
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), "4级开放");
  dismissAlerts();

  auto& rewards = *controllers().rewardsController;
  ASSERT_TRUE(driver.tap(*shop()->buy_1->btn_buy_10));
  // The opening accounts for the first 611, so a second one shows that the refresh after the
  // purchase has got that far.
  ASSERT_TRUE(waitFor([&] { return rewards.view().running() && settled() && server.requestsOf(611).size() >= 2; }));
  // configId names the box, and index 1 stands for the button that buys ten.
  EXPECT_EQ(sent(), (std::vector<std::string>{R"(3501 {"configId":1,"index":1})", "601 null", "611 null"}));
  EXPECT_TRUE(onTop(page())) << "the temple refilled";
  EXPECT_TRUE(onPopLayer(shop())) << "the shop stays";
  // Every element's rewards in one run of cards.
  std::vector<std::string> cards;
  // Each round advances the clock, reads the card now shown and taps to bring the next. Twenty
  // rounds bound the loop should the rewards never end.
  for (int i = 0; i < 20 && rewards.view().running(); ++i) {
    driver.advance(500);
    driver.frame();
    auto& v = rewards.view();
    // The two kinds of card are told apart by comparing the last window's address, and coins get a
    // prefix so that both fit one list and their order can be checked.
    if (v.lastWindow().get() == &v.getItemWindow()) cards.push_back(v.getItemWindow().label_item_name->text());
    else if (v.lastWindow().get() == &v.coinExpWindow()) cards.push_back("金币" + v.coinExpWindow().label_coin->text());
    if (i == 0) driver.screenshot("temple_chip_shop_rewards");
    driver.tapAt(320, 480);
  }
  EXPECT_EQ(cards, (std::vector<std::string>{"蓝色碎片", "金币500", "紫色碎片", "火符"}));
  settle();
  EXPECT_TRUE(onPopLayer(shop()));
  ASSERT_TRUE(driver.tap(*shop()->box_click));
  driver.frame(2);
  EXPECT_EQ(shop(), nullptr);
}

// A muse spends coins, a chip purchase crystals: a second tap while it or the page's refreshes after it are
// unanswered spends nothing, even once the overlay's limit has handed input back; opened again, it may spend.
TEST_F(TemplePages, ASpendIsSentOncePerTapUntilItAndItsRefreshesAreAnswered) {
  struct Case {
    const char* name;
    bool shop;
    const char* spend;  // the spend's code
  };
  const Case cases[] = {{"a muse", false, "602"}, {"a chip purchase", true, "3501"}};
  auto codes = [](const std::vector<std::string>& sends) {
    std::vector<std::string> out;
    // Keeps the part before the first space, so "602 {\"index\":1}" becomes "602".
    for (const auto& s : sends) out.push_back(s.substr(0, s.find(' ')));
    return out;
  };
  auto& rewards = *controllers().rewardsController;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    // For the muse, showing the temple again is enough. For the purchase the shop itself is
    // closed, if open, and opened afresh from the page.
    auto reopen = [&] {
      if (!c.shop) return open();
      if (shop()) {
        ASSERT_TRUE(driver.tap(*shop()->box_click));
      }
      driver.frame(2);
      ASSERT_TRUE(driver.tap(*page()->btn_chip_shop));
      driver.frame(3);
    };
    auto spend = [&] { return c.shop ? driver.tap(*shop()->buy_1->btn_buy_1) : driver.tap(*page()->btn_think); };
    if (c.shop) reopen();
    sent();
    // One 601 goes unanswered. The spend itself is answered, but its chain of refreshes halts
    // there, so the 611 that normally follows is never asked.
    server.silence(601, 1);
    ASSERT_TRUE(spend());
    // Going past the overlay's limit gives input back while the refresh is still out. Without this
    // the second tap would be stopped by the overlay and would prove nothing about the page.
    driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
    driver.frame(3);
    ASSERT_FALSE(loader().isShowing());
    // Rewards and alerts are cleared first, since either could take the tap meant for the button.
    for (int i = 0; i < 20 && (rewards.view().running() || alerts().alertShowing()); ++i) {
      if (alerts().alertShowing()) alerts().tap();
      else driver.tapAt(320, 480);
      driver.advance(500);
      driver.frame();
    }
    EXPECT_EQ(codes(sent()), (std::vector<std::string>{c.spend, "601"}));
    // The ASSERT shows that the tap does reach the button; only the request is held back.
    ASSERT_TRUE(spend());
    settle();
    EXPECT_TRUE(sent().empty()) << "the refresh is still out";
    // The limit dropped the refresh with its chain: opened again, it spends again.
    reopen();
    sent();
    ASSERT_TRUE(spend());
    settle();
    const auto again = codes(sent());
    ASSERT_FALSE(again.empty());
    // Just the first code is compared: it shows that the spend went out, and the refreshes behind
    // it are covered by other tests.
    EXPECT_EQ(again.front(), c.spend);
    for (int i = 0; i < 20 && rewards.view().running(); ++i) driver.tapAt(320, 480), driver.advance(500), driver.frame();
    dismissAlerts();
  }
}

// The chip counts the opening asked for are no refresh of a muse tapped before they came in: the muse stays
// alone until its own refreshes are in.
TEST_F(TemplePages, ARefreshAskedBeforeASpendDoesNotLetASecondOneOut) {
  openMain();
  int late = 1;
  using Server = testsupport::FakeGameServer;
  server.setReplyFilter([&](const Server::Request& request, Server::Reply& reply) {
    // The count falls only when a 611 is seen, because && stops at the code otherwise. The first
    // 611 is delayed and any later one is answered normally.
    if (request.code == 611 && late-- > 0) reply.delayMs = 1000;
    return true;
  });
  // The page is shown directly, not through open(), whose wait also asks for settled(), while here
  // the delayed 611 is meant to be outstanding when the muse is tapped.
  temple().showWindow();
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && !loader().isShowing(); }));
  driver.frame(3);
  // Moved past the opening's requests by hand, as open() did not do it.
  from = server.requests().size();
  server.silence(601, 1);
  ASSERT_TRUE(driver.tap(*page()->btn_think));
  driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
  driver.frame(3);
  dismissAlerts();
  // Exactly one 611 has been asked, the opening's; a second would have brought the count to -1. So
  // the muse's own refreshes are not complete.
  ASSERT_EQ(late, 0);
  std::vector<std::string> codes;
  for (const auto& s : sent()) codes.push_back(s.substr(0, s.find(' ')));
  EXPECT_EQ(codes, (std::vector<std::string>{"602", "601"}));
  // The late reply to the opening's 611 must not be counted as the muse's refresh, so this tap
  // lands but sends nothing.
  ASSERT_TRUE(driver.tap(*page()->btn_think));
  driver.frame(3);
  EXPECT_TRUE(sent().empty()) << "the muse's refresh is still out";
}

TEST_F(TemplePages, AShopBoxWithoutAnEntryShowsNoPriceAndBuysNothing) {
  rt::Value boxes = testsupport::loadJsonFixture("3500.json");
  // Only the first two boxes are served, which leaves box 3 on the page without data.
  server.answer(3500, rt::Value::array({boxes.at(0), boxes.at(1)}));
  open();
  ASSERT_TRUE(driver.tap(*page()->btn_chip_shop));
  driver.frame(3);
  EXPECT_EQ(shop()->buy_3->label_value_1->text(), "");
  EXPECT_EQ(shop()->buy_3->label_value_2->text(), "");
  // With no entry there is no level to wait for, so the lock stays hidden and the button can be
  // tapped. The purchase must then be stopped by the missing entry, not by the lock.
  EXPECT_FALSE(shop()->box_lock_3->visible());
  sent();
  ASSERT_TRUE(driver.tap(*shop()->buy_3->btn_buy_10));
  settle();
  EXPECT_TRUE(sent().empty());
  // The refusal is written to the log, not shown as an alert, so the captured lines are searched
  // for it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "temple: the chip shop has no entry for box 3; nothing is bought"),
            lines.end());
}

}  // namespace
