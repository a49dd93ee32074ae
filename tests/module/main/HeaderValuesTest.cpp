// The header's values: the value push -2600 with the level tracking, the top level, the stamina purchase.
#include <gtest/gtest.h>

#include "core/GameCommand.h"
#include "data/HeroData.h"
#include "layouts/module/main/MainWindowUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/main/MainController.h"
#include "module/menu/MenuController.h"
#include "module/util/KitLinkWorld.h"
#include "support/TestSupport.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UProgressBar.h"
#include "runtime/display/MouseEvent.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include <array>
#include <climits>

using rt::Value;
using tarvek::GameCommand;
using tarvek::MainController;

namespace {

// Feeds server replies and value pushes to the main controller and checks the header labels, the
// level tracking and the stamina purchase that result. The constructor loads the configuration
// first, then a level 2 hero and the base values, because the texts are computed from those
// tables. Tests then change one input at a time through reply() and read the outcome from the
// window, the dialogs or the codes sent. The controller keeps level changes until they are read or
// cleared, so tests that check them call clearLevel() first.
class HeaderValues : public utiltest::KitLinkWorld {
protected:
  HeaderValues() {
    // Connects the push to the controller by hand; the pushes sent through reply() reach
    // updateHandler by this observer.
    command()->addObserver(GameCommand::UPDATE_NOTIFY, rt::Handler(&m(), &MainController::updateHandler));
    // Level tables for levels 1 to 4; the stamina prices by purchase count.
    reply(900, testsupport::json(R"({"physicalStrengthTopLimit": 100, "maxBlood": [500, 600, 700, 800],
        "maxCost": [20, 24, 28, 32], "maxExps": [100, 200, 300, 400], "buyPhysicalStrengthUnit": 20,
        "buyPhysicalStrengthConsumes": [
          {"count": 1, "consumes": [{"term": 2, "amount": 20}]},
          {"count": 2, "consumes": [{"term": 2, "amount": 40}]},
          {"count": 3, "consumes": []},
          {"count": 4, "consumes": [{"term": 2, "amount": 80}]}]})"));
    // The entries are indexed by VIP level: level 0 allows 2 stamina purchases and level 1 allows
    // 5.
    reply(3600, testsupport::json(R"([{"maxBuyPhysicalStrengthCount": 2}, {"maxBuyPhysicalStrengthCount": 5}])"));
    hero(2, 150, 0);
    m().updateHeroTextData();
    refreshValues();
    // Drops the requests made during setup, so that sent() in a test starts out empty.
    link->written.clear();
  }
  void refreshValues() {
    // The request goes out before its reply is fed in. The terms map to the header as 1 gold, 2
    // crystal, 3 stamina and 4 tickets.
    m().updateBaseValues();
    reply(500, testsupport::json(R"([{"term": 1, "amount": 12000}, {"term": 2, "amount": 300},
        {"term": 3, "amount": 80}, {"term": 4, "amount": 2}])"));
  }
  // Feeds a hero reply only; the header texts need updateHeroTextData() where a test depends on
  // them.
  void hero(int level, int experience, int bought) {
    reply(901, Value::object({{"name", "赵云"}, {"level", level}, {"experience", experience},
                              {"boughtPhysicalStrengthCount", bought}, {"modelId", 101}}));
  }
  MainController& m() { return *controllers().mainController; }
  tarvek::module::main::MainWindowUI& ui() { return *m().window(); }
  // Items count from 1, in the header's order, so 1 is crystal and 2 is gold, the reverse of the
  // first two terms in the base values.
  std::string value(int item) {
    auto* items = std::array{ui().item_1, ui().item_2, ui().item_3, ui().item_4}[size_t(item - 1)];
    return items->label_value->text();
  }
  /// The header as one line: level, experience left, bar, crystal, gold, stamina, tickets.
  std::string header() {
    char bar[16];
    // Two decimals make the bar comparable as text: 160 of 300 is written as 0.53.
    std::snprintf(bar, sizeof bar, "%.2f", ui().progress_experience_left->value());
    return ui().label_level->text() + " " + ui().label_exprience_left->text() + " " + bar + " " + value(1) + " " +
           value(2) + " " + value(3) + " " + value(4);
  }
  tarvek::AlertController& alerts() { return *controllers().alertController; }
  tarvek::MenuController& menu() { return *controllers().menuController; }
};

}  // namespace

