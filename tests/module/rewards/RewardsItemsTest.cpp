// Reward objects turned into reward items: the conversion tables of the battle list, the gift box list and
// the money-god text, read against the small facade world (cards 1001 关羽, 1002 张飞; runes 2001 火计, 2004 疾风).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/rewards/RewardsController.h"
#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using tarvek::RewardsController;
using tarvek::RewardsItemVoList;

namespace {

/// One item as "type name xnum value unit": what a reward card shows.
std::vector<std::string> summary(const RewardsItemVoList& list) {
  std::vector<std::string> out;
  // The fields are joined by single spaces even when empty, so a gold item without a name reads
  // "coin_exp  x1 100 金币" with two spaces, and a fragment without value and unit ends in two.
  for (const auto& i : list)
    out.push_back(i->type + " " + i->name + " x" + std::to_string(i->num) + " " + i->value + " " + i->unit);
  return out;
}

// One table row, shared by the battle list and the gift box list. The gift box loop does not read
// isHandleCoins, so its value has no effect there.
struct Case {
  const char* name;
  const char* rewards;  // JSON; "" for an absent object
  bool isHandleCoins;
  std::vector<std::string> items;
};

class RewardsItemsTest : public ::testing::Test {
protected:
  // An empty text gives a default-constructed value instead of going through the JSON parser,
  // which is how a row stands for a reply without a rewards object.
  static rt::Value rewards(const char* text) { return *text ? testsupport::json(text) : rt::Value(); }
  // The conversions under test are static and take no store argument, so the card and rune names
  // they look up come from this world, which has to live as long as the test body.
  testsupport::StoreWorld world{testsupport::kFacadeWorld};
};

TEST_F(RewardsItemsTest, GetListTable) {
  // Merging looks one item back within the same kind: cards 1001,1001,1002,1001 give x2, x1, x1,
  // and the type turns to icon_value_multi once the count passes one. Fragments keep num at 1
  // instead; for [2,5] the last item carries the list length, "2", as its value. An id without a
  // card, such as 2001 among the cards, still makes an item, with an empty name.
  const Case cases[] = {
      {"absent object", "", true, {}},
      {"not a record", "42", true, {}},
      {"empty record", "{}", true, {}},
      {"cards merge only when neighbours", R"({"cardConfigId":[1001,1001,1002,1001]})", false,
       {"icon_value_multi 关羽 x2 关羽 卡牌", "icon_value 张飞 x1 张飞 卡牌", "icon_value 关羽 x1 关羽 卡牌"}},
      {"runes of one id merge", R"({"runeConfigId":[2001,2001,2001]})", false,
       {"icon_value_multi 火计 x3 火计 锦囊"}},
      {"different runes stay apart", R"({"runeConfigId":[2001,2004]})", false,
       {"icon_value 火计 x1 火计 锦囊", "icon_value 疾风 x1 疾风 锦囊"}},
      {"a rune never merges into a card", R"({"cardConfigId":[2001],"runeConfigId":[2001]})", false,
       {"icon_value  x1  卡牌", "icon_value 火计 x1 火计 锦囊"}},
      {"first gold entry only, with coins", R"({"consumes":[{"term":1,"amount":100},{"term":1,"amount":50}]})",
       true, {"coin_exp  x1 100 金币"}},
      {"no gold without coins", R"({"consumes":[{"term":1,"amount":100}],"experience":30})", false, {}},
      {"experience alone shows nothing", R"({"experience":30})", true, {}},
      {"fragments: the last carries the count", R"({"fragments":[2,5]})", false,
       {"icon_value_coin 玉符碎片2 x1  ", "icon_value_coin 玉符碎片5 x1 2 玉符碎片"}},
      {"empty fragments leave the item before", R"({"runeConfigId":[2004],"fragments":[]})", false,
       {"icon_value 疾风 x1 疾风 锦囊"}},
      {"currencies in the order crystal, pills, tickets, after the rest",
       R"({"consumes":[{"term":11,"amount":3},{"term":2,"amount":20},{"term":5,"amount":7}],
           "cardConfigId":[1002],"fragments":[9]})",
       false,
       {"icon_value 张飞 x1 张飞 卡牌", "icon_value_coin 玉符碎片9 x1 1 玉符碎片", "icon_value_coin 20晶钻 x1 20 晶钻",
        "icon_value_coin 7培养丹 x1 7 培养丹", "icon_value_coin 3扫荡券 x1 3 扫荡券"}},
      {"terms 3, 4 and 6 to 10 make nothing",
       R"({"consumes":[{"term":3,"amount":1},{"term":4,"amount":1},{"term":6,"amount":1},{"term":7,"amount":1},
           {"term":8,"amount":1},{"term":9,"amount":1},{"term":10,"amount":1}]})",
       true, {}},
      {"gold first, then everything else",
       R"({"consumes":[{"term":2,"amount":5},{"term":1,"amount":80}],"experience":12,"cardConfigId":[1001]})", true,
       {"coin_exp  x1 80 金币", "icon_value 关羽 x1 关羽 卡牌", "icon_value_coin 5晶钻 x1 5 晶钻"}},
      {"broken entries are skipped", R"({"consumes":[7,null,{"term":2,"amount":4}],"cardConfigId":"x"})", true,
       {"icon_value_coin 4晶钻 x1 4 晶钻"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(summary(RewardsController::getList(rewards(c.rewards), c.isHandleCoins)), c.items) << c.name;
}

TEST_F(RewardsItemsTest, ItemFieldsOfEachKind) {
  // Two currencies, one experience value, one card and one rune make four items, not five: the
  // experience travels inside the gold item. The order is gold, card, rune, crystal, and the
  // indexes below rely on it.
  auto list = RewardsController::getList(
      testsupport::json(R"({"consumes":[{"term":1,"amount":100},{"term":2,"amount":20}],"experience":30,
                            "cardConfigId":[1002],"runeConfigId":[2001]})"),
      true);
  // Asserted rather than expected, because the lines below index up to 3 and would read past a
  // shorter list.
  ASSERT_EQ(list.size(), 4u);
  const auto& gold = *list[0];
  EXPECT_EQ(gold.coin, 100);
  EXPECT_EQ(gold.exp, 30);
  EXPECT_EQ(gold.coinFrame, 0);
  EXPECT_EQ(gold.smallCoinFrame, 0);
  const auto& card = *list[1];
  // The card's asset is an image path, whereas the rune's further down is a bare key, "s201". Code
  // that draws an item has to cope with both forms.
  EXPECT_EQ(card.asset, "assets/icons/s_102.png");
  EXPECT_EQ(card.starNum, 5);
  EXPECT_TRUE(card.isCard);
  // Checked before the dereferences below. The card's own record travels with the item, so its
  // cost of 7 can be read later without another lookup; a rune leaves this pointer null.
  ASSERT_TRUE(card.cardItemVo);
  EXPECT_EQ(card.cardItemVo->configId, 1002);
  EXPECT_EQ(card.cardItemVo->cost, 7);
  const auto& rune = *list[2];
  EXPECT_EQ(rune.asset, "s201");
  EXPECT_EQ(rune.starNum, 4);
  EXPECT_FALSE(rune.isCard);
  EXPECT_FALSE(rune.cardItemVo);
  const auto& crystal = *list[3];
  EXPECT_EQ(crystal.coinFrame, 1);
  // In the battle list a crystal moves coinFrame to 1 and leaves smallCoinFrame at 0. The gift box
  // list sets both.
  EXPECT_EQ(crystal.smallCoinFrame, 0);
  // The conversion leaves the flag false; a caller who wants the pass wording sets it on the items
  // afterwards.
  for (const auto& i : list) EXPECT_FALSE(i->isPassRewards);
}

