// The recorded campaign battle played headless to its end, as the battle control plays a replay: one action at a
// time through the playback controller, at normal and at double speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kadu/displayer/Displayer.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/BattleWorld.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "support/Screens.h"

using namespace tarvek;

namespace {

struct Entry {
  int index;
  std::string type;
  double start = -1, end = -1;
  int starts = 0, ends = 0;
};

class Campaign : public battletest::BattleWorld {
protected:
  rt::Value record = testsupport::loadJsonFixture("battles/campaign.json");

  int indexOf(const rt::Value& action) const {
    rt::Value list = record["actionList"];
    for (size_t i = 0; i < list.length(); ++i)
      if (list[i] == action) return static_cast<int>(i);
    return -1;
  }
  /// The first action that passes the test.
  int find(const std::function<bool(const rt::Value&)>& test) const {
    rt::Value list = record["actionList"];
    for (size_t i = 0; i < list.length(); ++i)
      if (test(list[i])) return static_cast<int>(i);
    return -1;
  }
};

// What moves on the screen while one action plays: the greatest offsets of a node from where it stood at the start.
struct Watch {
  rt::DisplayObject* node = nullptr;
  rt::Point home;
  double dx = 0, minDy = 0, maxDy = 0;
  void start(rt::DisplayObject* n) {
    node = n;
    home = {n->x(), n->y()};
    dx = minDy = maxDy = 0;
  }
  void sample() {
    if (!node) return;
    dx = std::max(dx, std::abs(node->x() - home.x));
    minDy = std::min(minDy, node->y() - home.y);
    maxDy = std::max(maxDy, node->y() - home.y);
  }
};

class Replay : public Campaign, public ::testing::WithParamInterface<double> {};

}  // namespace

