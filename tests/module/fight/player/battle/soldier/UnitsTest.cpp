// The battle units as the record drives them: breaches of the record, hits without effect or with repeated
// targets, hero and card values, rune glows over the rounds, the beauty's skill and standing effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/module/fight/FightLeftItemRendererUI.h"
#include "module/fight/player/BattleWorld.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "support/Screens.h"

using namespace tarvek;

namespace {

rt::Value act(std::initializer_list<std::pair<std::string, rt::Value>> fields) { return rt::Value::object(fields); }
// Builds the array of unit ids that a useSkill action carries as its targetList, keeping order and
// duplicates.
rt::Value ids(std::initializer_list<const char*> list) {
  rt::Value out = rt::Value::array();
  for (const char* i : list) out.push(i);
  return out;
}

// Opens the campaign battle and brings it to a common starting point for every test: c1 and e1 on
// the field, c2 still in the heap, round 1. Tests then play further actions and look at the units
// through the accessors below.
class Units : public battletest::BattleWorld {
protected:
  Units() {
    open(testsupport::loadJsonFixture("battles/campaign.json")["init"], 2);
    // Each card walks heap, hand, fight because a card enters the field by way of the hand. The
    // opening holds 1 + 6 + 1 = 8 actions with indices 0 to 7, so the first action a test plays
    // has index 8.
    rt::Value opening = rt::Value::array({act({{"type", "setRound"}, {"round", 1}})});
    for (const char* id : {"c1", "e1"})
      for (const char* zone : {"heap", "hand", "fight"}) opening.push(move(id, zone));
    opening.push(move("c2", "heap"));
    // A constructor cannot use the ASSERT macros, since they return from the function, so a failed
    // opening is recorded and the test body still runs.
    EXPECT_TRUE(play(opening));
  }
  static rt::Value move(const char* id, const char* to) { return act({{"type", "moveCard"}, {"cardId", id}, {"to", to}}); }
  /// Plays the list to its end within the limit; the index of its first action in the battle is `played`.
  bool play(const rt::Value& list, double limitMs = 20000) {
    bool done = false;
    playback().play(list, [&] { done = true; });
    const bool ok = runUntil([&] { return done; }, limitMs);
    // Advances by the list's length whether or not it finished in time. Lists handed straight to
    // playback().play are not counted, so a test that does so cannot derive a trace index from
    // played afterwards.
    played += static_cast<int>(list.length());
    return ok;
  }
  // The id must name a card, because the cast result is dereferenced without a check. The same
  // holds for rune() and its ids.
  Card& card(const char* id) { return *dynamic_cast<Card*>(field().getSoldier(id)); }
  // Camp 1 is the first camp; every other number gives the second.
  Hero& hero(int camp) { return *(camp == 1 ? field().camp1 : field().camp2)->hero; }
  Rune& rune(const char* id) { return *dynamic_cast<Rune*>(field().getSoldier(id)); }

  int played = 0;
};

}  // namespace

