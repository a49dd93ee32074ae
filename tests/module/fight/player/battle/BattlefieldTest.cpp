// The battle screen and battlefield as a battle opens: rows, rune slots and layers in their places, unit lookup,
// the tidy slides, and the screen's effect caches and hold while paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "module/fight/player/BattleWorld.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "runtime/display/DecodePool.h"

using namespace tarvek;

namespace {

class Field : public battletest::BattleWorld {
protected:
  Field() {
    // Camp 2 without its beauty: an empty record.
    rt::Value init = testsupport::loadJsonFixture("battles/campaign.json")["init"];
    rt::Value enemy = init["m2"];
    enemy.set("beauty", rt::Value::object());
    open(init, 1.3);
  }
  BattleUI& ui() { return *playback().battleUI; }
};

}  // namespace

TEST_F(Field, RowsSlotsAndLayersStandInTheirPlaces) {
  for (int i = 0; i < 5; ++i) frame();
  Battlefield& bf = field();
  EXPECT_EQ(bf.handList->x(), 169);
  EXPECT_EQ(bf.handList->y(), 855);
  for (auto [list, x] : {std::pair{bf.fightList1.get(), 23.0}, {bf.fightList2.get(), 376.0}}) {
    EXPECT_EQ(list->x(), x);
    EXPECT_EQ(list->repeatY, 4);
    EXPECT_DOUBLE_EQ(list->showHeight, (list->itemHeight + 10) * 4 - 10);
    EXPECT_EQ(bf.transformPoint(list, {0, 0}).y, 92);
    EXPECT_EQ(list->localToGlobal({0, 0}).x, x) << "the row stands where it is placed, on the screen";
    EXPECT_EQ(list->parent()->parent(), ui().backGroundImage);  // through its clip
  }
  // Camp 1 has two runes, camp 2 one: the slots after them stay empty.
  for (auto [camp, x, runes] : {std::tuple{bf.camp1.get(), 120.0, 2}, {bf.camp2.get(), 370.0, 1}}) {
    List* row = camp->runeContainer->list;
    EXPECT_EQ(row->x(), x);
    // Below the heroes' names, clear of the hit-point bars and the round counter.
    EXPECT_EQ(row->y(), 68);
    EXPECT_GE(row->y(), ui().label_self_name->y() + ui().label_self_name->height());
    const auto& slots = camp->runeContainer->slots();
    ASSERT_EQ(slots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(slots[i]->rune != nullptr, i < runes) << i;
      if (i >= runes) {
        EXPECT_EQ(slots[i]->clip_rune->frame(), 0) << i;
      }
      EXPECT_FALSE(slots[i]->runeDisplayer->visible()) << i;
    }
  }
  EXPECT_EQ(bf.camp1->runeContainer->slots()[0]->clip_rune->frame(), 3);  // fire
  EXPECT_EQ(bf.camp1->runeContainer->slots()[1]->clip_rune->frame(), 4);  // wind
  // The shade and effect layers on top; the cemetery, which came later, beneath them.
  const int n = ui().numChildren();
  EXPECT_EQ(ui().getChildAt(n - 1), bf.effectLayer);
  EXPECT_EQ(ui().getChildAt(n - 2), bf.shadeLayer);
  ASSERT_NE(bf.cemetery, nullptr);
  EXPECT_EQ(ui().getChildAt(n - 3)->x(), 265);
}

TEST_F(Field, UnitsAreFoundCampOneFirstAndAnUnknownIdFindsNone) {
  Battlefield& bf = field();
  EXPECT_EQ(bf.getSoldier("h1"), static_cast<Soldier*>(bf.camp1->hero.get()));
  EXPECT_EQ(bf.getSoldier("h2"), static_cast<Soldier*>(bf.camp2->hero.get()));
  EXPECT_EQ(bf.getSoldier("b1"), static_cast<Soldier*>(bf.camp1->beauty.get()));
  EXPECT_EQ(bf.getSoldier("r3"), static_cast<Soldier*>(bf.camp2->runeContainer->getRune("r3")));
  EXPECT_EQ(bf.getSoldier("nobody"), nullptr);
  EXPECT_EQ(bf.getSoldier(""), nullptr);  // camp 2 has no beauty: its empty id finds nothing
  bool tidied = false;
  bf.tidy([&] { tidied = true; });
  EXPECT_TRUE(tidied);  // nothing to slide: at once
}

