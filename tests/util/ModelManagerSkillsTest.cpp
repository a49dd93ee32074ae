// Packed texts, skill lists and beauty view objects.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;

namespace {

// A hidden cell becomes "-" whatever its name and icon hold, while a visible cell with both empty
// becomes "|". The card and rune cases rely on that difference to tell padding from a skill that
// has no row.
std::vector<std::string> namesOf(const std::vector<NameIconItemRendererVoPtr>& cells) {
  std::vector<std::string> out;
  for (const auto& c : cells) out.push_back(c->visible ? c->name + "|" + c->icon : "-");
  return out;
}

// Joins the three texts with bars so that a row compares as one string; an empty icon leaves a
// closing bar, as in "突袭|攻击提高|".
std::vector<std::string> rowsOf(const std::vector<TitleDescribeItemRendererVoPtr>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->title + "|" + r->describe + "|" + r->icon);
  return out;
}

// A star after the id stands for the actived flag: 6004 with the flag set reads "6004*", without
// it "6004".
std::vector<std::string> skillsOf(const std::vector<BeautySkillVoPtr>& skills) {
  std::vector<std::string> out;
  for (const auto& s : skills) out.push_back(std::to_string(s->configId) + (s->actived ? "*" : ""));
  return out;
}

}  // namespace

// Pieces are parted by "#" and each piece by "=". In the first case "description=攻击=10" yields
// only "攻击", and the text after the second equals sign turns up neither in the value nor as a key.
TEST(ModelManagerSkills, LangDetailUnpacksKeyValuePieces) {
  struct Case {
    const char* name;
    rt::Value text;
    std::vector<std::pair<const char*, const char*>> present;  // key, value
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"second equals sign cuts the value", "name=火#description=攻击=10#", {{"name", "火"}, {"description", "攻击"}}, {"10"}},
      {"piece without equals sign skipped", "name=甲#junk#isHidden=true", {{"name", "甲"}, {"isHidden", "true"}}, {"junk"}},
      {"key given twice keeps the second", "name=一#name=二", {{"name", "二"}}, {}},
      {"empty value", "name=", {{"name", ""}}, {"description"}},
      {"empty text", "", {}, {"name"}},
      {"null", rt::Value::null(), {}, {"name"}},
      {"absent", rt::Value(), {}, {"name"}},
  };
  for (const auto& c : cases) {
    rt::Value detail = ModelManager::getLangDetail(c.text);
    // Null and absent text must still give an object, because the lookups below index it without
    // asking first.
    ASSERT_TRUE(detail.isObject()) << c.name;
    for (const auto& [k, v] : c.present) EXPECT_EQ(detail[k].str(), v) << c.name << " " << k;
    // A missing key reads as undefined, which differs from a key with an empty value: "name="
    // gives "" for name but undefined for description.
    for (const char* k : c.absent) EXPECT_TRUE(detail[k].isUndefined()) << c.name << " " << k;
  }
}

// Both lists fill up from the right: locked skills are left out, and hidden cells pad the front to
// four. At level 3 only the skill opened at level 1 counts, so three "-" come before it.
TEST(ModelManagerSkills, CardAndRuneSkillLists) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    std::vector<NameIconItemRendererVoPtr> cells;
    std::vector<std::string> expected;
  };
  // The lists are built while this array is initialised, so the world above has to exist and hold
  // its data by then.
  const Case cases[] = {
      // Skills open at levels 1 and 5.
      {"card at level 3", ModelManager::getSkillList(1001, 3), {"-", "-", "-", "突袭|i5001"}},
      {"card at level 5", ModelManager::getSkillList(1001, 5), {"-", "-", "突袭|i5001", "横扫|i5002"}},
      {"card without row", ModelManager::getSkillList(4242, 9), {"-", "-", "-", "-"}},
      // Rune cells carry no icon; a missing skill row still gives a nameless cell.
      {"rune at level 4", ModelManager::getRuneSkillList(2001, 4), {"-", "-", "燃烧|", "烈焰|"}},
      {"rune skill without row", ModelManager::getRuneSkillList(2004, 0), {"-", "-", "-", "|"}},
  };
  for (const auto& c : cases) EXPECT_EQ(namesOf(c.cells), c.expected) << c.name;

  // Five skills open at level 0 exceed the four padded cells. The list then grows to five instead
  // of being cut, so four is a minimum size and not a limit.
  world.feed(200, R"([{"configId": 1, "skillOpens": [{"level": 0, "configId": 5001}, {"level": 0, "configId": 5002},
      {"level": 0, "configId": 5001}, {"level": 0, "configId": 5002}, {"level": 0, "configId": 5001}]}])");
  EXPECT_EQ(ModelManager::getSkillList(1, 0).size(), 5u);
}