TEST_F(Units, ABreachOfTheRecordIsTracedWithItsIndexAndCompletesKeepingAValueThatHasAPlace) {
  struct Case {
    rt::Value action;
    const char* traced;
  };
  // Each row is exactly one action, which lets the check below find the trace of row i at index
  // first + i. The actions are all played in one list, so a breach that stopped the playback would
  // fail the rows after it.
  const Case cases[] = {
      {act({{"type", "explode"}}), "(explode): the type is none of the seven"},
      {move("zz", "hand"), "(moveCard): no unit carries the id \"zz\""},
      {move("h1", "hand"), "(moveCard): \"h1\" is a hero, not a card"},
      {act({{"type", "setAttribute"}, {"soldierId", "r1"}, {"attribute", "hp"}, {"value", 5}}), "(setAttribute): 不支持的操作异常"},
      {act({{"type", "setAttribute"}, {"soldierId", "c2"}, {"attribute", "hp"}, {"value", 77}}), "(setAttribute): 不正确的状态异常"},
      {act({{"type", "setAttribute"}, {"soldierId", "h1"}, {"attribute", "at"}, {"value", 3}}), "(setAttribute): 不正确的状态异常"},
      {act({{"type", "setAttribute"}, {"soldierId", "b1"}, {"attribute", "maxRage"}, {"value", 120}}), "(setAttribute): 不正确的状态异常"},
      {act({{"type", "modifySkill"}, {"soldierId", "h1"}, {"operate", "add"}, {"skillConfigId", 5002}}), "(modifySkill): 不支持的操作异常"},
      {act({{"type", "counterSuppress"}, {"sponsorId", "r1"}}), "(counterSuppress): 不支持的操作异常"},
      {act({{"type", "useSkill"}, {"sponsorId", "c1"}, {"targetList", ids({"ghost", "e1"})}, {"skillConfigId", 71}}),
       "(useSkill): no unit carries the target id \"ghost\"; left out"},
  };
  testsupport::TraceCapture traces;
  rt::Value list = rt::Value::array();
  for (const Case& c : cases) list.push(c.action);
  // Taken before play, which moves played past the whole list. With the eight opening actions the
  // ten rows are traced as 8 to 17.
  const int first = played;
  ASSERT_TRUE(play(list));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(traces.has("battle action " + std::to_string(first + static_cast<int>(i)) + " " + cases[i].traced))
        << cases[i].traced;
  // The values with somewhere to go were kept: the card off the field, the beauty's record.
  EXPECT_EQ(card("c2").data["hp"].toInt32(), 77);
  EXPECT_EQ(field().camp1->beauty->data["maxRage"].toInt32(), 120);
  // The refused hero value had no place to go, so no field was created for it, unlike the two
  // values above that were refused but kept.
  EXPECT_FALSE(hero(1).data.has("at"));
}

TEST_F(Units, AHitWithoutEffectOrSoundAndAHitNamingATargetThriceEachShakeTheTargetOnce) {
  Card& e1 = card("e1");
  // The resting place is read before any hit, as both cases must bring the card back to precisely
  // this point.
  const double homeX = e1.displayObject->x(), homeY = e1.displayObject->y();
  struct Case {
    const char* name;
    int skill;
    rt::Value targets;
  };
  const Case cases[] = {
      {"a skill row with neither effect nor sound", 6002, ids({"e1"})},
      {"the same target three times", 71, ids({"e1", "e1", "e1"})},
  };
  for (const Case& c : cases) {
    testsupport::TraceCapture traces;
    bool done = false;
    bool shaken = false;
    playback().play(rt::Value::array({act({{"type", "useSkill"}, {"sponsorId", "c1"}, {"targetList", c.targets},
                                           {"skillConfigId", c.skill}})}),
                    [&] { done = true; });
    ASSERT_TRUE(runUntil([&] {
      // The shake exists only while the action plays, so the position is sampled each time the
      // condition is evaluated, and |= keeps one displaced sample even after the card is home
      // again.
      shaken |= e1.displayObject->x() != homeX || e1.displayObject->y() != homeY;
      return done;
    }, 5000)) << c.name;
    EXPECT_TRUE(shaken) << c.name;
    // Exact equality is intended: a shake that restored a slightly different position would add up
    // over many hits.
    EXPECT_EQ(e1.displayObject->x(), homeX) << c.name;
    EXPECT_EQ(e1.displayObject->y(), homeY) << c.name;
    // This text marks an action that completed although its show failed, so its absence tells that
    // the missing effect or sound was handled as a normal case.
    EXPECT_FALSE(traces.has("played without its show")) << c.name;
  }
}