TEST_F(RewardsItemsTest, GiftBoxListTable) {
  // With terms 2 and 1 in that order, the 20 crystals become the coin_exp item and the 100 gold
  // are dropped. The position in consumes decides here, not the term, unlike in getList, which
  // picks out term 1 wherever it stands.
  const Case cases[] = {
      {"absent object", "", true, {}},
      {"the first currency is the gold item, whatever its term",
       R"({"consumes":[{"term":2,"amount":20},{"term":1,"amount":100}],"experience":6})", true,
       {"coin_exp  x1 20 晶钻"}},
      {"no further currency", R"({"consumes":[{"term":1,"amount":9},{"term":5,"amount":1}],"runeConfigId":[2004]})",
       true, {"coin_exp  x1 9 金币", "icon_value 疾风 x1 疾风 锦囊"}},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(RewardsController::getAllVoList(rewards(c.rewards))), c.items) << c.name;
  auto crystal = RewardsController::getAllVoList(testsupport::json(R"({"consumes":[{"term":2,"amount":20}],"experience":6})"));
  EXPECT_EQ(crystal[0]->coin, 20);
  EXPECT_EQ(crystal[0]->exp, 6);
  // Both frames follow the currency here, since the coin_exp item may hold something other than
  // gold.
  EXPECT_EQ(crystal[0]->coinFrame, 1);
  EXPECT_EQ(crystal[0]->smallCoinFrame, 1);
}

TEST_F(RewardsItemsTest, MoneyGodTextTable) {
  struct TextCase {
    const char* name;
    const char* rewards;
    const char* text;
  };
  // The text names a single item, with gold ahead of a card even when the card is written first in
  // the JSON. A card contributes name and unit (关羽 + 卡牌), a currency its amount and unit (500 +
  // 金币).
  const TextCase cases[] = {
      {"gold comes first", R"({"cardConfigId":[1001],"consumes":[{"term":1,"amount":500}]})",
       "财神送福,意外获得<font color='#00ffdd'>500金币</font>"},
      {"one card without gold", R"({"cardConfigId":[1001]})", "财神送福,意外获得<font color='#00ffdd'>关羽卡牌</font>"},
      {"a crystal", R"({"consumes":[{"term":2,"amount":8}]})", "财神送福,意外获得<font color='#00ffdd'>8晶钻</font>"},
  };
  for (const TextCase& c : cases) {
    // A new controller per row, so a row that produced no text could not pass on the text of the
    // row before. Setting and reading the text work without the five collaborators, hence the null
    // pointers.
    RewardsController rewardsController(nullptr, nullptr, nullptr, nullptr, nullptr);
    rewardsController.setLeftRewards(testsupport::json(c.rewards));
    EXPECT_EQ(rewardsController.leftRewardsText(), c.text) << c.name;
  }
  RewardsController rewardsController(nullptr, nullptr, nullptr, nullptr, nullptr);
  rewardsController.setLeftRewards(testsupport::json(R"({"cardConfigId":[1001]})"));
  // Rewards that convert to no item leave the earlier text in place instead of clearing it.
  // Reading does not clear it either: the same controller returns the card text on all three
  // passes.
  for (const char* nothing : {"", "{}", R"({"experience":40})"}) {
    rewardsController.setLeftRewards(rewards(nothing));
    EXPECT_EQ(rewardsController.leftRewardsText(), "财神送福,意外获得<font color='#00ffdd'>关羽卡牌</font>") << nothing;
  }
}

}  // namespace