TEST_F(HeaderValues, ValuePushesRaiseLevelsAndFillTheHeader) {
  struct Case {
    const char* name;
    const char* push;
    const char* header;
    // The gains are differences between table entries at index level minus one. From level 2 to 3,
    // health rises from 600 to 700 and cost from 24 to 28, giving 100 and 4; from 2 to 4 the gains
    // are 200 and 8.
    int oldLevel, heroOldLevel, heroLevel, upHp, upCost;  // heroLevel 0: no level-up item
    int levelChanges, vipChanges;
  };
  // The experience needed is read at the index equal to the level: level 2 needs 300, so 150
  // leaves 150 and a bar of 0.50, and level 3 needs 400, so 20 leaves 380 and 0.05. Level 4 has no
  // such entry and shows 0 left with a full bar. Negative or absent fields leave the old value in
  // place.
  const Case cases[] = {
      {"one level up", R"({"level":3,"experience":20,"physicalStrength":50,"goldCoin":7,"crystal":8,"magicTicket":9,"vipLevel":1})",
       "3 380 0.05 8 7 50/100 9", 2, 2, 3, 100, 4, 1, 1},
      {"two levels up, to the top level", R"({"level":4,"experience":0})", "4 0 1.00 300 12000 80/100 2", 2, 2, 4, 200,
       8, 1, 0},
      {"every field negative", R"({"level":-1,"experience":-1,"physicalStrength":-1,"goldCoin":-1,"crystal":-1,"magicTicket":-1,"vipLevel":-1,"flower":-1})",
       "2 150 0.50 300 12000 80/100 2", INT_MAX, 0, 0, 0, 0, 0, 0},
      {"no fields", "{}", "2 150 0.50 300 12000 80/100 2", INT_MAX, 0, 0, 0, 0, 0, 0},
      {"the same level", R"({"level":2,"experience":160})", "2 140 0.53 300 12000 80/100 2", INT_MAX, 0, 0, 0, 0, 0, 0},
  };
  // Every case starts again from the same hero and values. clearLevel() comes after the refresh,
  // so that the reset itself does not count as a level change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero(2, 150, 0);
    m().updateHeroTextData();
    refreshValues();
    m().clearLevel();
    const int before = m().getNowLevel();
    menu().levelChanges = menu().vipLevelChanges = 0;
    reply(GameCommand::UPDATE_NOTIFY, testsupport::json(c.push));
    EXPECT_EQ(header(), c.header);
    // INT_MAX in the table stands for no level-up, where the old level must equal the level held
    // before the push.
    EXPECT_EQ(m().getOldLevel(), c.oldLevel == INT_MAX ? before : c.oldLevel);
    EXPECT_EQ(m().getIsLevelChange(), c.heroLevel != 0);
    // Reading the item also removes it, so it is fetched once and kept for the checks below.
    auto vo = m().getLevelUpVo();
    if (c.heroLevel == 0) {
      EXPECT_EQ(vo, nullptr);
    } else {
      ASSERT_NE(vo, nullptr);
      EXPECT_EQ(vo->type, "hero_level_up");
      EXPECT_EQ(vo->heroOldLevel, c.heroOldLevel);
      EXPECT_EQ(vo->heroLevel, c.heroLevel);
      EXPECT_EQ(vo->heroUpHp, c.upHp);
      EXPECT_EQ(vo->heroUpCost, c.upCost);
      EXPECT_EQ(vo->name, "赵云");
      EXPECT_EQ(m().getLevelUpVo(), nullptr);  // forgotten on reading
    }
    // The menu is told once per push, not once per level: the jump from 2 to 4 counts as one
    // change. A VIP change is counted separately.
    EXPECT_EQ(menu().levelChanges, c.levelChanges);
    EXPECT_EQ(menu().vipLevelChanges, c.vipChanges);
  }
}

