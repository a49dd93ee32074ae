// The tutorial's overlays as a tap meets them, the dialogue's two styles, the story panel's typing and the
// scripts' check.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideMovie.h"
#include "module/guide/GuideScripts.h"
#include "module/guide/GuideShade.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/text/Utf16.h"

using tarvek::GuideShade;

namespace {

// What a tap at a point reaches: the shade (or a blocker on it), or the control below.
TEST(GuideShadeTaps, TheHoleLetsThroughAndEveryDrawnPartBlocksEvenAtAlphaZero) {
  // A row gives the shade's constructor arguments, then the tap and whether it must reach the
  // control below. In these rows shapeType 0 cuts a rectangle and 1 a circle, while 2 cuts
  // nothing; `other` is empty or a second rectangle as x, y, width, height.
  struct Case {
    const char* name;
    int shapeType;
    rt::Point point;
    double w, h, radius;
    std::vector<double> other;
    double alpha;
    rt::Point tap;
    bool reachesBelow;
  };
  // For shape 0 the point is the hole's top-left corner: 287 + 98 and 853 + 98 make it span
  // 287..385 by 853..951, so (330, 900) is inside. For shape 1 it is the centre: (340, 490) lies
  // about 28 from (320, 480), within the radius of 60, and (320, 560) lies 80 away. In the overlap
  // rows the squares 100..200 and 150..250 share 150..200, where the shade is solid again, so
  // (175, 175) is blocked and (120, 120) passes.
  const Case cases[] = {
      {"inside a rectangle hole", 0, {287, 853}, 98, 98, 1, {}, 0.35, {330, 900}, true},
      {"outside it, shade at alpha 0", 0, {287, 853}, 98, 98, 1, {}, 0, {100, 100}, false},
      {"inside a circle hole", 1, {320, 480}, 1, 1, 60, {}, 0.35, {340, 490}, true},
      {"outside the circle", 1, {320, 480}, 1, 1, 60, {}, 0.35, {320, 560}, false},
      {"second rectangle, alone", 0, {0, 0}, 0, 0, 1, {400, 100, 50, 50}, 0.35, {420, 120}, true},
      {"where the second rectangle overlaps the hole", 0, {100, 100}, 100, 100, 1, {150, 150, 100, 100}, 0.35,
       {175, 175}, false},
      {"hole but not the overlap", 0, {100, 100}, 100, 100, 1, {150, 150, 100, 100}, 0.35, {120, 120}, true},
      {"zero-sized rectangle: no hole", 0, {300, 300}, 0, 0, 1, {}, 0, {300, 300}, false},
      {"no hole shape", 2, {300, 300}, 100, 100, 1, {}, 0.35, {350, 350}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stage for each row, so that no earlier shade is left to take the tap.
    auto stage = rt::Stage::create();
    auto below = std::make_shared<rt::Sprite>();
    below->graphics().beginFill(0x00FF00, 1);
    below->graphics().drawRect(0, 0, 640, 960);
    below->graphics().endFill();
    stage->addChild(below);
    auto shade = std::make_shared<GuideShade>(c.shapeType, c.point, c.w, c.h, c.radius, c.other, c.alpha);
    stage->addChild(shade);
    // The shade was added after the full-screen sprite and so lies above it; the sprite can be hit
    // only where the shade lets the point through.
    rt::InteractiveObject* hit = stage->hitTarget(c.tap.x, c.tap.y);
    EXPECT_EQ(hit == below.get(), c.reachesBelow);
    // Needed beside the check above: a tap that hit nothing at all would satisfy "not the sprite
    // below", but it fails here.
    EXPECT_EQ(hit == shade.get(), !c.reachesBelow);
  }
}

TEST(GuideShadeTaps, AnUntappableOverlayOverTheHoleLetsTheTapThrough) {
  auto stage = rt::Stage::create();
  auto below = std::make_shared<rt::Sprite>();
  below->graphics().beginFill(0x00FF00, 1);
  below->graphics().drawRect(0, 0, 640, 960);
  below->graphics().endFill();
  stage->addChild(below);
  // This hole spans 287..385 by 853..951, so the tap at (330, 860) falls inside it.
  stage->addChild(std::make_shared<GuideShade>(0, rt::Point{287, 853}, 98, 98));
  // As the bubble lies: over the hole, taking no taps itself nor through its children.
  auto bubble = std::make_shared<rt::Sprite>();
  auto board = std::make_shared<rt::Sprite>();
  board->graphics().beginFill(0x332211, 0.9);
  // The board covers y 715 to 865 and therefore the tap at y 860. It is drawn and lies on top, so
  // only the two mouse switches below keep it from taking the tap.
  board->graphics().drawRect(0, 715, 640, 150);
  board->graphics().endFill();
  bubble->addChild(board);
  bubble->setMouseEnabled(false);
  // Switching off the bubble alone would not be enough, since the drawn area belongs to its child,
  // the board.
  bubble->setMouseChildren(false);
  stage->addChild(bubble);
  EXPECT_EQ(stage->hitTarget(330, 860), below.get());
  // At (285, 850) the blocker spans 285..393 by 850..958, which encloses the whole hole. Added
  // last, it lies above the bubble too.
  auto blocker = std::make_shared<tarvek::GuideMask>(108, 108);
  blocker->setX(285);
  blocker->setY(850);
  stage->addChild(blocker);
  EXPECT_EQ(stage->hitTarget(330, 860), blocker.get()) << "the two-card check's blocker";
}

TEST(GuideDiologueStyles, TheSpeakerSideTheTextPlaceAndThePromptEdge) {
  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    auto box = std::make_shared<rt::Sprite>();
    box->graphics().beginFill(0, 1);
    box->graphics().drawRect(0, 0, 492, 150);
    box->graphics().endFill();
    auto figure = std::make_shared<rt::Sprite>();
    figure->graphics().beginFill(0, 1);
    figure->graphics().drawRect(0, 0, 150, 200);
    figure->graphics().endFill();
    tarvek::GuideDiologue d(box, figure, style == 0);
    // Read before style() places the figure, which in style 0 reaches x 384 + 150 = 534, beyond
    // the box's edge at 492.
    const double width = d.width();
    d.content("    主公，请看。");
    d.style(style);
    EXPECT_EQ(d.txt()->text(), "    主公，请看。");
    EXPECT_DOUBLE_EQ(d.txt()->x(), style == 0 ? 10 : 140);
    EXPECT_DOUBLE_EQ(d.figure()->x(), style == 0 ? 384 : -75);
    EXPECT_DOUBLE_EQ(d.figure()->y(), -145);
    // Compares right edges, so the prompt must end where the text field ends in both styles,
    // although the field itself moves from x 10 to 140.
    EXPECT_DOUBLE_EQ(d.prompt()->x() + d.prompt()->width(), d.txt()->x() + d.txt()->width());
    EXPECT_EQ(d.prompt()->visible(), style == 0) << "a dialogue that takes no tap shows no prompt";
    // The engine's placement: 74 from the right edge, or at x 74.
    const double x = style == 0 ? 640 - width - 74 : 74;
    // In style 0 this is 640 - 492 - 74 = 74, which holds only while width() reports the box's own
    // 492.
    EXPECT_DOUBLE_EQ(x, 74) << "a 492-wide box stands at the same margin either way";
  }
}

TEST(GuideMovieTyping, OneUnitPerTickAndAnEmptyTextCompletesAtTheFirstTick) {
  // With the virtual clock, time passes only through advance(), so the tick boundaries can be
  // tested to the millisecond.
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  auto emptyText = std::make_shared<tarvek::GuideMovie>(nullptr, nullptr, "");
  auto& empty = *emptyText;
  loop.advance(149);
  EXPECT_EQ(empty.completions(), 0);
  loop.advance(1);
  EXPECT_EQ(empty.completions(), 1) << "done at 150 ms";

  // Five UTF-16 units in all: three characters of one unit each, then a surrogate pair.
  auto typed = std::make_shared<tarvek::GuideMovie>(nullptr, nullptr, "虎牢关𠀀");
  auto& movie = *typed;  // the last character is two units
  loop.advance(150);
  EXPECT_EQ(movie.content()->text(), "虎");
  loop.advance(300);
  EXPECT_EQ(movie.content()->text(), "虎牢关");
  // 750 ms have now passed for this panel, five ticks for five units. Completion takes one more
  // tick after the last unit, just as the empty text needed one tick.
  loop.advance(300);
  EXPECT_EQ(movie.completions(), 0);
  loop.advance(150);
  EXPECT_EQ(movie.completions(), 1);
  EXPECT_EQ(movie.content()->text(), "虎牢关𠀀");
  EXPECT_FALSE(movie.btn()->visible());
  movie.contentType(1);
  EXPECT_TRUE(movie.btn()->visible()) << "the closing text's skip button shows at once";
}

TEST(GuideScriptsCheck, TheShippedListsPassAndBadDataIsNamed) {
  std::vector<std::string> problems;
  auto shipped = tarvek::GuideScripts::builtIn(&problems);
  ASSERT_TRUE(shipped.has_value());
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(shipped->list("fightguide").size(), 19u);
  EXPECT_EQ(shipped->list("mapguide").size(), 9u);

  // One good file, then one fault at a time in the prologue's second step.
  const std::string good = rt::toJson(*rt::parseJson(
      R"({"chapterStep": {}, "lists": {"fightguide": [{}, {}], "mapguide": [{}], "firstFightOver": [{}],
          "returnLevel": [{}], "secondLevelOver": [{}], "beautyInteract": [{}], "returnLevel2": [{}],
          "getLevelGift": [{}], "shopBought": [{}], "returnChapter": [{}], "returnAfterStrength": [{}],
          "forthFight": [{}]}})"));
  // The base must give no problems, or the exact comparisons below would see more than the planted
  // fault.
  EXPECT_TRUE(tarvek::GuideScripts::check(*rt::parseJson(good)).empty());
  const struct {
    const char* step;
    const char* named;
  } faults[] = {
      {R"({"colour": 1})", "list \"fightguide\" step 2: unknown key \"colour\""},
      {R"({"disDrag": "mapList"})", "list \"fightguide\" step 2: unknown disDrag \"mapList\""},
      {R"({"model": "caocao"})", "list \"fightguide\" step 2: unknown model \"caocao\""},
      {R"({"bubbleId": 7})", "list \"fightguide\" step 2: unknown bubbleId \"7\""},
      {R"({"eventType": "gotoShop"})", "list \"fightguide\" step 2: unknown eventType \"gotoShop\""},
      {R"({"handType": "hand_wave"})", "list \"fightguide\" step 2: unknown handType \"hand_wave\""},
      {R"({"count": "110"})", "list \"fightguide\" step 2: \"count\" has the wrong type"},
      {R"({"otherShape": [1, 2, 3]})", "list \"fightguide\" step 2: \"otherShape\" has the wrong type"},
      {R"({"target": "stage:"})", "list \"fightguide\" step 2: unknown target \"stage:\""},
      {R"({"target": "shopButton"})", "list \"fightguide\" step 2: unknown target \"shopButton\""},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.step);
    // Parsed afresh on each pass, so that faults do not add up.
    rt::Value file = *rt::parseJson(good);
    // setAt counts from 0 while the messages count from 1: index 1 is reported as "step 2".
    file["lists"]["fightguide"].setAt(1, *rt::parseJson(f.step));
    // Compares the whole list: one fault must give exactly one message, with no follow-on
    // problems.
    EXPECT_EQ(tarvek::GuideScripts::check(file), std::vector<std::string>{f.named});
    // A single bad step makes parse() refuse the whole file, not just that step or its list.
    EXPECT_FALSE(tarvek::GuideScripts::parse(rt::toJson(file)).has_value());
  }
  rt::Value missing = *rt::parseJson(good);
  // Removes the entire "lists" member; here only the presence of a problem is checked, not its
  // wording.
  missing.asObject()->members.erase("lists");
  EXPECT_FALSE(tarvek::GuideScripts::check(missing).empty());
}

