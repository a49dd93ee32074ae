// The emblem panels of the my-corps tab: the upgrade panel's texts and chain, and the change window.
#include "CorpsScreen.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "support/TestSupport.h"

using corpstest::CorpsScreen;
using tarvek::ArmyGroupView;

namespace {

// Opens the my-corps tab as a rank 4 member of corps 9 and reaches the upgrade panel and the
// change window from there. The change window exists only at times, so cells() and enabled(),
// which go through change() unchecked, may be called only while it is built.
class CorpsEmblem : public CorpsScreen {
protected:
  void openMine(int emblemLevel) {
    // The level has to be in the fake's state before the page opens, because the tab shows what it
    // fetched then.
    fake->corpsDetailState().set("emblemLevel", emblemLevel);
    signIn(9, 4);
    open();
    tap(*page().btn_2);
    // Drops the requests made by signing in and opening, so a test's first comparison holds only
    // what its own taps sent.
    requests();
  }
  tarvek::module::armyGroup::ArmyGroupEmblemUpgradeUI& upgrade() { return *mine().box_upgrade; }
  // Null before the window is first built and again once it has been forgotten. After a confirm it
  // is still returned, though it has no parent, so being shown is checked through parent().
  std::shared_ptr<ArmyGroupView::ChangeEmblemUI> change() { return corps().view().changeEmblemWindowIfBuilt(); }
  std::vector<ArmyGroupView::HeadCell*> cells() { return itemsOf<ArmyGroupView::HeadCell>(change()->list_emblems); }
  std::vector<bool> enabled() {
    std::vector<bool> out;
    for (auto* c : cells()) out.push_back(!c->disabled());
    return out;
  }
};

}  // namespace

TEST_F(CorpsEmblem, TheUpgradePanelShowsTheNextLevelUntilTheTop) {
  openMine(2);
  tap(*mine().btn_upgrade_emblem);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(upgrade().visible());
  EXPECT_FALSE(mine().box_back->visible());
  EXPECT_FALSE(ui().btn_back->visible());
  EXPECT_EQ(upgrade().label_1->text(), "当前军徽等级为2级,最高为5级");
  // rfind from position 0 compared with 0 is a test of the beginning only; text after these two
  // lines is not pinned.
  EXPECT_EQ(upgrade().label_2->text().rfind("本次升级需要扣除 5000 金币\n升级军团可增加 5 成员上限\n", 0), 0u);
  EXPECT_TRUE(upgrade().btn_upgrade->visible());
  driver.screenshot("corps_emblem_upgrade");

  tap(*upgrade().btn_upgrade);
  // The upgrade itself carries no arguments. The detail is fetched after it, then the role row of
  // the name in it, and the panel's texts move from level 2 to 3.
  EXPECT_EQ(requests(), (std::vector<std::string>{"2950 null", R"(2918 {"id":9})", R"(104 {"names":["赵云"]})"}));
  EXPECT_EQ(upgrade().label_1->text(), "当前军徽等级为3级,最高为5级");
  EXPECT_EQ(upgrade().label_2->text(), "升级军团可增加 8 成员上限\n");
  // Two more upgrades, 3 to 4 and 4 to 5, reach the top, where the button goes but the panel stays
  // up.
  tap(*upgrade().btn_upgrade);
  tap(*upgrade().btn_upgrade);
  EXPECT_EQ(upgrade().label_1->text(), "贵军团的军徽已经升到最高级");
  EXPECT_EQ(upgrade().label_2->text(), "");
  EXPECT_FALSE(upgrade().btn_upgrade->visible());
  EXPECT_TRUE(upgrade().visible());
  requests();

  tap(*upgrade().btn_back);
  EXPECT_FALSE(upgrade().visible());
  EXPECT_TRUE(mine().box_back->visible());
  EXPECT_TRUE(ui().btn_back->visible());
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(104 {"names":["赵云"]})"}));
}