TEST_F(HeaderValues, LevelUpsBeforeAClearAccumulateFromTheLowestLevel) {
  m().clearLevel();
  EXPECT_FALSE(m().getIsLevelChange());
  reply(GameCommand::UPDATE_NOTIFY, testsupport::json(R"({"level":3})"));
  reply(GameCommand::UPDATE_NOTIFY, testsupport::json(R"({"level":4})"));
  // Two things are tracked differently: the old level stays at 2, the level at the last clear,
  // while the level-up item describes only the latest push, from 3 to 4.
  EXPECT_EQ(m().getOldLevel(), 2);
  EXPECT_EQ(m().getNowLevel(), 4);
  auto vo = m().getLevelUpVo();
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->heroOldLevel, 3);  // the last rise only
  m().clearLevel();
  EXPECT_FALSE(m().getIsLevelChange());
  // Clearing moves the old level up to the current one, so the next rise is measured from 4.
  EXPECT_EQ(m().getOldLevel(), 4);
  // A failed push changes nothing.
  reply(GameCommand::UPDATE_NOTIFY, testsupport::json(R"({"level":9})"), 1);
  // The reply carried an error code, so its level 9 is not applied and no change is recorded.
  EXPECT_EQ(ui().label_level->text(), "4");
  EXPECT_FALSE(m().getIsLevelChange());
}

TEST_F(HeaderValues, TheCostLabelIsThePlainNumberWithoutARuneBonus) {
  m().updateHeroTextData();
  // Level 2 reads the second entry of maxCost, 24. No deck was loaded, so no bonus part is
  // appended.
  EXPECT_EQ(ui().label_cost->text(), "24");
}

TEST_F(HeaderValues, TheCostLabelAddsTheDecksRuneBonusInGreen) {
  // Two runes in open cells of the current deck, allowing 3 and 1 more cost.
  reply(300, testsupport::json(R"([{"configId": 2001, "starLevelType": 8, "runeType": 1, "addedTroopCost": 3},
                                   {"configId": 2004, "starLevelType": 1, "runeType": 4, "addedTroopCost": 1}])"));
  // The deck lists owned ids 21 and 24, which lead through their configId to the two rune entries
  // above. The bonus is therefore 3 + 1 = 4.
  reply(301, testsupport::json(R"([{"id": 21, "configId": 2001, "level": 0},
                                   {"id": 24, "configId": 2004, "level": 0}])"));
  // The rune cells open at level 1, so the level 2 hero has them open and both runes count.
  reply(400, testsupport::json(R"({"cardCellOpenLevels": [1], "runeCellOpenLevels": [1, 1, 1, 1],
                                   "runeCellOpenVipLevels": [10, 10, 10, 10], "groupOpenLevels": [1]})"));
  reply(401, testsupport::json(R"({"currentGroup": 0, "groups": [{"cards": [], "runes": [21, 24]}]})"));
  // The label is composed only when this runs, so it has to follow the rune and deck replies.
  m().updateHeroTextData();
  EXPECT_EQ(ui().label_cost->text(), "24<font color='#46ff01'>+4</font>");
}