// Unlike the icon lists, the card's detail rows keep locked skills and put the unlocking level
// into the title. A rune shows a row for its trigger condition and one for the skill reached, and
// gives no rows at level 0.
TEST(ModelManagerSkills, SkillDetailRows) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto card = ModelManager::getCardModel(1001);
  // Level 3 lies between the two opening levels 1 and 5, so one list shows an open skill next to a
  // locked one.
  card->level = 3;
  auto rune = ModelManager::getRuneModel(2001);
  struct Case {
    const char* name;
    // Held as a callable so that a rune case can set the level of the one shared rune right before
    // its list is built. Temporaries such as getCardModel(4242) live until the return expression
    // ends, which keeps the raw pointer valid during the call.
    std::function<std::vector<TitleDescribeItemRendererVoPtr>()> rows;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"card at level 3", [&] { return ModelManager::getSkillDescribeList(card.get()); },
       {"突袭|攻击提高|", "横扫（强化到5级时解锁）|攻击全体|"}},
      {"null card", [] { return ModelManager::getSkillDescribeList(nullptr); }, {}},
      {"card without row", [] { return ModelManager::getSkillDescribeList(ModelManager::getCardModel(4242).get()); }, {}},
      // Skills at levels 1, 3, 6: level 4 shows the skill of level 3.
      {"rune at level 4", [&] { rune->level = 4; return ModelManager::getRuneSkillDescribeList(rune.get()); },
       {"发动条件|生命低于一半2次|i5102", "烈焰|烧毁营寨|i5102"}},
      {"rune at level 0", [&] { rune->level = 0; return ModelManager::getRuneSkillDescribeList(rune.get()); }, {}},
      {"rune skill without row", [] { return ModelManager::getRuneSkillDescribeList(ModelManager::getRuneModel(2004).get()); }, {}},
      {"null rune", [] { return ModelManager::getRuneSkillDescribeList(nullptr); }, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(rowsOf(c.rows()), c.expected) << c.name;
  // The view object forwards to the same lists.
  EXPECT_EQ(namesOf(card->skillList()), (std::vector<std::string>{"-", "-", "-", "突袭|i5001"}));
  // The last case to touch the rune left it at level 0, where the list is empty and back() would
  // be undefined, so the level has to be raised first.
  rune->level = 6;
  EXPECT_EQ(rowsOf(rune->skillDescribeList()).back(), "焚天|天火降临|i5103");
}

// Goes through the sources of a beauty object: a player record on top of the configured row
// (3001), the row alone (3003), neither of them (4000), and ids that give no object at all.
TEST(ModelManagerSkills, BeautyObjectsOwnedConfiguredAndAbsent) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto owned = ModelManager::getBeautyVo(3001);
  ASSERT_TRUE(owned);
  // With a record, sId is the record's own id and differs from the configId; without one, as for
  // 3003 below, sId repeats the configId.
  EXPECT_EQ(owned->sId, 77);
  EXPECT_EQ(owned->configId, 3001);
  EXPECT_EQ(owned->modelId, 301);
  EXPECT_EQ(owned->beautyType, 1);
  EXPECT_EQ(owned->name, "貂蝉");
  EXPECT_FALSE(owned->isHide);
  EXPECT_EQ(owned->buyConditionType, 1);
  EXPECT_EQ(owned->buyConditionValue.length(), 1u);
  EXPECT_EQ(owned->costText, "晶钻:50");
  EXPECT_EQ(owned->stars, 4);
  EXPECT_EQ(owned->level, 2);
  EXPECT_EQ(owned->experience, 30);
  EXPECT_EQ(owned->maxExperience, 300);
  EXPECT_EQ(owned->maxFavorCount, 5);
  // Three of five favors are left, so two count as used.
  EXPECT_EQ(owned->leftFavorCount, 3);
  EXPECT_TRUE(owned->isEnable);
  EXPECT_EQ(owned->rewardsOb["favorCount"].toInt32(), 2);
  EXPECT_EQ(owned->assetSmall(), "s301");
  EXPECT_EQ(owned->assetMiddle(), "m301");
  EXPECT_EQ(owned->assetBig(), "b301");

  auto configured = ModelManager::getBeautyVo(3003);
  ASSERT_TRUE(configured);
  EXPECT_EQ(configured->sId, 3003);
  EXPECT_EQ(configured->level, 1);
  EXPECT_EQ(configured->maxExperience, 60);
  EXPECT_FALSE(configured->isEnable);
  EXPECT_EQ(configured->buyConditionValue.toInt32(), 15);
  EXPECT_EQ(configured->costText, "");
  EXPECT_TRUE(configured->rewardsOb.isNull());
  EXPECT_EQ(configured->assetMiddle(), "");  // model 555 has no record

  // Ids of zero and below give null, while a positive id without a row, such as 4000, gives an
  // object with configId 0 and level 1. A non-null result therefore doesn't prove that the beauty
  // is configured.
  EXPECT_FALSE(ModelManager::getBeautyVo(0));
  EXPECT_FALSE(ModelManager::getBeautyVo(-4));
  auto unknown = ModelManager::getBeautyVo(4000);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->configId, 0);
  EXPECT_EQ(unknown->level, 1);

  // A record without training info has used no favors.
  world.feed(1701, R"([{"id": 78, "configId": 3003, "level": 1, "experience": 4}])");
  // Asked for again after the feed: the new record is what turns isEnable on, which was false for
  // the same beauty above.
  auto untrained = ModelManager::getBeautyVo(3003);
  EXPECT_TRUE(untrained->isEnable);
  EXPECT_EQ(untrained->leftFavorCount, 5);
  // The level is 1 as before the record came, yet the maximum is now 120 instead of 60, so it
  // doesn't depend on the level alone.
  EXPECT_EQ(untrained->maxExperience, 120);
  // Null data passed by hand wins over the record the world holds for 3001: the maximum is 100
  // here, not the 300 of the owned object.
  EXPECT_EQ(ModelManager::getBeautyVoWithData(rt::Value::null(), 3001)->maxExperience, 100);
}