// The follow-up requests 2918 and 104 hang on the success of 2950: when it fails, only its code is
// sent, the loading overlay is gone and the panel still names level 2.
TEST_F(CorpsEmblem, ARefusedUpgradeFetchesNothing) {
  openMine(2);
  tap(*mine().btn_upgrade_emblem);
  server.fail(2950, 2903, 1);
  tap(*upgrade().btn_upgrade);
  EXPECT_EQ(codes(), (std::vector<int>{2950}));
  EXPECT_FALSE(loader().isShowing());
  EXPECT_EQ(upgrade().label_1->text(), "当前军徽等级为2级,最高为5级");
}

TEST_F(CorpsEmblem, TheChangeWindowOffersWhatTheLevelOpensAndSendsThePresentEmblemUnpicked) {
  openMine(0);
  tap(*mine().btn_change_emblem);
  ASSERT_TRUE(change() && change()->parent() == &mine());
  EXPECT_FALSE(mine().box_back->visible());
  EXPECT_FALSE(ui().btn_back->visible());
  // At level 0 the first two of the five emblems can be picked.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_FALSE(driver.tap(*cells()[2]));  // grey cells take no tap
  EXPECT_EQ(change()->item_emblem->data["modelId"].toInt32(), 102);
  driver.screenshot("corps_emblem_change");
  tap(*change()->btn_confirm);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2951 {"modelId":102})", R"(2915 {"pageNo":1})",
                                                  R"(104 {"names":["诸葛亮","曹操","孙权"]})", R"(2918 {"id":9})",
                                                  R"(104 {"names":["赵云"]})"}));
  EXPECT_FALSE(change()->parent());
  EXPECT_TRUE(mine().box_back->visible());
  EXPECT_TRUE(ui().btn_back->visible());

  // The same window again, set anew; a picked cell is what goes.
  auto kept = change();
  tap(*mine().btn_change_emblem);
  EXPECT_EQ(change(), kept);
  tap(*cells()[0]);
  // After a pick the preview's data is a typed ArmyGroupEmblemCell, whereas the present emblem
  // above was read by key.
  EXPECT_EQ(change()->item_emblem->data.as<tarvek::ArmyGroupEmblemCell>()->modelId, 101);
  tap(*change()->btn_confirm);
  EXPECT_EQ(requests().front(), R"(2951 {"modelId":101})");
  EXPECT_EQ(store().getDetail["emblemModelId"].toInt32(), 101);

  // Back sends nothing and forgets the window.
  tap(*mine().btn_change_emblem);
  tap(*change()->btn_back);
  EXPECT_FALSE(change());
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(mine().box_back->visible());
}

TEST_F(CorpsEmblem, LeavingThePageTakesTheChangeWindowAlong) {
  openMine(2);
  tap(*mine().btn_change_emblem);
  // The pointer is kept because change() is null after leaving, and the window's parent could not
  // be checked any more.
  auto window = change();
  leave();
  EXPECT_FALSE(window->parent());
  EXPECT_FALSE(change());
}

TEST_F(CorpsEmblem, AnyTabSwitchTakesTheChangeWindowAway) {
  openMine(2);
  // The tab already open, btn_2, is in the list too: tapping it also takes the window away. Each
  // round ends on btn_2, since the change button of the next round lies on that tab.
  for (auto* tab : {page().btn_1, page().btn_2, page().btn_3, page().btn_4, page().btn_5}) {
    tap(*mine().btn_change_emblem);
    auto window = change();
    ASSERT_TRUE(window && window->parent());
    tap(*tab);
    EXPECT_FALSE(window->parent()) << tab->name();
    EXPECT_FALSE(change()) << tab->name();
    tap(*page().btn_2);
    // Back on the tab: the panel shows, under the main window's back button alone.
    EXPECT_TRUE(mine().box_back->visible()) << tab->name();
    EXPECT_TRUE(ui().btn_back->visible()) << tab->name();
  }
}
