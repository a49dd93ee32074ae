// The strengthen preview over a small world of card and rune rows, owned items and the 202/205 replies.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "module/strength/StrengthModel.h"
#include "module/strength/StrengthType.h"
#include "support/StoreWorld.h"

using namespace tarvek;
using testsupport::StoreWorld;

namespace {

// Card 10: the worked example's main row (2 stars); 20: its material row; 22: base only; 23: no base;
// 30: card 10's tables at 4 stars. Rune 50 at 3 stars.
constexpr const char* kCards = R"([
  {"configId": 10, "starLevelType": 2, "maxExps": [0, 100, 200, 400, 800, 1600],
   "attacks": [100, 150, 200, 250, 300, 350], "hps": [1000, 1100, 1200, 1300, 1400]},
  {"configId": 20, "starLevelType": 1, "maxExps": [0, 100, 200, 400], "baseExperience": 50},
  {"configId": 22, "starLevelType": 1, "maxExps": [], "baseExperience": 100},
  {"configId": 23, "starLevelType": 1, "maxExps": []},
  {"configId": 30, "starLevelType": 8, "maxExps": [0, 100, 200, 400, 800, 1600],
   "attacks": [100, 150, 200, 250, 300, 350], "hps": [1000, 1100, 1200, 1300, 1400, 1500]}])";
// Configurations 98 and 99 have no row among the cards, so items 3, 7 and 8 stand for owned cards
// whose row is unknown. Item 7's experience is near the int32_t limit, so two of them go beyond
// it.
constexpr const char* kOwnedCards = R"([
  {"id": 1, "configId": 10, "level": 3, "experience": 500, "fightForce": {"at": 500, "hp": 1320}},
  {"id": 2, "configId": 20, "level": 2, "experience": 30},
  {"id": 3, "configId": 99, "level": 4, "experience": 77},
  {"id": 4, "configId": 20, "level": 3, "experience": 0},
  {"id": 5, "configId": 10, "level": 1, "experience": 0, "fightForce": {"at": 160, "hp": 1100}},
  {"id": 6, "configId": 30, "level": 3, "experience": 500, "fightForce": {"at": 500, "hp": 1300}},
  {"id": 7, "configId": 99, "level": 0, "experience": 2000000000},
  {"id": 8, "configId": 98, "level": 2, "experience": 10, "fightForce": {"at": 123, "hp": 456}},
  {"id": 9, "configId": 22, "level": 0, "experience": 0},
  {"id": 11, "configId": 23, "level": 0, "experience": 100}])";
constexpr const char* kRunes = R"([{"configId": 50, "starLevelType": 4, "maxExps": [0, 100, 200], "baseExperience": 10}])";
// Runes carry no fightForce here, which is why the rune case expects an attack of 0.
constexpr const char* kOwnedRunes = R"([
  {"id": 101, "configId": 50, "level": 0, "experience": 0},
  {"id": 102, "configId": 50, "level": 1, "experience": 5}])";
// The factors are indexed by the number of stars, not by starLevelType: type 2 takes entry 2, type
// 4 entry 3 and type 8 entry 4. The growth ratio is a percentage.
constexpr const char* kSell = R"([
  {"spriteType": 1, "exprienceConvertPerStar": [0, 1, 1.5, 2, 2.5, 3], "cumulativeExperienceGrowRatio": 80},
  {"spriteType": 2, "exprienceConvertPerStar": [0, 1, 2, 3, 4, 5], "cumulativeExperienceGrowRatio": 100}])";

// The total is 64 bits wide because it is not clamped, while experience and price stop at
// INT32_MAX. The table fills the fields by position, so their order matters.
struct Preview {
  int64_t total;
  int32_t level, experience, maxExperience, attack, price;
};

struct PreviewCase {
  const char* name;
  int32_t kind;
  int32_t main;
  std::vector<int32_t> materials;
  // Runs after the default replies have been fed, so it can replace the 202 table or leave out the
  // 205 bonus.
  std::function<void(StoreWorld&)> setup;
  Preview want;
};

