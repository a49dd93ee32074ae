// A full field scrolls: both field rows move together so a card and the one facing it are seen together; a new
// round brings both back to the top.
#include <gtest/gtest.h>

#include <string>

#include "module/fight/player/BattleWorld.h"

using namespace tarvek;

namespace {

// Builds one camp of the opening data. Card ids are the side's prefix and a number from 1, so card
// "c5" sits at list index 4, and the config ids repeat after four cards.
rt::Value campOf(const std::string& side, int cards) {
  const int configs[] = {1001, 1002, 1004, 1005};
  rt::Value list = rt::Value::array();
  for (int i = 0; i < cards; ++i)
    list.push(rt::Value::object({{"id", side + std::to_string(i + 1)}, {"hp", 300}, {"maxHp", 300}, {"level", 1},
                                 {"at", 100}, {"configId", configs[i % 4]}}));
  return rt::Value::object({{"hero", rt::Value::object({{"id", side + "h"}, {"hp", 900}, {"maxHp", 900}, {"level", 3},
                                                        {"name", side}, {"modelId", 900}})},
                            {"cardList", list},
                            {"runeList", rt::Value::array()},
                            {"beauty", rt::Value::object()}});
}

class FieldScroll : public battletest::BattleWorld {
protected:
  // Only the first camp has enough cards to overflow the rows. The second camp's single card is
  // never moved, so its row can scroll only by following the other.
  FieldScroll() { open(rt::Value::object({{"m1", campOf("c", 6)}, {"m2", campOf("e", 1)}}), 2); }

  bool play(const rt::Value& list) {
    bool done = false;
    playback().play(list, [&] { done = true; });
    // done is set by the playback's callback, and false comes back if that has not happened within
    // 30000 ms of the limit.
    return runUntil([&] { return done; }, 30000);
  }
  static rt::Value to(const std::string& id, const char* zone) {
    return rt::Value::object({{"type", "moveCard"}, {"cardId", id}, {"to", zone}});
  }
  static rt::Value hp(const std::string& id, int v) {
    return rt::Value::object({{"type", "setAttribute"}, {"soldierId", id}, {"attribute", "hp"}, {"value", v}});
  }
  // Both rows must report the same index before either can stand for the pair; a mismatch is
  // recorded here and the test goes on.
  int offsets() {
    EXPECT_EQ(field().fightList1->offsetIndex, field().fightList2->offsetIndex);
    return field().fightList1->offsetIndex;
  }
};

}  // namespace

TEST_F(FieldScroll, BothRowsScrollTogetherToTheCardThatActs) {
  rt::Value opening = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 1}})});
  // Four cards fill the visible rows 0 to 3 exactly, so the offset is still 0 afterwards.
  for (int i = 1; i <= 4; ++i)
    for (const char* zone : {"heap", "hand", "fight"}) opening.push(to("c" + std::to_string(i), zone));
  ASSERT_TRUE(play(opening));
  EXPECT_EQ(offsets(), 0);
  struct Step {
    const char* name;
    rt::Value actions;
    int offset;
  };
  // The steps share one battle, so each starts from the offset the last one left. A card below the
  // window becomes its fourth row: index 4 gives 4 - 3 = 1. A card above it becomes the first row.
  // At offset 2 the window holds indices 2 to 5, so index 3 moves nothing.
  const Step steps[] = {
      {"a fifth card enters: its slot is brought to the bottom row", rt::Value::array({to("c5", "heap"), to("c5", "hand"), to("c5", "fight")}), 1},
      {"a sixth", rt::Value::array({to("c6", "heap"), to("c6", "hand"), to("c6", "fight")}), 2},
      {"the card at index 0 changes: back to row 0", rt::Value::array({hp("c1", 200)}), 0},
      {"the card at index 5 changes: it becomes the last visible row", rt::Value::array({hp("c6", 250)}), 2},
      {"the card at index 3 is in view: no scroll", rt::Value::array({hp("c4", 120)}), 2},
      {"a new round: both rows back to the top", rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 2}})}), 0},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(play(s.actions)) << s.name;
    EXPECT_EQ(offsets(), s.offset) << s.name;
    // Equal row indices could still hide different pixel positions, so the scroll distances are
    // compared as well.
    EXPECT_DOUBLE_EQ(field().fightList1->scrollOffset(), field().fightList2->scrollOffset()) << s.name;
  }
}
