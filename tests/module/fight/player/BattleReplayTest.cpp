// The recorded campaign battle played headless to its end, as the battle control plays a replay: one action at a
// time through the playback controller, at normal and at double speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
  playback().play(record["actionList"], [&] { ++completions; });
  ASSERT_TRUE(runUntil([&] { return completions > 0; }, 600000)) << "stalled after " << trace.size() << " actions";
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
      {"c1", "fight", 80, 330, 110}, {"c2", "heap", 550, 550, 220}, {"c3", "hand", 200, 200, 80},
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

  EXPECT_EQ(bf.data["round"].toInt32(), 4);
  EXPECT_EQ(bf.roundLabel->text(), "4");
  Hero& own = *bf.camp1->hero;
  Hero& enemy = *bf.camp2->hero;
  EXPECT_EQ(own.data["hp"].toNumber(), 1500);
  EXPECT_EQ(own.data["ap"].toNumber(), 4);
  EXPECT_EQ(own.actionLabel->text(), "4");
  EXPECT_EQ(enemy.data["hp"].toNumber(), 0);
  EXPECT_EQ(enemy.hpLabel->text(), "0/1300");
  EXPECT_EQ(bf.camp1->beauty->data["rage"].toInt32(), 0);
  EXPECT_EQ(bf.camp1->beauty->rageClip->frame(), 0);

  struct RuneState {
    const char* id;
    int times;
    bool light, disabled;
  };
  // r1 fired in round 1 and went dark when round 3 began, one of its two triggers used; r2 and r3 fired in round 3
  // and stay lit, the battle ending in round 4.
  for (const RuneState& r : {RuneState{"r1", 1, false, false}, RuneState{"r2", 1, true, false},
                             RuneState{"r3", 1, true, false}}) {
    SCOPED_TRACE(r.id);
    auto* rune = dynamic_cast<Rune*>(bf.getSoldier(r.id));
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->data["times"].toInt32(), r.times);
    EXPECT_EQ(rune->data["light"].toBoolean(), r.light);
    EXPECT_EQ(rune->data["disabled"].toBoolean(), r.disabled);
    EXPECT_FALSE(rune->data["firstTrigger"].toBoolean());
    EXPECT_EQ(rune->displayObject->runeDisplayer->visible(), r.light);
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
  playback().actionCallback = [&](const std::string& phase, const rt::Value&) { ++(phase == "start" ? starts : ends); };
  playback().play(record["actionList"], [&] { ++completions; });
  const bool finished = runUntil([&] { return completions > 0; }, 600000);
  std::filesystem::remove_all(bare, ec);
  ASSERT_TRUE(finished) << "stalled after " << starts << " actions";
  const int n = static_cast<int>(record["actionList"].length());
  EXPECT_EQ(starts, n);
  EXPECT_EQ(ends, n);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(traces.has("played as no effect"));
  EXPECT_EQ(dynamic_cast<Card*>(field().getSoldier("c1"))->location(), "fight");
  EXPECT_EQ(dynamic_cast<Card*>(field().getSoldier("e2"))->location(), "die");
  EXPECT_EQ(field().data["round"].toInt32(), 4);
  // The beauty's show without its figure still takes the shade off again: the field is not left black.
  EXPECT_FALSE(field().shadeLayer->visible());
}