TEST_F(Field, TheScreenAnswersCachedPathsInsideTheCallAndHoldsLoadsWhilePausedLastFirst) {
  std::vector<std::string> got;
  auto keep = [&](const std::string& who) {
    return [&got, who](std::shared_ptr<kadu::Animation> a) { got.push_back(a ? who : who + " (none)"); };
  };
  std::shared_ptr<kadu::Animation> first, second;
  ui().getAnimation(AnimationType::灵魂(), [&](auto a) { first = a; }, true);
  frame();
  ASSERT_NE(first, nullptr);
  first->moveFrame(3, false);
  ui().pause();
  ui().getAnimation(AnimationType::灵魂(), [&](auto a) { second = a; }, true);
  EXPECT_EQ(second, first);                // shared, and answered inside the call while paused
  EXPECT_EQ(second->currentFrame(), -1);   // rewound
  std::shared_ptr<kadu::Animation> own;
  ui().getAnimation(AnimationType::灵魂(), [&](auto a) { own = a; }, false);
  EXPECT_NE(own, first);

  ui().getAnimation(AnimationType::火(), keep("fire"), true);
  ui().getAnimation(AnimationType::林(), keep("forest"), true);
  ui().getAnimation("fight/none", keep("missing"), true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(got.empty());
  ui().resume();
  EXPECT_EQ(got, (std::vector<std::string>{"missing (none)", "forest", "fire"}));

  ui().stop();
  ui().getAnimation(AnimationType::风(), keep("after stop"), true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(got.size(), 3u);
}

// The run keeps an effect's class after its battle, not its pictures: the next battle decodes them on the pool
// before it opens, so the effect's first show there decodes nothing on the loop.
TEST_F(Field, ALaterBattleHasItsEffectsPicturesInBeforeItOpens) {
  auto show = [&] {
    std::shared_ptr<kadu::Animation> a;
    ui().getAnimation(AnimationType::灵魂(), [&](auto got) { a = got; }, true);
    for (int i = 0; i < 5 && !a; ++i) frame();
    if (a) a->play();
    for (int i = 0; i < 3; ++i) frame();
    return a;
  };
  ASSERT_NE(show(), nullptr);
  playback().close();
  for (int i = 0; i < 3; ++i) frame();
  open(testsupport::loadJsonFixture("battles/campaign.json")["init"], 1);
  const size_t before = rt::DecodePool::decodesOffThePool();
  ASSERT_NE(show(), nullptr);
  EXPECT_EQ(rt::DecodePool::decodesOffThePool(), before);
}

TEST_F(Field, TidySlidesEachItemToItsCardsPlaceThenRefillsTheRowInCardOrder) {
  Battlefield& bf = field();
  CardContainer& own = *bf.camp1->cardContainer;
  List& row = *bf.fightList1;
  // Renderers of c1, c2 and c3 in slots 0 to 2; the order now holds c3 then c1 (c2 has gone from the field).
  std::map<std::string, std::shared_ptr<ulvar::UItemRenderer>> items;
  for (const char* id : {"c1", "c2", "c3"}) {
    auto* card = dynamic_cast<Card*>(bf.getSoldier(id));
    ASSERT_NE(card, nullptr);
    card->displayObject = items[id] = own.getFightItemUI();
    own.render(*items[id], card->data);
    row.addChild(items[id]);
  }
  const rt::Point slot0{items["c1"]->x(), items["c1"]->y()}, slot1{items["c2"]->x(), items["c2"]->y()};
  const rt::Point from3{items["c3"]->x(), items["c3"]->y()};
  ASSERT_NE(slot0.y, slot1.y);
  row.array.push(rt::Value(own.cardRef("c3")));
  row.array.push(rt::Value(own.cardRef("c1")));
  bool tidied = false;
  bf.tidy([&] { tidied = true; });
  EXPECT_FALSE(tidied);
  loop.advance(115);  // half of 0.3 s / 1.3
  EXPECT_FALSE(tidied);
  const double mid = items["c3"]->y();
  EXPECT_LT(std::min(from3.y, slot0.y), mid);
  EXPECT_GT(std::max(from3.y, slot0.y), mid);
  ASSERT_TRUE(runUntil([&] { return tidied; }, 1000));
  // Laid out again in card order; the gone card's renderer is not put back.
  ASSERT_EQ(row.numChildren(), 2);
  EXPECT_EQ(row.getChildAt(0), items["c3"]);
  EXPECT_EQ(row.getChildAt(1), items["c1"]);
  EXPECT_EQ(items["c3"]->y(), slot0.y);
  EXPECT_EQ(items["c1"]->y(), slot1.y);
  EXPECT_EQ(items["c2"]->parent(), nullptr);
}
