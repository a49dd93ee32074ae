/*
 * Gives the cultivate and evolve page tests a signed-in player whose cards have chosen attack and
 * hp values, and the steps to drive those pages. A test calls start() first, then opens a page
 * with openCultivate() or openEvolve(), which return once the page is on top and settled. From
 * there pickThrough() goes through the card picker to its confirm button, while offered() reads
 * the picker's list without closing it. The page accessors look the window up through the
 * controller on each call, so nothing here holds a page pointer between steps.
 */
#pragma once
// The cultivate and evolve pages against the fixture world, on the picker's world with owned cards of known
// values. Configuration 1: attacks [300, 330, 360] + caps [100, 120, 150], hps [900, 950, 1000] + caps
// [200, 250, 300]; configuration 8 here: attacks [1100, 1150] + [200, 250], hps [800, 850] + [100, 150].
//
//   id  config level  at    hp     attack/hp potential
//   51    1     0    400   900      0 / 200    attack at its cap
//   52    1     0    300   1100   100 / 0      hp at its cap
//   53    1     0    399   1099     1 / 1
//   55    8     0    1200  860    100 / 40
//   56    1     0    400   1100     0 / 0
//   57    1     5    300   900     no entry for level 5
//   58    6     1    450   1100   190 / 400    at its highest level
#include <algorithm>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/evolution/EvolutionUI.h"
#include "module/cardChoose/PickerWorld.h"
#include "module/evolution/EvolutionController.h"
#include "runtime/core/Json.h"
#include "support/FixtureReplies.h"
#include "support/Screens.h"

namespace evotest {

using CultivateUI = tarvek::module::evolution::CultivateUI;
using EvolutionUI = tarvek::module::evolution::EvolutionUI;

// The stepping helpers return void because gtest's ASSERT_ macros need it; a failed one leaves
// only the helper, and the calling test runs on.
class EvolutionWorld : public pickertest::PickerWorld {
protected:
  /// Signs in with the owned cards (the table above when none).
  void start(const char* owned = nullptr) {
    rt::Value config = testsupport::loadJsonFixture("200.json");
    rt::Value row = testsupport::byConfigId(config, 8);
    // These edits must come before the answer is registered below. They fix the potentials of card
    // 55 at level 0: attack 1100 + 200 - 1200 = 100, hp 800 + 100 - 860 = 40.
    row.set("attacks", testsupport::json("[1100, 1150]"));
    row.set("hps", testsupport::json("[800, 850]"));
    row.set("atTrainToplimits", testsupport::json("[200, 250]"));
    row.set("hpTrainToplimits", testsupport::json("[100, 150]"));
    server.answer(200, config);
    fake->ownedCards() = testsupport::json(owned ? owned : R"([
      {"id": 51, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 400, "hp": 900}},
      {"id": 52, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 300, "hp": 1100}},
      {"id": 53, "configId": 1, "level": 0, "experience": 40, "fightForce": {"at": 399, "hp": 1099}},
      {"id": 55, "configId": 8, "level": 0, "experience": 20, "fightForce": {"at": 1200, "hp": 860}},
      {"id": 56, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 400, "hp": 1100}},
      {"id": 57, "configId": 1, "level": 5, "experience": 0, "fightForce": {"at": 300, "hp": 900}},
      {"id": 58, "configId": 6, "level": 1, "experience": 0, "fightForce": {"at": 450, "hp": 1100}}
    ])");
    // The default groups name card 58, which exists only in the default table. A caller with its
    // own cards sets its groups itself, before calling start().
    if (!owned) {
      setGroup(0, "[58, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[21, 0, 0, 0]");
      setGroup(1, "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[0, 0, 0, 0]");
    }
    openAt(10);
  }
  tarvek::EvolutionController& evolution() { return *controllers().evolutionController; }
  CultivateUI* cultivate() { return evolution().view().cultivatePage().ui(); }
  EvolutionUI* evolve() { return evolution().view().window().ui(); }
  template <class P>
  bool onTop(P* p) {
    // A page not built yet is null and counts as not on top, so this can be polled from the moment
    // a window is asked for.
    return p && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == p && !loader().isShowing();
  }
  void openCultivate(int sId = 0) {
    evolution().showCultivateWindow(sId ? tarvek::ModelManager::getCardItemVo(sId) : nullptr);
    ASSERT_TRUE(waitFor([this] { return onTop(cultivate()); }));
    settle();
  }
  void openEvolve(bool refresh, int sId = 0) {
    auto vo = sId ? tarvek::ModelManager::getCardItemVo(sId) : nullptr;
    if (refresh) evolution().showRefreshWindow(vo);
    else evolution().showEvolutionWindow(vo);
    // Both modes share one window. If it is already on top, this wait can pass at once, and
    // settle() is what lets the new mode and card take effect.
    ASSERT_TRUE(waitFor([this] { return onTop(evolve()); }));
    settle();
  }
  /// Opens the picker from the control and confirms with the item ticked (none for 0).
  void pickThrough(ulvar::Component* from, int id) {
    ASSERT_TRUE(tapped(from));
    ASSERT_TRUE(waitFor([this] { return page() && page()->parent() && !loader().isShowing(); }));
    settle();
    // A tap toggles the box, so it is tapped only when shown and ticked; otherwise the tap could
    // tick it.
    if (page()->box_show_configed_cards->visible() && page()->checkbox_show_configed_cards->selected()) {
      ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
    }
    if (id) {
      ASSERT_TRUE(tapItem(id)) << id;
    }
    ASSERT_TRUE(tapped(page()->btn_confirm));
  }
  /// The picker's listed ids, ascending.
  std::string offered() {
    std::vector<int> ids;
    for (const auto& r : list()->simulateArray()) ids.push_back(r->data.as<tarvek::CardItemVo>()->sId);
    std::sort(ids.begin(), ids.end());
    std::string out;
    // Sorted and joined by single spaces, so 62 and 61 give "61 62" whatever the picker's order;
    // an empty list gives "".
    for (int id : ids) out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
  }
  bool alerted(const std::string& text) {
    const auto& queue = alerts().queue();
    return std::any_of(queue.begin(), queue.end(), [&](const auto& a) { return a.text == text; });
  }
  void closeAlerts() {
    // Bounded to five taps, so an alert that stays up cannot hang the test.
    for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
      alerts().tap();
      driver.frame(2);
    }
  }
};

}  // namespace evotest