TEST_P(Replay, TheCampaignPlaysToItsEndWithOneStartAndOneEndPerAction) {
  const double ratio = GetParam();
  testsupport::TraceCapture traces;
  open(record["init"], ratio);
  std::vector<Entry> trace;
  std::vector<std::string> order;  // "start 3", "end 3"
  playback().actionCallback = [&](const std::string& phase, const rt::Value& action) {
    const int i = indexOf(action);
    order.push_back(phase + " " + std::to_string(i));
    if (phase == "start") {
      // The field in round 2, just before the tidy: both rows and the hand in use.
      if (i == 44 && ratio == 2) screens::save(*stage, "battle_replay_campaign_round_2_before_tidy");
      trace.push_back({i, action["type"].toString()});
      trace.back().start = loop.now();
      ++trace.back().starts;
    } else {
      ASSERT_FALSE(trace.empty());
      EXPECT_EQ(trace.back().index, i);
      trace.back().end = loop.now();
      ++trace.back().ends;
    }
  };
  int completions = 0;
  const double opened = loop.now();
  // The cases the record holds besides the plain ones, watched while they play.
  auto skillOf = [](const char* sponsor) {
    return [sponsor](const rt::Value& a) { return a["type"] == rt::Value("useSkill") && a["sponsorId"] == rt::Value(sponsor); };
  };
  const int ownTarget = find(skillOf("c4"));  // c4 on c1, its own camp
  const int noTarget = find([](const rt::Value& a) { return a["type"] == rt::Value("useSkill") && a["targetList"].length() == 0; });
  const int enemyBeauty = find(skillOf("b2"));
  const int rebirth = find([](const rt::Value& a) { return a["cardId"] == rt::Value("e2") && a["to"] == rt::Value("fight"); });
  ASSERT_TRUE(ownTarget > 0 && noTarget > 0 && enemyBeauty > 0 && rebirth > 0);
  int current = -1;
  Watch ownSponsor, ownTargetCard, lunge;
  bool mirroredBurst = false;
  std::string rebirthZone;
  auto hook = playback().actionCallback;
  playback().actionCallback = [&](const std::string& phase, const rt::Value& action) {
    hook(phase, action);
    const int i = indexOf(action);
    current = phase == "start" ? i : -1;
    Battlefield& bf = field();
    auto node = [&](const char* id) { return static_cast<Card*>(bf.getSoldier(id))->displayObject.get(); };
    if (phase == "start" && i == ownTarget) {
      ownSponsor.start(node("c4"));
      ownTargetCard.start(node("c1"));
    }
    if (phase == "start" && i == noTarget) lunge.start(node("c1"));
    if (phase == "end" && i == rebirth) rebirthZone = static_cast<Card*>(bf.getSoldier("e2"))->location();
    if (phase == "end" && i == ownTarget) ownSponsor.node = ownTargetCard.node = nullptr;
    if (phase == "end" && i == noTarget) lunge.node = nullptr;
  };
  playback().play(record["actionList"], [&] { ++completions; });
  ASSERT_TRUE(runUntil([&] {
    for (Watch* w : {&ownSponsor, &ownTargetCard, &lunge}) w->sample();
    if (current == enemyBeauty)
      for (int k = 0; k < field().effectLayer->numChildren(); ++k) {
        auto* d = dynamic_cast<kadu::Displayer*>(field().effectLayer->getChildAt(k).get());
        mirroredBurst |= d && d->clip() && d->clip()->scaleX() < 0 && d->x() == 640;
      }
    return completions > 0;
  }, 600000)) << "stalled after " << trace.size() << " actions";
  EXPECT_EQ(completions, 1);

  const size_t n = record["actionList"].length();
  ASSERT_EQ(trace.size(), n);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trace[i].index, static_cast<int>(i));
    EXPECT_EQ(trace[i].type, record["actionList"][i]["type"].toString());
    EXPECT_EQ(trace[i].starts, 1);
    EXPECT_EQ(trace[i].ends, 1);
    EXPECT_LE(trace[i].start, trace[i].end);
    if (i > 0) {
      EXPECT_GE(trace[i].start, trace[i - 1].end);
    }
  }
  for (size_t i = 0; i + 1 < order.size(); i += 2) {
    EXPECT_EQ(order[i], "start " + std::to_string(i / 2));
    EXPECT_EQ(order[i + 1], "end " + std::to_string(i / 2));
  }
  for (const auto& l : traces.lines) EXPECT_EQ(l.find("played without its show"), std::string::npos) << l;
  // A card whose skill names a card of its own camp rises by 15 and back instead of lunging, and its target does
  // not shake; a skill without targets still lunges; the enemy beauty's burst is mirrored, 640 to the right; a
  // card comes back from the cemetery to the field.
  EXPECT_EQ(ownSponsor.dx, 0);
  EXPECT_DOUBLE_EQ(ownSponsor.minDy, -15);
  EXPECT_EQ(ownTargetCard.dx, 0);
  EXPECT_EQ(ownTargetCard.minDy, 0);
  EXPECT_EQ(ownTargetCard.maxDy, 0);
  EXPECT_GT(lunge.dx, 0);
  EXPECT_TRUE(mirroredBurst);
  EXPECT_EQ(rebirthZone, "fight");
  // The start animation (15 frames drawn, 55 ms each on the battle clock) ran before the first action ended.
  EXPECT_GE(trace[0].end - trace[0].start, 14 * 55 / ratio);

  Battlefield& bf = field();
  struct CardState {
    const char* id;
    const char* zone;
    int hp, maxHp, at;
  };
  // Each card's last zone; a move puts hp, maxHp and at back to the values it entered with.
  const CardState cards[] = {
      {"c1", "fight", 40, 330, 110}, {"c2", "heap", 550, 550, 220}, {"c3", "hand", 200, 200, 80},
      {"c4", "die", 210, 210, 90},   {"e1", "heap", 500, 500, 200}, {"e2", "die", 330, 330, 110},
      {"e3", "die", 210, 210, 90},
  };
  for (const CardState& c : cards) {
    SCOPED_TRACE(c.id);
    auto* card = dynamic_cast<Card*>(bf.getSoldier(c.id));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->location(), c.zone);
    EXPECT_EQ(card->data["hp"].toNumber(), c.hp);
    EXPECT_EQ(card->data["maxHp"].toNumber(), c.maxHp);
    EXPECT_EQ(card->data["at"].toNumber(), c.at);
  }
  // The rows after the last tidy: the card arrays and their renderers in card order.
  auto ids = [](const List& row) {
    std::vector<std::string> out;
    for (size_t i = 0; i < row.array.length(); ++i) out.push_back(row.array[i].as<Card>()->id);
    return out;
  };
  EXPECT_EQ(ids(*bf.fightList1), std::vector<std::string>{"c1"});
  EXPECT_EQ(ids(*bf.fightList2), std::vector<std::string>{});
  EXPECT_EQ(ids(*bf.handList), std::vector<std::string>{"c3"});
  ASSERT_EQ(bf.fightList1->numChildren(), 1);
  EXPECT_EQ(bf.fightList1->getChildAt(0).get(), static_cast<Card*>(bf.getSoldier("c1"))->displayObject.get());
  EXPECT_EQ(bf.fightList2->numChildren(), 0);
  EXPECT_EQ(bf.handList->numChildren(), 1);

  EXPECT_EQ(bf.data["round"].toInt32(), 5);
  EXPECT_EQ(bf.roundLabel->text(), "5");
  Hero& own = *bf.camp1->hero;
  Hero& enemy = *bf.camp2->hero;
  EXPECT_EQ(own.data["hp"].toNumber(), 1500);
  EXPECT_EQ(own.data["ap"].toNumber(), 4);
  EXPECT_EQ(own.actionLabel->text(), "4");
  EXPECT_EQ(enemy.data["hp"].toNumber(), 0);
  EXPECT_EQ(enemy.hpLabel->text(), "0/1300");
  for (Beauty* b : {bf.camp1->beauty.get(), bf.camp2->beauty.get()}) {
    EXPECT_EQ(b->data["rage"].toInt32(), 0);
    EXPECT_EQ(b->rageClip->frame(), 0);
  }
  EXPECT_FALSE(bf.shadeLayer->visible());

  struct RuneState {
    const char* id;
    int times;
    bool light, disabled;
  };
  // r1 fired in round 1 and went dark when round 3 began, one of its two triggers used; r2 and r3 fired in round 3
  // with their only trigger and went dark and grey when round 5 began.
  for (const RuneState& r : {RuneState{"r1", 1, false, false}, RuneState{"r2", 1, false, true},
                             RuneState{"r3", 1, false, true}}) {
    SCOPED_TRACE(r.id);
    auto* rune = dynamic_cast<Rune*>(bf.getSoldier(r.id));
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->data["times"].toInt32(), r.times);
    EXPECT_EQ(rune->data["light"].toBoolean(), r.light);
    EXPECT_EQ(rune->data["disabled"].toBoolean(), r.disabled);
    EXPECT_FALSE(rune->data["firstTrigger"].toBoolean());
    EXPECT_EQ(rune->displayObject->runeDisplayer->visible(), r.light);
    EXPECT_EQ(rune->displayObject->clip_rune->disabled(), r.disabled);
  }
  std::printf("ratio %.1f: %zu actions in %.0f ms\n", ratio, n, loop.now() - opened);
  screens::save(*stage, "battle_replay_campaign_end_at_ratio_" + std::to_string(static_cast<int>(ratio * 10)));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Replay, ::testing::Values(1.3, 2.0));

