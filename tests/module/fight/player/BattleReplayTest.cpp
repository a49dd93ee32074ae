// The recorded campaign battle played headless to its end, as the battle control plays a replay: one action at a
// time through the playback controller, at normal and at double speed.
#include <gtest/gtest.h>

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
#include "support/Screens.h"

using namespace tarvek;

namespace {

struct Entry {
  int index;
  std::string type;
  double start = -1, end = -1;
  int starts = 0, ends = 0;
};

class Replay : public battletest::BattleWorld, public ::testing::WithParamInterface<double> {
protected:
  rt::Value record = testsupport::loadJsonFixture("battles/campaign.json");

  int indexOf(const rt::Value& action) const {
    rt::Value list = record["actionList"];
    for (size_t i = 0; i < list.length(); ++i)
      if (list[i] == action) return static_cast<int>(i);
    return -1;
  }
};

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
  // The start animation runs before the first action reaches the player.
  bool startShown = false;
  const double opened = loop.now();
  playback().play(record["actionList"], [&] { ++completions; });
  loop.advance(1);
  startShown = !trace.empty() && trace[0].end < 0;
  ASSERT_TRUE(runUntil([&] { return completions > 0; }, 600000)) << "stalled after " << trace.size() << " actions";
  EXPECT_TRUE(startShown);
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
  std::printf("ratio %.1f: %zu actions in %.0f ms\n", ratio, n, loop.now() - opened);
  screens::save(*stage, "battle_replay_campaign_end_at_ratio_" + std::to_string(static_cast<int>(ratio * 10)));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Replay, ::testing::Values(1.3, 2.0));
