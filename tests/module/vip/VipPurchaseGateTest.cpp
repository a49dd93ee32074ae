// The VIP purchase gate: passes below the cap of the player's VIP level, else shows the VIP dialog.
#include <gtest/gtest.h>

#include <string>

#include "data/VipData.h"
#include "module/alert/AlertScreen.h"
#include "module/vip/VipConfig.h"
#include "module/vip/VipController.h"

using rt::Value;

namespace {

// Stores the table on the player's VipData before a test asks the gate, so every check reads these
// caps. Level 1 gives 11 wheel turns, 1 tower reset, 3 sparring buys, 0 strength buys and 3 arena
// buys, the figures the cases below are built on.
class VipGate : public alerttest::AlertScreen {
public:
  /// VIP levels 0 and 1 with the caps by kind; the player at level 1.
  VipGate() {
    auto* vip = world->data()->getSubData<tarvek::VipData>();
    Value rows = Value::array();
    for (int level : {0, 1}) {
      Value row = Value::object();
      row.set("crystalAmount", level * 100);
      row.set("maxTurnTableCount", 10 + level);
      row.set("maxResetTowerCount", level);
      row.set("maxBuyLearnCount", 3 * level);
      row.set("maxBuyPhysicalStrengthCount", 0);
      row.set("maxBuyArenaCount", 2 + level);
      rows.push(row);
    }
    vip->configInfo = rows;
    vip->getInfo.set("level", 1);
  }
  tarvek::VipController& gate() { return *world->controllerContainer->vipController; }
  auto& dialog() { return alerts().view().vipAlert; }
};

}  // namespace

TEST_F(VipGate, RefusesAtTheCapWithTheKindsTextFrameAndFigures) {
  // A buy passes while count is below the cap and is refused once it reaches it: with a cap of 11,
  // count 10 passes and 11 does not. The maximum shown is the cap plus maxFreeCount, so 3 + 5
  // gives "/8". A kind with no cap of its own is refused even at count 0.
  const struct {
    const char* type;
    int count, freeCount, maxFreeCount, cost;
    bool passes;
    const char* text;
    int frame;
    const char* max;
  } cases[] = {
      {"TYPE_LUCKY_TABLE", 10, 0, 0, 50, true, "", 0, ""},
      {"TYPE_LUCKY_TABLE", 11, 0, 0, 50, false, tarvek::VipConfig::ALERT1, 0, "/11"},
      {"TYPE_MAGIC_TOWER", 1, 0, 0, 30, false, tarvek::VipConfig::ALERT5, 1, "/1"},
      // Sparring with 2 challenges left of 5 free a day and a cap of 3: 2 of 8.
      {"TYPE_LEARN_FIGHT", 2, 2, 5, 20, true, "", 0, ""},
      {"TYPE_LEARN_FIGHT", 3, 2, 5, 20, false, tarvek::VipConfig::ALERT3, 2, "/8"},
      {"TYPE_MUSSLE", 0, 0, 0, 10, false, tarvek::VipConfig::ALERT2, 3, "/0"},  // a cap of 0 refuses all
      {"TYPE_RANK_FIGHT", 3, 1, 5, 15, false, tarvek::VipConfig::ALERT4, 4, "/8"},
      {"TYPE_OTHER", 0, 0, 0, 5, false, "", 0, "/0"},
  };
  // The rows share one world, so a dialog left open by one row would spoil the showing check of
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.count));
    EXPECT_EQ(gate().checkVipLevelEnableBuy(c.type, c.count, c.freeCount, c.maxFreeCount, c.cost), c.passes);
    driver.frame();
    EXPECT_EQ(dialog().showing(), !c.passes);
    // A passing row shows no dialog, so its text, frame and max are never compared.
    if (c.passes) continue;
    auto& w = dialog()();
    EXPECT_EQ(w.label_content->text(), c.text);
    EXPECT_EQ(w.clip_title->frame(), c.frame);
    // The dialog counts what is left free, not what was bought: the refused sparring row has count
    // 3 but shows "2".
    EXPECT_EQ(w.label_count->text(), std::to_string(c.freeCount));
    EXPECT_EQ(w.label_max_count->text(), c.max);
    EXPECT_EQ(w.label_cost->text(), std::to_string(c.cost));
    if (c.frame == 2) driver.screenshot("vip_gate_sparring_limit");
    // Cancelling hides the dialog within the tap, with no further frame needed.
    driver.tap(*w.btn_cancel);
    EXPECT_FALSE(dialog().showing());
  }
}

TEST_F(VipGate, TheWheelsHandlerRunsBeforeTheVipPageAndAnUnknownLevelLeavesItToTheServer) {
  EXPECT_FALSE(gate().checkVipLevelEnableBuy("TYPE_LUCKY_TABLE", 11, 0, 0, 50,
                                              rt::Handler([&] { log.push_back("wheel closes"); })));
  driver.frame();
  driver.tap(*dialog()().btn_check_vip);
  // A single entry shows that the handler ran once over both the refusal and the tap.
  EXPECT_EQ(log, (std::vector<std::string>{"wheel closes"}));
  EXPECT_FALSE(dialog().showing());

  // A level beyond the configuration, or none at all: the gate passes and the server decides.
  world->data()->getSubData<tarvek::VipData>()->getInfo.set("level", 7);
  EXPECT_TRUE(gate().checkVipLevelEnableBuy("TYPE_LUCKY_TABLE", 0, 0, 0, 50));
  world->data()->getSubData<tarvek::VipData>()->configInfo = Value::array();
  // Count 99 would be refused under the level 1 cap of 0, so this pass comes from having no row to
  // compare with.
  EXPECT_TRUE(gate().checkVipLevelEnableBuy("TYPE_MUSSLE", 99, 0, 0, 20));
  EXPECT_FALSE(dialog().showing());
}
