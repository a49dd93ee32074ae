/*
 * Checks how a camp from a battle's init is turned into the records the screen draws, by joining
 * it with configuration tables. The fixture feeds a small set of tables through the data layer
 * into the stores, and the model under test reads them through that same data object. Each camp
 * test runs one JSON camp through initCamp and compares the result with the expected JSON as text,
 * so a surplus field fails just as a missing one does.
 */
#include <gtest/gtest.h>

#include "data/Stores.h"
#include "module/fight/player/FightPlayerModel.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/TestSupport.h"
#include "util/ModelManager.h"

using namespace tarvek;

namespace {

// Configuration for one camp: two card rows, one rune row, one beauty row and their models.
constexpr const char* kConfig = R"({
  "800": {"type": "model", "content": [
    {"ID": 900, "iconSmall": "head/h900.png", "iconDirection": "2"},
    {"ID": 101, "iconSmall": "card/s101.png", "iconMedium": "card/m101.png", "iconBig": "card/b101.png",
     "iconDirection": "1"},
    {"ID": 301, "skillEffect": "fight/beauty301"}]},
  "200": [
    {"configId": 1001, "modelId": 101, "cardType": 2, "actionPoint": 3, "starLevelType": 4, "lang": "关羽",
     "attacks": [100], "hps": [500]},
    {"configId": 1002, "modelId": 101, "cardType": 16, "actionPoint": 6, "starLevelType": 8, "lang": "吕布",
     "attacks": [200], "hps": [900]}],
  "300": [{"configId": 2001, "runeType": 8, "starLevelType": 2, "lang": "泰山"}],
  "1700": [{"configId": 3001, "modelId": 301, "beautyType": 1, "lang": "name=貂蝉", "maxExps": [0]}],
  "1600": [{"configId": 5001, "useSkillEffect": "fight/skill/hit5001", "lang": "name=突袭"}]
})";

// Ids here lead into kConfig. Card c1 has configId 1001, whose row names model 101, which supplies
// the pictures; the hero carries its modelId 900 directly. Card c2 has maxHp 950 against 900 in
// its row, which shows that the camp's own figures win.
constexpr const char* kCamp = R"({
  "hero": {"id": "h1", "hp": 1200, "maxHp": 1500, "level": 10, "name": "主公", "modelId": 900},
  "cardList": [
    {"id": "c1", "hp": 500, "maxHp": 500, "level": 3, "at": 120, "configId": 1001},
    {"id": "c2", "hp": 900, "maxHp": 950, "level": 5, "at": 210, "configId": 1002}],
  "runeList": [{"id": "r1", "level": 2, "configId": 2001, "times": 3}],
  "beauty": {"id": "b1", "initRage": 20, "initMaxRage": 100, "level": 4, "configId": 3001}
})";

struct RecordWorld : ::testing::Test {
  RecordWorld() {
    // The stores must be registered before the loop below hands over the tables meant for them.
    stores.registerInto(data);
    ModelManager::setInstance(&data);
    // The second path is the prefix of every expected picture: head/h900.png becomes
    // /opt/game/head/h900.pkg.
    UrlManager::init("/nonexistent/storage", "/opt/game");
    rt::Value config = testsupport::json(kConfig);
    // Each top-level key is a numeric code, as std::stoi throws on anything else. The content is
    // passed on as it stands, whether a bare array or, for 800, an object with type and content.
    for (const auto& [code, content] : config.asObject()->members.items())
      data.handleData(std::stoi(code), rt::Value(std::make_shared<orvel::ResponseContent>(std::stoi(code), 0, content)));
  }
  // The manager holds a pointer to the data member, which dies right after this body, so it is
  // cleared first.
  ~RecordWorld() override { ModelManager::setInstance(nullptr); }

  rt::Loop loop;
  orvel::Data data;
  Stores stores;
  // Declared after data because it takes its address, and so destroyed before it.
  FightPlayerModel model{&data};
};

}  // namespace

TEST_F(RecordWorld, InitCampGivesTheExactDisplayRecords) {
  // The names cross over: bigAsset comes from iconMedium (m101) and asset from iconBig (b101). The
  // beauty's initRage 20 comes out as rage, and its effect path stays relative, unlike the
  // pictures.
  rt::Value out = model.initCamp(testsupport::json(kCamp));
  // Pictures resolve to their packages in the installed folder (no file of that name exists here).
  EXPECT_EQ(rt::toJson(out), rt::toJson(testsupport::json(R"({
    "hero": {"id": "h1", "hp": 1200, "maxHp": 1500, "level": 10, "name": "主公",
             "url": "/opt/game/head/h900.pkg", "urlDirection": "2"},
    "card": [
      {"id": "c1", "hp": 500, "maxHp": 500, "level": 3, "at": 120, "configId": 1001, "ap": 3, "cardType": 2,
       "icon": "/opt/game/card/s101.pkg", "bigAsset": "/opt/game/card/m101.pkg", "asset": "/opt/game/card/b101.pkg",
       "name": "关羽", "urlDirection": "1"},
      {"id": "c2", "hp": 900, "maxHp": 950, "level": 5, "at": 210, "configId": 1002, "ap": 6, "cardType": 16,
       "icon": "/opt/game/card/s101.pkg", "bigAsset": "/opt/game/card/m101.pkg", "asset": "/opt/game/card/b101.pkg",
       "name": "吕布", "urlDirection": "1"}],
    "rune": [{"id": "r1", "level": 2, "configId": 2001, "times": 3, "runeType": 8, "name": "泰山"}],
    "beauty": {"id": "b1", "level": 4, "configId": 3001, "rage": 20, "maxRage": 100,
               "beautyEffectUrl": "fight/beauty301"}
  })")));
}

TEST_F(RecordWorld, MissingPartsGiveEmptyRecordsAndNothingInvented) {
  struct Case {
    const char* name;
    const char* camp;
    const char* expected;
  };
  // The first beauty has a valid configId 3001, yet without an id it yields an empty record. In
  // the second case the 7 and the null are skipped, and the absent runeList still gives an empty
  // rune array.
  const Case cases[] = {
      {"a beauty without id is an empty record; empty lists stay empty",
       R"({"hero": {"id": "h2", "modelId": 900}, "cardList": [], "runeList": [],
           "beauty": {"initRage": 5, "level": 1, "configId": 3001}})",
       R"({"hero": {"id": "h2", "url": "/opt/game/head/h900.pkg", "urlDirection": "2"}, "card": [], "rune": [],
           "beauty": {}})"},
      {"absent lists and entries that are not objects are left out",
       R"({"hero": {"id": "h3", "modelId": 900}, "cardList": [7, null], "beauty": {}})",
       R"({"hero": {"id": "h3", "url": "/opt/game/head/h900.pkg", "urlDirection": "2"}, "card": [], "rune": [],
           "beauty": {}})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::toJson(model.initCamp(testsupport::json(c.camp))), rt::toJson(testsupport::json(c.expected)))
        << c.name;
}

TEST_F(RecordWorld, SkillRowsByKey) {
  // A key with no row, such as 4040, gives undefined, not an empty object.
  EXPECT_EQ(model.getSkillVo(5001)["useSkillEffect"].str(), "fight/skill/hit5001");
  EXPECT_TRUE(model.getSkillVo(4040).isUndefined());
}