// The ratio goes into the JSON unquoted and arrives as a number. It counts in tenths of a percent:
// 100 adds 10 %.
void rate(StoreWorld& w, const char* ratio) { w.feed(205, (std::string(R"({"ratio": )") + ratio + "}").c_str()); }

TEST(StrengthModel, PreviewTable) {
  const int32_t kCard = StrengthType::CARD, kRune = StrengthType::RUNE;
  auto bonus = [](const char* r) { return [r](StoreWorld& w) { rate(w, r); }; };
  // Worked example: the material has 30 + 100 + 200 = 330 experience, of which 80 % is 264; with
  // the base of 50 that makes 314, and 10 % more gives 345. The main card's 500 + 345 = 845 passes
  // the 800 needed at level 3, leaving 45 at level 4. Its attack keeps the 250 above its row's
  // 250, so 300 + 250 = 550. The price is 345 × 1.5, cut to 517.
  const std::vector<PreviewCase> cases = {
      {"worked example", kCard, 1, {2}, bonus("100"), {345, 4, 45, 1600, 550, 517}},
      {"bonus 150 on 100 gives 114", kCard, 1, {9}, bonus("150"), {114, 3, 614, 800, 500, 171}},
      {"growth 58 on 100 gives 57", kCard, 1, {11},
       [](StoreWorld& w) {
         // A ratio of 0 is a known bonus and leaves the experience as it is, whereas a bonus not
         // yet received makes the total 0, as the next case shows.
         rate(w, "0");
         w.feed(202, R"([{"spriteType": 1, "exprienceConvertPerStar": [0, 1, 1], "cumulativeExperienceGrowRatio": 58}])");
       },
       {57, 3, 557, 800, 500, 57}},
      {"no bonus yet gives 0", kCard, 1, {2, 4}, [](StoreWorld&) {}, {0, 3, 500, 800, 500, 0}},
      {"no material row gives plain experience", kCard, 1, {3}, bonus("0"), {77, 3, 577, 800, 500, 115}},
      {"no growth ratio leaves the base", kCard, 1, {2},
       [](StoreWorld& w) {
         // The new 202 reply replaces the whole table, so cards have neither a growth ratio nor a
         // factor. Only the base of 50 counts, raised to 55, and the price is 0.
         rate(w, "100");
         w.feed(202, R"([{"spriteType": 2, "cumulativeExperienceGrowRatio": 100}])");
       },
       {55, 3, 555, 800, 500, 0}},
      {"no factor gives price 0", kCard, 1, {2},
       [](StoreWorld& w) {
         // The factors end at one star and the main card has two, so the price falls to 0 while
         // the experience is unaffected.
         rate(w, "100");
         w.feed(202, R"([{"spriteType": 1, "exprienceConvertPerStar": [0, 1], "cumulativeExperienceGrowRatio": 80}])");
       },
       {345, 4, 45, 1600, 550, 0}},
      {"no main row keeps it as stored", kCard, 8, {2}, bonus("100"), {345, 2, 10, 0, 123, 0}},
      {"no materials", kCard, 1, {}, bonus("100"), {0, 3, 500, 800, 500, 0}},
      {"several levels", kCard, 5, {2, 4}, bonus("100"), {1016, 3, 416, 800, 260, 1524}},
      {"surplus at the top level", kCard, 1, {4, 4, 4, 4}, bonus("100"), {2684, 5, 784, 0, 600, 4026}},
      {"runes ignore the bonus", kRune, 101, {102}, bonus("100"), {115, 1, 15, 200, 0, 345}},
      {"main item's stars set the price", kCard, 6, {2}, bonus("100"), {345, 4, 45, 1600, 550, 862}},
      {"wide sums clamp", kCard, 1, {7, 7}, bonus("100"), {4400000000LL, 5, INT32_MAX, 0, 600, INT32_MAX}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps the replies one setup has fed out of the next.
    StoreWorld w;
    w.feed(200, kCards);
    w.feed(201, kOwnedCards);
    w.feed(300, kRunes);
    w.feed(301, kOwnedRunes);
    w.feed(202, kSell);
    c.setup(w);
    const bool card = c.kind == kCard;
    auto get = [&](int32_t id) { return card ? StrengthModel::getCardItemVo(id) : StrengthModel::getRuneItemVo(id); };
    CardItemVoPtr main = get(c.main);
    auto materials = std::make_shared<CardItemVoArray>();
    for (int32_t id : c.materials) materials->push_back(get(id));
    materials->push_back(nullptr);  // null entries are skipped
    // Copied before the calls, because main and the materials are shared pointers and a change
    // made through them would otherwise go unseen.
    const int32_t mainLevel = main->level, mainExp = main->experience, firstExp = c.materials.empty() ? 0 : (*materials)[0]->experience;

    EXPECT_EQ(StrengthModel::getTotalExp(c.kind, materials.get()), c.want.total);
    CardItemVoPtr n = StrengthModel(nullptr).getNewItemVo(c.kind, *main, materials);
    ASSERT_TRUE(n);
    // The preview has to be an object of its own; writing into the main item would show the player
    // values not yet earned.
    EXPECT_NE(n, main);
    EXPECT_EQ(n->level, c.want.level);
    EXPECT_EQ(n->experience, c.want.experience);
    EXPECT_EQ(n->maxExperience, c.want.maxExperience);
    EXPECT_EQ(n->attack, c.want.attack);
    EXPECT_EQ(n->price, c.want.price);
    // Neither the main item nor the materials change.
    EXPECT_EQ(main->level, mainLevel);
    EXPECT_EQ(main->experience, mainExp);
    if (!c.materials.empty()) {
      EXPECT_EQ((*materials)[0]->experience, firstExp);
    }
  }
}

TEST(StrengthModel, CarriesTheCultivationBonusOfHpAndKeepsItWithoutABaseForTheNewLevel) {
  StoreWorld w;
  w.feed(200, kCards);
  w.feed(201, kOwnedCards);
  w.feed(202, kSell);
  rate(w, "100");
  auto one = std::make_shared<CardItemVoArray>(CardItemVoArray{StrengthModel::getCardItemVo(2)});
  // Card 10's hps stop at level 4: 1320 − 1300 + 1400.
  EXPECT_EQ(StrengthModel(nullptr).getNewItemVo(StrengthType::CARD, *StrengthModel::getCardItemVo(1), one)->hp, 1420);
  // The same item four times, each counted: 4 × 671 = 2684. With the stored 500 that covers the
  // 800 and 1600 of the last two levels.
  auto four = std::make_shared<CardItemVoArray>(4, StrengthModel::getCardItemVo(4));
  auto top = StrengthModel(nullptr).getNewItemVo(StrengthType::CARD, *StrengthModel::getCardItemVo(1), four);
  EXPECT_EQ(top->level, 5);
  EXPECT_EQ(top->maxLevel, 5);
  EXPECT_EQ(top->hp, 1320);  // no hps entry at level 5: the stored HP stays
}

// A top level needs 0 experience, so the fraction cannot be a plain division; it counts as full
// even at 0 of 0. Otherwise the result stays between 0 and 1: 900 of 800 gives 1 and -5 gives 0.
TEST(StrengthModel, BarFractionIsClampedAndFullOverARequirementOfZero) {
  struct Bar {
    int32_t experience, requirement;
    double want;
  };
  for (const Bar& b : std::vector<Bar>{{45, 1600, 45.0 / 1600}, {0, 0, 1}, {784, 0, 1}, {900, 800, 1}, {-5, 800, 0}}) {
    SCOPED_TRACE(b.experience);
    EXPECT_DOUBLE_EQ(StrengthModel::barFraction(b.experience, b.requirement), b.want);
  }
}

}  // namespace