TEST_F(Units, HeroHitPointsShowHiddenFromTheLimitAndAnimateToTheExactValue) {
  Hero& own = hero(1);
  EXPECT_EQ(own.actionLabel->text(), "0");  // the record gives no action points before their first change
  struct Case {
    int maxHp;
    const char* label;
    double bar;
  };
  // A maximum of 999999999 hides both numbers and fills the bar; one less shows them, with the bar
  // at 1500 / 999999998. The backslashes in the literal keep two question marks and a slash from
  // being read as a trigraph.
  for (const Case& c : {Case{999999999, "?\?\?/?\?\?", 1}, Case{999999998, "1500/999999998", 1500 / 999999998.0}}) {
    ASSERT_TRUE(play(rt::Value::array({act({{"type", "setAttribute"}, {"soldierId", "h1"}, {"attribute", "maxHp"},
                                            {"value", c.maxHp}})})));
    EXPECT_EQ(own.hpLabel->text(), c.label);
    EXPECT_DOUBLE_EQ(own.hpProgress->value(), c.bar);
  }
  // Brings the hero back to a plain maximum and to 100 hit points, so that the timed change below
  // has a known start.
  ASSERT_TRUE(play(rt::Value::array({act({{"type", "setAttribute"}, {"soldierId", "h1"}, {"attribute", "maxHp"},
                                          {"value", 1500}}),
                                     act({{"type", "setAttribute"}, {"soldierId", "h1"}, {"attribute", "hp"},
                                          {"value", 100}})})));
  // 0.3 s at ratio 2: done after 0.15 s, passing through falling values, ending at exactly 37.
  bool done = false;
  const double t0 = loop.now();
  playback().play(rt::Value::array({act({{"type", "setAttribute"}, {"soldierId", "h1"}, {"attribute", "hp"},
                                         {"value", 37}})}),
                  [&] { done = true; });
  // At 80 of about 150 ms the value is still on its way, so it must lie strictly between 100 and
  // 37.
  loop.advance(80);
  const double mid = own.data["hp"].toNumber();
  EXPECT_LT(mid, 100);
  EXPECT_GT(mid, 37);
  ASSERT_TRUE(runUntil([&] { return done; }, 1000));
  // The 40 ms of tolerance allows for frame steps around the nominal 150 ms; the value itself must
  // be exact.
  EXPECT_NEAR(loop.now() - t0, 150, 40);
  EXPECT_EQ(own.data["hp"].toNumber(), 37);
  EXPECT_EQ(own.hpLabel->text(), "37/1500");
}

TEST_F(Units, AFieldCardsAttackIsRedAboveItsStartAndWhiteAtIt) {
  auto& view = dynamic_cast<module::fight::FightLeftItemRendererUI&>(*card("c1").displayObject);
  // The card starts with an attack of 110, so 150 is above it, 60 below it and 110 equal to it.
  // The equal case comes last, which also shows that the colour returns to white after having been
  // changed.
  for (auto [at, colour] : {std::pair{150, 0xFF0000u}, {60, 0x17F1FFu}, {110, 0xFFFFFFu}}) {
    ASSERT_TRUE(play(rt::Value::array(
        {act({{"type", "setAttribute"}, {"soldierId", "c1"}, {"attribute", "at"}, {"value", at}})})));
    EXPECT_EQ(view.label_attack->text(), std::to_string(at));
    EXPECT_EQ(view.label_attack->color(), colour) << at;
  }
}

// A rune lit in round n goes dark when round n + 2 begins. r2 fires in round 3 only and is dark in
// round 5; r1 fires in 3 and again in 4, so it is lit in 5 and dark in 6. Both have then used up
// their triggers and are disabled.
TEST_F(Units, ARuneStaysLitTwoRoundsFromItsLastTriggerAndGreysWhenUsedUp) {
  auto fire = [](const char* id) {
    return act({{"type", "useSkill"}, {"sponsorId", id}, {"targetList", ids({"e1"})}, {"skillConfigId", 5101}});
  };
  auto round = [](int r) { return act({{"type", "setRound"}, {"round", r}}); };
  Rune& r1 = rune("r1");  // two triggers allowed
  Rune& r2 = rune("r2");  // one
  bool banner = false;
  bool fired = false;
  // Played directly instead of through play(), because the banner is on the effect layer only
  // while the action runs and has to be caught from inside the wait.
  playback().play(rt::Value::array({round(3), fire("r1")}), [&] { fired = true; });
  ASSERT_TRUE(runUntil([&] {
    if (!banner && field().effectLayer->numChildren() > 0) {
      banner = true;
      // Advancing the loop inside the condition lets the banner develop before the picture is
      // saved. The banner flag is set first, so this happens once.
      loop.advance(300);
      screens::save(*stage, "battle_rune_first_trigger_banner");
    }
    return fired;
  }, 10000));
  EXPECT_TRUE(banner);
  // Still round 3, so r2's two rounds are counted from the same round as r1's first trigger.
  ASSERT_TRUE(play(rt::Value::array({fire("r2")})));
  EXPECT_TRUE(r1.displayObject->runeDisplayer->visible());
  ASSERT_TRUE(play(rt::Value::array({round(4), fire("r1")})));
  EXPECT_TRUE(r1.data["light"].toBoolean());
  ASSERT_TRUE(play(rt::Value::array({round(5)})));
  EXPECT_TRUE(r1.data["light"].toBoolean());  // fired again in round 4
  EXPECT_FALSE(r2.data["light"].toBoolean());
  EXPECT_TRUE(r2.data["disabled"].toBoolean());
  EXPECT_TRUE(r2.displayObject->clip_rune->disabled());
  ASSERT_TRUE(play(rt::Value::array({round(6)})));
  EXPECT_FALSE(r1.data["light"].toBoolean());
  EXPECT_TRUE(r1.data["disabled"].toBoolean());
  EXPECT_FALSE(r1.displayObject->runeDisplayer->visible());
}