TEST(ModelManagerSkills, AllBeautiesLeaveOutHiddenOnesAndPageTogether) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto list = ModelManager::getAllBeautyList();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->configId, 3001);
  EXPECT_EQ((*list)[1]->configId, 3003);
  EXPECT_EQ((*list)[0]->rewardsText, "12");
  EXPECT_EQ((*list)[1]->rewardsText, "");
  for (const auto& vo : *list) {
    // Both sides are pointers, so equality means the very same list and not merely equal contents;
    // each object can reach its neighbours through it.
    EXPECT_EQ(vo->parentArr(), list);
    EXPECT_FALSE(vo->selected);
  }
}

TEST(ModelManagerSkills, DeckBeautyAndTheBeautyShownAsSet) {
  struct Case {
    const char* name;
    const char* deckRecord;
    // With -1 the deck comes from currentGroup in the record; 4 points past the single deck that
    // each record holds.
    int group;
    int current;  // configId of getCurrentBeautyVo, 0 for none
    int set;      // configId of getSetBeautyVo, 0 for none
    bool setSelected;
  };
  // The beauty shown as set is the deck's own if the visible list has it, and is then selected. A
  // beautyId of 0 falls back to the first visible beauty, 3001, unselected. A hidden one, 3002,
  // gets no such fallback and gives null. The group argument reaches only getCurrentBeautyVo, so
  // the last case still finds 3003 as set.
  const Case cases[] = {
      {"deck with a beauty", R"({"currentGroup": 0, "groups": [{"beautyId": 3003}]})", -1, 3003, 3003, true},
      {"deck without a beauty", R"({"currentGroup": 0, "groups": [{"beautyId": 0}]})", -1, 0, 3001, false},
      {"deck with a hidden beauty", R"({"currentGroup": 0, "groups": [{"beautyId": 3002}]})", -1, 3002, 0, false},
      {"index beyond the decks gives beauty 1", R"({"currentGroup": 0, "groups": [{"beautyId": 3003}]})", 4, 1, 3003, true},
  };
  for (const auto& c : cases) {
    // A world of its own for each case keeps the deck fed by one case out of the next.
    StoreWorld world(testsupport::kFacadeWorld);
    // Beauty 1 needs a row here, since an object without one has configId 0 and would read as
    // "none" below. It is hidden so that it can't become the first visible beauty.
    world.feed(1700, R"([{"configId": 3001, "lang": "name=貂蝉"}, {"configId": 3002, "lang": "name=神秘#isHidden=true"},
                         {"configId": 3003, "lang": "name=大乔"}, {"configId": 1, "lang": "name=一号#isHidden=true"}])");
    world.feed(401, c.deckRecord);
    auto current = ModelManager::getCurrentBeautyVo(c.group);
    EXPECT_EQ(current ? current->configId : 0, c.current) << c.name;
    auto set = ModelManager::getSetBeautyVo();
    EXPECT_EQ(set ? set->configId : 0, c.set) << c.name;
    if (set) {
      EXPECT_EQ(set->selected, c.setSelected) << c.name;
    }
  }
  // Without fed data there is no beauty to fall back to, so the result is null.
  StoreWorld empty;
  EXPECT_FALSE(ModelManager::getSetBeautyVo());
}

