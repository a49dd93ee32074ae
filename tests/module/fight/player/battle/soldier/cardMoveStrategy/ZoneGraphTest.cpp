// The zones a card may move between: every accepted move animates and then sets the zone; a refused one is traced
// with its action's index and completes at once, the zone unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/fight/player/BattleWorld.h"
#include "module/fight/player/battle/soldier/Card.h"

using namespace tarvek;

namespace {

class ZoneGraph : public battletest::BattleWorld {
protected:
  rt::Value init = testsupport::loadJsonFixture("battles/campaign.json")["init"];

  static rt::Value moves(const std::string& card, const std::vector<std::string>& zones) {
    rt::Value list = rt::Value::array();
    for (const auto& z : zones) list.push(rt::Value::object({{"type", "moveCard"}, {"cardId", card}, {"to", z}}));
    return list;
  }
  /// Plays the list to its end; the virtual time it took.
  double playAll(const rt::Value& list) {
    bool done = false;
    const double t0 = loop.now();
    playback().play(list, [&] { done = true; });
    EXPECT_TRUE(runUntil([&] { return done; }, 20000));
    return loop.now() - t0;
  }
};

}  // namespace

TEST_F(ZoneGraph, AcceptedMovesAnimateAndSetTheZoneRefusedOnesCompleteUnshown) {
  struct Case {
    const char* card;
    std::vector<std::string> path;  // the moves that bring the card to the source zone
    const char* to;
    const char* after;              // the zone once the move is over
    bool shown;                     // flights or effects on the effect layer, and time taken
    bool refused;
  };
  const Case cases[] = {
      {"c1", {}, "heap", "heap", false, false},
      {"c1", {}, "hand", "", false, true},
      {"c1", {"heap"}, "hand", "hand", true, false},
      {"c1", {"heap"}, "fight", "heap", false, true},
      {"c1", {"heap"}, "outer", "heap", false, true},
      {"c1", {"heap", "hand"}, "prepare", "hand", false, false},
      {"c1", {"heap", "hand"}, "heap", "hand", false, true},
      {"c1", {"heap", "hand"}, "fight", "fight", true, false},
      {"c1", {"heap", "hand", "fight"}, "heap", "heap", true, false},
      {"c1", {"heap", "hand", "fight"}, "die", "die", true, false},
      {"c1", {"heap", "hand", "fight", "die"}, "heap", "heap", true, false},
      {"c1", {"heap", "hand", "fight", "die"}, "hand", "hand", true, false},
      {"c1", {"heap", "hand", "fight", "die"}, "fight", "fight", true, false},
      {"c1", {"heap", "hand", "fight", "die"}, "die", "die", false, true},
      {"c1", {"heap", "hand", "fight", "die"}, "limbo", "die", false, true},
      // The enemy has no hand row: its card only changes zone.
      {"e1", {"heap"}, "hand", "hand", false, false},
      {"e1", {"heap", "hand"}, "fight", "fight", true, false},
  };
  for (const Case& c : cases) {
    std::string name = std::string(c.card) + ":";
    for (const auto& z : c.path) name += " " + z;
    name += " -> " + std::string(c.to);
    SCOPED_TRACE(name);
    open(init, 2);
    if (HasFatalFailure()) return;
    // The first action of a battle waits for the start animation.
    rt::Value before = moves(c.card, c.path);
    before.asArray()->dense.insert(before.asArray()->dense.begin(), rt::Value::object({{"type", "setRound"}, {"round", 1}}));
    playAll(before);
    auto* card = dynamic_cast<Card*>(field().getSoldier(c.card));
    ASSERT_NE(card, nullptr);

    testsupport::TraceCapture traces;
    size_t mostOnLayer = 0;
    auto id = loop.addFrameListener([&] { mostOnLayer = std::max<size_t>(mostOnLayer, field().effectLayer->numChildren()); });
    const double took = playAll(moves(c.card, {c.to}));
    loop.removeFrameListener(id);

    EXPECT_EQ(card->location(), c.after);
    const std::string refusal = "battle action " + std::to_string(c.path.size() + 1) + " (moveCard)";
    EXPECT_EQ(traces.has(refusal), c.refused);
    if (c.shown) {
      EXPECT_GT(mostOnLayer, 0u);
      EXPECT_GT(took, 100);
    } else {
      EXPECT_LT(took, 50);
    }
    playback().close();
  }
}