TEST_F(Units, ABeautysSkillDarkensTheFieldUnderItsFigureThenBurstsAndHits) {
  bool done = false, shaded = false;
  playback().play(rt::Value::array({act({{"type", "useSkill"}, {"sponsorId", "b1"}, {"targetList", ids({"e1", "h2"})},
                                         {"skillConfigId", 6001}})}),
                  [&] { done = true; });
  // The shade is gone again by the time the action completes, so the wait itself has to notice it.
  // The first sighting advances 200 ms for the picture, and shaded keeps that from being repeated.
  ASSERT_TRUE(runUntil([&] {
    if (field().shadeLayer->visible() && !shaded) {
      shaded = true;
      loop.advance(200);
      screens::save(*stage, "battle_beauty_skill_figure_over_the_shade");
    }
    return done;
  }, 10000));
  EXPECT_TRUE(shaded);
  EXPECT_FALSE(field().shadeLayer->visible());
  // Everything the skill put on the effect layer must have been taken off by the time the action
  // reports completion.
  EXPECT_EQ(field().effectLayer->numChildren(), 0);
  EXPECT_EQ(playback().battleUI->backGroundImage->y(), 0);  // the shake ended where it began
}

TEST_F(Units, AStepThatFailsAfterTheShowBeganEndsItsActionAndTheBattleGoesOn) {
  // The card's row has lost track of it: the flight to the heap ends in a refused removal.
  CardContainer::removeFromArray(field().fightList1->array, rt::Value(field().camp1->cardContainer->cardRef("c1")));
  testsupport::TraceCapture traces;
  // The failing move is the first of the two actions, so its index is the count before play. The
  // setRound after it proves that the playback went on.
  const int index = played;
  ASSERT_TRUE(play(rt::Value::array({move("c1", "heap"), act({{"type", "setRound"}, {"round", 2}})})));
  EXPECT_TRUE(traces.has("battle action " + std::to_string(index) + " (moveCard): 不正确的状态异常; played without its show"));
  // The zone is set only once the move succeeds, so after the refused removal the card still
  // counts as being on the field.
  EXPECT_EQ(card("c1").location(), "fight");
  EXPECT_EQ(field().data["round"].toInt32(), 2);
}

TEST_F(Units, AStandingEffectAddedTwiceIsTakenOffOldestFirst) {
  auto modify = [](const char* operate) {
    return act({{"type", "modifySkill"}, {"soldierId", "c1"}, {"operate", operate}, {"skillConfigId", 5002}});
  };
  // Returns the list by value, so each call shows the state at that moment and a copy taken
  // earlier does not change with the card.
  auto effects = [&] { return card("c1").skillDisplayers[5002]; };
  ASSERT_TRUE(play(rt::Value::array({modify("add")})));
  ASSERT_EQ(effects().size(), 1u);
  // Held on to so that it can still be examined after the removal below has taken it out of the
  // card's list.
  const auto first = effects()[0];
  ASSERT_TRUE(play(rt::Value::array({modify("add")})));
  ASSERT_EQ(effects().size(), 2u);
  const auto second = effects()[1];
  EXPECT_NE(first, second);
  EXPECT_EQ(first->parent(), card("c1").displayObject.get());
  EXPECT_EQ(second->parent(), card("c1").displayObject.get());
  // Each played once and left its last frame on the card.
  loop.advance(3000);
  EXPECT_NE(first->clip(), nullptr);
  EXPECT_NE(second->clip(), nullptr);
  // One remove takes off one effect although both have the same skill id. The older one leaves the
  // list and the card, while the newer stays attached with its last frame.
  ASSERT_TRUE(play(rt::Value::array({modify("remove")})));
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0], second);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->parent(), card("c1").displayObject.get());
  EXPECT_NE(second->clip(), nullptr);
}