// Entries with the same priorLevel form a group, and each group gives one skill: the first entry
// whose level equals the beauty's, marked, or else the group's first entry, unmarked.
TEST(ModelManagerSkills, BeautySkillsOnePerGroupMarkedAtTheExactLevel) {
  StoreWorld world(testsupport::kFacadeWorld);
  world.feed(1700, R"([{"configId": 9, "skillOpens": [
      {"configId": 6001, "priorLevel": 1, "level": 1, "activeMin": 0},
      {"configId": 6002, "priorLevel": 1, "level": 3, "activeMin": 0},
      {"configId": 6003, "priorLevel": 1, "level": 6, "activeMin": 0},
      {"configId": 6004, "priorLevel": 2, "level": 5, "activeMin": 0},
      {"configId": 6002, "priorLevel": 2, "level": 5, "activeMin": 0}]}])");
  struct Case {
    const char* name;
    int configId, level;
    std::vector<std::string> expected;
  };
  // At level 5 group 1 offers levels 1, 3 and 6. None is equal, so its first entry 6001 is taken
  // and not the nearest lower one, 6002, unlike the rune rows. In group 2 both entries are at 5,
  // and the earlier one wins.
  const Case cases[] = {
      {"level 5: no exact entry in group 1, first exact one in group 2", 9, 5, {"6001", "6004*"}},
      {"level 3", 9, 3, {"6002*", "6004"}},
      {"no row", 4242, 1, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(skillsOf(ModelManager::getBeautySkillList(c.configId, c.level)), c.expected) << c.name;

  auto skills = ModelManager::getBeautySkillList(9, 3);
  EXPECT_EQ(skills[0]->name, "闭月二");
  EXPECT_EQ(skills[0]->describe, "二阶");
  // The entry at position 0 has index 1, so index can't be used as a position in the list.
  EXPECT_EQ(skills[0]->index, 1);
  EXPECT_EQ(skills[0]->activeLevel, 3);
  EXPECT_EQ(skills[0]->asset, "i6002");
  // Feeding row 9 again takes the place of its earlier skills, as the size of 1 shows. A skill id
  // without a row still yields an entry, with empty texts.
  world.feed(1700, R"([{"configId": 9, "skillOpens": [{"configId": 777, "priorLevel": 1, "level": 1}]}])");
  auto missing = ModelManager::getBeautySkillList(9, 1);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]->name, "");
  EXPECT_EQ(missing[0]->asset, "");
}

// A group takes part with its entry for the beauty's level and only if the deck holds at least
// activeMin cards of her country; among the groups left, the highest priorLevel wins.
TEST(ModelManagerSkills, ActiveSkillNeedsEnoughCardsOfTheBeautysCountry) {
  struct Case {
    const char* name;
    int activeMinOfGroup2;
    int expected;  // configId, 0 for none
  };
  // The current deck holds two Wei cards (11 and 14); beauty 3001 is of Wei at level 2.
  const Case cases[] = {
      {"both groups qualify: highest precedence wins", 1, 6004},
      {"group 2 needs three same-country cards", 3, 6002},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    // The number is spliced between a raw literal and an ordinary one that closes the JSON. The
    // joined temporary lives until feed returns, so the pointer from c_str() holds during the
    // call.
    world.feed(1700, (R"([{"configId": 3001, "beautyType": 1, "skillOpens": [
        {"configId": 6001, "priorLevel": 1, "level": 1, "activeMin": 2},
        {"configId": 6002, "priorLevel": 1, "level": 2, "activeMin": 2},
        {"configId": 6004, "priorLevel": 2, "level": 2, "activeMin": )" + std::to_string(c.activeMinOfGroup2) + "}]}]")
                         .c_str());
    auto beauty = ModelManager::getBeautyVo(3001);
    auto active = ModelManager::getSkillActive(*beauty);
    EXPECT_EQ(active ? active->configId : 0, c.expected) << c.name;
  }
  StoreWorld world(testsupport::kFacadeWorld);
  // A beauty whose row opens no skills has none active.
  EXPECT_FALSE(ModelManager::getSkillActive(*ModelManager::getBeautyVo(3003)));
}
