// The upgrade hub from the home page: its entries, what each opens, the fragments gate, the kept position
// and the tutorial's drag freeze.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/strength/StrengthRuneUI.h"
#include "layouts/module/strength/StrengthUI.h"
#include "layouts/module/strengthenLaboratory/StrengthenLaboratoryItemRendererUI.h"
#include "layouts/module/strengthenLaboratory/StrengthenLaboratoryUI.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/sell/SellUI.h"
#include "module/evolution/EvolutionController.h"
#include "module/sell/SellController.h"
#include "module/strength/StrengthController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "support/Screens.h"

namespace {

using HubUI = tarvek::module::strengthenLaboratory::StrengthenLaboratoryUI;
using EntryUI = tarvek::module::strengthenLaboratory::StrengthenLaboratoryItemRendererUI;

// The fixture drives the hub through taps and drags and reads back which page is on top and which
// entries can be seen. start() comes first, then openHub(); inView() and entry() dereference the
// hub's page, so they are usable only after that.
class Hub : public maintest::MainWorld {
protected:
  // The reply to 2200 is set before openMain(), so it is in place for whatever the opening asks.
  // fragmentsLevel becomes the level of the type 6 entry: start(30) makes the alert for entry 7
  // read "30级此功能开放".
  void start(int fragmentsLevel = 1) {
    server.answer(2200, testsupport::json(R"([{"type": 1, "level": 1, "describe": "强化"}, {"type": 6, "level": )" +
                                          std::to_string(fragmentsLevel) + R"(, "describe": "碎片"}])"));
    openMain();
    controllers().guideContriller->layer()->addEventListener("clickIntoStrength",
                                                            [this](rt::Event&) { ++intoStrength; });
  }
  tarvek::StrengthenLaboratoryController& hub() { return *controllers().strengthenLaboratoryController; }
  HubUI* page() { return hub().view().page().ui(); }
  template <class P>
  bool onTop(P* p) {
    // A null page gives false, so waitFor can poll this before the page exists. A page still
    // covered by the loader does not count as on top.
    return p && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == p && !loader().isShowing();
  }
  void settle() {
    loop.runUntil([this] { return server.idle() && !loader().isShowing(); }, 3000);
    // This predicate never holds, so the loop runs for its whole limit and lets work queued behind
    // the last reply finish before the frames are stepped.
    loop.runUntil([] { return false; }, 30);
    driver.frame(3);
  }
  void openHub() {
    // A failed ASSERT in this helper leaves only the helper; the calling test carries on.
    ASSERT_TRUE(driver.tap(*driver.find("btn_strength")));
    ASSERT_TRUE(waitFor([this] { return onTop(page()); }));
    settle();
  }
  /// The entries whose renderer lies within the list's view, by their title frame.
  std::string inView() {
    std::string out;
    auto* list = page()->list_buttons;
    // Three rows of 155 with two gaps of 20 make the view 505 high. Rows at offsets 0, 175 and 350
    // fit, the last ending at 505; one at 525 does not.
    const double top = list->localToGlobal({0, 0}).y, bottom = top + 3 * 155 + 2 * 20;
    for (const auto& r : list->simulateArray()) {
      auto* e = dynamic_cast<EntryUI*>(r->item.get());
      if (!e || !e->parent() || !e->visible()) continue;
      const double y = e->localToGlobal({0, 0}).y;
      // Both edges must lie inside, with one unit of tolerance for rounding, so a row cut off by
      // the view is left out.
      if (y >= top - 1 && y + 155 <= bottom + 1) out += (out.empty() ? "" : " ") + std::to_string(e->clip_text->frame());
    }
    return out;
  }
  EntryUI* entry(int id) {
    for (const auto& r : page()->list_buttons->simulateArray())
      if (r->data.toInt32() == id) return dynamic_cast<EntryUI*>(r->item.get());
    return nullptr;
  }
  int intoStrength = 0;
};

TEST_F(Hub, OpensFromTheHomePageWithThreeEntriesInViewClearOfTheBackButtonAndTheRestByDrag) {
  start();
  openHub();
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  EXPECT_EQ(intoStrength, 1);
  EXPECT_EQ(page()->list_buttons->array().length(), 5u);
  EXPECT_EQ(inView(), "2 3 5");
  driver.screenshot("strength_hub");
  const auto at = page()->list_buttons->localToGlobal({0, 0});
  // The drag starts 450 below the list's top, inside the third row, and ends at 50, so it stays
  // within the list's height.
  driver.dragAt(at.x + 200, at.y + 450, 0, -400);
  settle();
  EXPECT_NE(inView().find('8'), std::string::npos) << inView();
  EXPECT_EQ(inView().find('2'), std::string::npos) << inView();
}

TEST_F(Hub, EntriesOpenTheirPagesAndTheFragmentsGateAlerts) {
  start(30);
  openHub();
  lines.clear();
  page()->list_buttons->setPageIndex(1);
  settle();
  ASSERT_TRUE(driver.tap(*entry(7)));
  settle();
  const auto& queue = alerts().queue();
  // The whole queue is searched, since other alerts may stand before or after this one.
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [](const auto& a) { return a.text == "30级此功能开放"; }));
  EXPECT_TRUE(onTop(page())) << "the hub stays";
  // The alerts are closed before the list is used again; the bound ends the loop even if one never
  // closes.
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
    alerts().tap();
    driver.frame(2);
  }
  page()->list_buttons->setPageIndex(0);
  settle();
  ASSERT_TRUE(driver.tap(*entry(3)));
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().evolutionController->view().cultivatePage().ui()); }));
  settle();
  EXPECT_EQ(controllers().evolutionController->cultivateCard(), nullptr) << "no card chosen";
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(page()); }));
  settle();
  page()->list_buttons->setPageIndex(2);
  settle();
  ASSERT_TRUE(driver.tap(*entry(8)));
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().sellController->view().window().ui()); }));
  settle();
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(page()); }));
  settle();
  page()->list_buttons->setPageIndex(0);
  settle();
  ASSERT_TRUE(driver.tap(*entry(2)));
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().strengthController->view().window().ui()); }));
}

TEST_F(Hub, ThePositionIsKeptOnReShowOnlyAndAFrozenListStillOpens) {
  start();
  openHub();
  page()->list_buttons->setPageIndex(1);
  settle();
  ASSERT_TRUE(driver.tap(*entry(5)));
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().strengthController->view().runeWindow().ui()); }));
  settle();
  EXPECT_EQ(hub().savedPosition(), 1);
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return onTop(page()); }));
  settle();
  EXPECT_EQ(page()->list_buttons->pageIndex(), 1) << "back on the hub: where it was";
  // Coming back from the rune page raises the event again, so it is counted for a return as well
  // as for a fresh opening.
  EXPECT_EQ(intoStrength, 2);
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return homeShown(); }));
  settle();
  openHub();
  EXPECT_EQ(page()->list_buttons->pageIndex(), 0) << "a fresh opening starts at the top";
  // Frozen by the tutorial: a drag moves nothing, a tap still opens.
  hub().setListDisDrag();
  const std::string before = inView();
  const auto at = page()->list_buttons->localToGlobal({0, 0});
  // This is the same drag that moves the list in the first test, so an unchanged view here shows
  // the freeze and not a drag that missed.
  driver.dragAt(at.x + 200, at.y + 450, 0, -400);
  settle();
  EXPECT_EQ(inView(), before);
  ASSERT_TRUE(driver.tap(*entry(2)));
  ASSERT_TRUE(waitFor([this] { return onTop(controllers().strengthController->view().window().ui()); }));
}

}  // namespace