TEST(GuideScriptsCheck, TheStartedListsTextsHaveTheirLengthsAndDialoguesTheirIndent) {
  auto shipped = tarvek::GuideScripts::builtIn();
  ASSERT_TRUE(shipped.has_value());
  // UTF-16 units, the indent's blanks included.
  const struct {
    const char* list;
    // Counted from 1, as in the check's messages.
    size_t step;
    const char* key;
    size_t length;
  } texts[] = {
      {"fightguide", 1, "talk", 82},           {"fightguide", 2, "content", 23},  {"fightguide", 3, "content", 24},
      {"fightguide", 4, "content", 21},        {"fightguide", 5, "content", 15},  {"fightguide", 6, "bubbleContent", 16},
      {"fightguide", 7, "bubbleContent", 12},  {"fightguide", 8, "bubbleContent", 16},
      {"fightguide", 10, "content", 25},       {"fightguide", 11, "content", 31},
      {"fightguide", 12, "bubbleContent", 16}, {"fightguide", 13, "bubbleContent", 20},
      {"fightguide", 15, "content", 39},       {"fightguide", 16, "content", 20},
      {"fightguide", 17, "bubbleContent", 15}, {"fightguide", 19, "talk", 87},
      {"mapguide", 5, "content", 18},          {"mapguide", 6, "bubbleContent", 30},
      {"secondLevelOver", 1, "content", 29},   {"secondLevelOver", 2, "content", 32},
      {"returnLevel", 1, "content", 23},       {"returnLevel", 5, "content", 53},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(std::string(t.list) + " " + std::to_string(t.step));
    const auto steps = shipped->list(t.list);
    // Stops before the index below could run past the end of a list that has become shorter.
    ASSERT_GE(steps.size(), t.step);
    const std::string text = steps[t.step - 1][t.key].toString();
    // The string's own size() would count UTF-8 bytes, three for a common Chinese character, so
    // the length is taken in UTF-16 units.
    EXPECT_EQ(rt::utf16::length(text), t.length);
    // rfind with position 0 can match only at the very start, which makes it a prefix test. "talk"
    // and "bubbleContent" texts are not held to the indent.
    if (std::string(t.key) == "content") { EXPECT_EQ(text.rfind("    ", 0), 0u) << "four blanks as an indent"; }
  }
}

}  // namespace