TEST_F(HeaderValues, StaminaPurchasePriceVipGateThen930And901) {
  struct Case {
    const char* name;
    int bought;
    int vipLevel;
    const char* dialog;  // "" when no charge dialog opens
  };
  // The price is that of the next purchase, so 0 bought uses count 1 and costs 20. With 2 bought,
  // count 3 has an empty cost list, and with 4 bought, count 5 is not listed; both fall back to
  // the last entry, 80. The last two bought counts need VIP level 1, because level 0 stops at 2.
  const Case cases[] = {
      {"the first purchase of the day", 0, 0, "购买20点行动力需要花费\n[晶钻20枚]"},
      {"the second", 1, 0, "购买20点行动力需要花费\n[晶钻40枚]"},
      {"a count whose cost list is empty takes the last entry", 2, 1, "购买20点行动力需要花费\n[晶钻80枚]"},
      {"beyond the last listed count", 4, 1, "购买20点行动力需要花费\n[晶钻80枚]"},
      {"at the VIP cap: the VIP dialog instead", 2, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero(2, 150, c.bought);
    reply(GameCommand::VIP_GET_INFO, Value::object({{"level", c.vipLevel}}));
    // Both dialogs are removed first, so one left open by the previous case cannot satisfy the
    // checks.
    alerts().view().chargeAlert.takeOff();
    alerts().view().vipAlert.takeOff();
    link->written.clear();
    m().showBuyMuscle();
    // An empty text in the table means the VIP dialog is expected, and exactly one of the two may
    // open.
    EXPECT_EQ(alerts().view().chargeAlert.showing(), *c.dialog != 0);
    EXPECT_EQ(alerts().view().vipAlert.showing(), *c.dialog == 0);
    if (*c.dialog) {
      EXPECT_EQ(alerts().view().chargeAlert().label_content->text(), c.dialog);
    }
    // Opening either dialog sends nothing; the purchase waits for the confirmation.
    EXPECT_TRUE(sent().empty());
  }

  // Confirm: 930 behind the overlay, then the hero refresh that brings the new count.
  hero(2, 150, 0);
  // The count was put back to 0 first, since the last case ended at the VIP cap, where the charge
  // dialog would not open.
  m().showBuyMuscle();
  windows().addOnAlertLayer(alerts().view().chargeAlert.ptr());
  alerts().view().chargeAlert().btn_confirm->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK));
  EXPECT_EQ(sent(), (std::vector<int>{930}));
  EXPECT_TRUE(loader().isShowing());
  reply(930, Value::object());
  EXPECT_EQ(sent(), (std::vector<int>{930, 901}));
  // The overlay spans both requests: it stays up after the purchase reply and goes only when the
  // hero reply is in.
  EXPECT_TRUE(loader().isShowing());
  hero(2, 150, 1);
  EXPECT_FALSE(loader().isShowing());

  // A refused 930 ends the overlay and refreshes nothing.
  link->written.clear();
  m().showBuyMuscle();
  alerts().view().chargeAlert().btn_confirm->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK));
  reply(930, Value::null(), 501);
  // No 901 follows, because a refused purchase leaves the count as it was.
  EXPECT_EQ(sent(), (std::vector<int>{930}));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(HeaderValues, Errno502OpensThePurchaseAndAnEmptyPriceListOpensNothing) {
  // Error 502 on an unrelated request is enough to offer the purchase; nothing calls
  // showBuyMuscle() here.
  reply(GameCommand::MAP_DUNGEON_GET_INFO, Value::null(), 502);
  EXPECT_TRUE(alerts().view().chargeAlert.showing());
  alerts().view().chargeAlert.takeOff();

  reply(900, testsupport::json(R"({"buyPhysicalStrengthConsumes": [], "buyPhysicalStrengthUnit": 20})"));
  // Emptied so that the comparison below covers only the trace written by this call.
  traces.clear();
  m().showBuyMuscle();
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
  EXPECT_FALSE(alerts().view().vipAlert.showing());
  EXPECT_EQ(traces, (std::vector<std::string>{"main window: the hero configuration lists no stamina price; no purchase offered"}));
}

TEST_F(HeaderValues, EveryCallersFollowUpRunsOnceOnItsOwnRefresh) {
  // A sparring refresh during a pack exchange: the first caller's follow-up must not be dropped.
  std::string ran;
  // Each call sends its own request and keeps its own follow-up, so four requests are out before
  // the first reply.
  m().updateBaseValues(rt::Handler([&] { ran += "exchange "; }));
  m().updateBaseValues(rt::Handler([&] { ran += "sparring "; }));
  m().updateHeroData(rt::Handler([&] { ran += "hero1 "; }));
  m().updateHeroData(rt::Handler([&] { ran += "hero2 "; }));
  const auto values = testsupport::json(R"([{"term": 1, "amount": 100}, {"term": 2, "amount": 7}])");
  // Replies of one code take the newest request first.
  reply(500, values);
  // The second 500 request is answered first, so its follow-up runs first while the other one
  // waits.
  EXPECT_EQ(ran, "sparring ");
  EXPECT_TRUE(controllers().loaderController->isShowing());  // three refreshes still out
  reply(500, values);
  hero(2, 150, 0);
  hero(2, 150, 0);
  EXPECT_EQ(ran, "sparring exchange hero2 hero1 ");
  // Surplus replies find no waiting follow-up, so the text must stay the same.
  reply(500, values);
  reply(901, Value::object());
  EXPECT_EQ(ran, "sparring exchange hero2 hero1 ");
  EXPECT_FALSE(controllers().loaderController->isShowing());
}