// Every effect package and sound failing to load (none installed): each show goes on without its picture, and the
// battle still reaches its end with every action played once.
TEST_F(Campaign, WithNoEffectInstalledTheCampaignStillPlaysToItsEnd) {
  testsupport::TraceCapture traces;
  const std::filesystem::path bare = setup.installed.string() + "-bare";
  std::error_code ec;
  std::filesystem::create_directories(bare, ec);
  UrlManager::init("/nonexistent/storage", bare.string());
  open(record["init"], 2);
  int starts = 0, ends = 0, completions = 0;
  std::map<int, int> endsOf;
  playback().actionCallback = [&](const std::string& phase, const rt::Value& action) {
    ++(phase == "start" ? starts : ends);
    if (phase == "end") ++endsOf[indexOf(action)];
  };
  playback().play(record["actionList"], [&] { ++completions; });
  const bool finished = runUntil([&] { return completions > 0; }, 600000);
  std::filesystem::remove_all(bare, ec);
  ASSERT_TRUE(finished) << "stalled after " << starts << " actions";
  const int n = static_cast<int>(record["actionList"].length());
  EXPECT_EQ(starts, n);
  EXPECT_EQ(ends, n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(endsOf[i], 1) << "action " << i;
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(traces.has("played as no effect"));
  EXPECT_EQ(dynamic_cast<Card*>(field().getSoldier("c1"))->location(), "fight");
  EXPECT_EQ(dynamic_cast<Card*>(field().getSoldier("e2"))->location(), "die");
  EXPECT_EQ(field().data["round"].toInt32(), 5);
  // The beauty's show without its figure still takes the shade off again: the field is not left black.
  EXPECT_FALSE(field().shadeLayer->visible());
}
