// The tech tab and its tribute window: what the tab shows, the amounts the box offers, and what each
// tribute sends and fetches again.
#include <climits>

#include "CorpsScreen.h"
#include "data/BaseValueData.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "support/TestSupport.h"

using corpstest::CorpsScreen;
using tarvek::ArmyGroupView;
using testsupport::json;

namespace {

// Starts each test on the tech tab of corps 9 with nothing left in the request log. Helpers pick a
// tech by its type and read the tribute window through the view, so a test sees what is built at
// that moment rather than a kept pointer.
class CorpsTech : public CorpsScreen {
protected:
  // The last call moves the log mark past sign-in, page opening and the tab tap. Without it, the
  // exact request lists compared in the tests would begin with that traffic.
  void SetUp() override {
    signIn(9, 2);
    open();
    tap(*page().btn_4);
    requests();
  }
  tarvek::module::armyGroup::ArmyGroupTechUI& tech() { return *page().box_tech; }
  std::vector<ArmyGroupView::HeadCell*> heads() { return itemsOf<ArmyGroupView::HeadCell>(tech().list_heads); }
  /// Taps the head of the tech type.
  void pick(int type) {
    // Searches by type because the order of the heads can change with the data. It returns right
    // after the tap, so cells collected before a redraw are not touched again; the failure below
    // is reached when no head matches.
    for (auto* cell : heads())
      if (auto vo = cell->data.as<tarvek::ArmyGroupTechItemVo>(); vo && vo->type == type) return tap(*cell);
    FAIL() << "no tech " << type;
  }
  // The tab's data is the bare type number of the tech on show, for example 10 for the fund.
  int shown() { return tech().data.toInt32(); }
  // Null once the view has let go of the window, which is how the tests tell a closed window from
  // one with just its amount box hidden.
  std::shared_ptr<ArmyGroupView::TributaryUI> tribute() { return corps().view().tributaryWindowIfBuilt(); }
  tarvek::module::armyGroup::ArmyGroupDonationUI& box() { return *tribute()->box_donate; }
  std::vector<ArmyGroupView::DonateRow*> options() { return itemsOf<ArmyGroupView::DonateRow>(tribute()->list_items); }
  void setGold(int gold) { tarvek::ModelManager::store<tarvek::BaseValueData>()->money = gold; }
  /// Opens the tribute window on the tech and chooses the option at index.
  void choose(int type, size_t option) {
    // The head has to be picked first, as the window opens for the tech on show. A failed
    // assertion here leaves this helper alone; the calling test runs on.
    pick(type);
    tap(*tech().btn_donate);
    ASSERT_TRUE(tribute() && tribute()->parent());
    ASSERT_GT(options().size(), option);
    tap(*options()[option]->btn_choose);
  }
  std::string amount() { return box().input_num->text(); }
};

}  // namespace

TEST_F(CorpsTech, TheTabShowsTheCorpsAndTheSelectedTechWithoutARequest) {
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(tech().label_name->text(), "蜀汉");
  EXPECT_EQ(tech().label_level->text(), "Lv.2");
  EXPECT_EQ(tech().label_member_num->text(), "12/30");
  EXPECT_EQ(tech().label_group_leader_name->text(), "诸葛亮");
  EXPECT_EQ(tech().label_property->text(), "5000");
  EXPECT_EQ(tech().label_level_contribution->text(), "1200");
  EXPECT_EQ(heads().size(), 5u);
  // Five heads show no arrows; the six set further down do.
  EXPECT_FALSE(tech().box_arrow->visible());
  EXPECT_TRUE(tech().btn_shop->visible());
  // The first tech, the fund, has no level box.
  EXPECT_EQ(shown(), 10);
  EXPECT_TRUE(heads()[0]->image_selected->visible());
  EXPECT_FALSE(tech().box_level->visible());
  pick(11);
  EXPECT_TRUE(tech().box_level->visible());
  EXPECT_EQ(tech().label_tech_level->text(), "2");
  EXPECT_EQ(tech().label_tech_progress->text(), "250/600");
  EXPECT_EQ(tech().label_tech_describe->text(), "军团等级决定各项科技的等级上限。");
  EXPECT_FALSE(heads()[0]->image_selected->visible());
  pick(2);
  EXPECT_EQ(tech().label_tech_progress->text(), "max");
  driver.screenshot("corps_tech");

  // A refresh with one tech more, in a new order, keeps the tech shown and shows the arrows.
  store().getDetail.set("addnList", json(R"([{"addnType": 3, "level": 0, "contribute": 0},
      {"addnType": 2, "level": 3, "contribute": 600}, {"addnType": 10, "level": 0, "contribute": 0},
      {"addnType": 11, "level": 2, "contribute": 250}, {"addnType": 1, "level": 1, "contribute": 40},
      {"addnType": 30, "level": 1, "contribute": 80}])"));
  // Tapping the tab again redraws it from the store just changed, with no fetch. Type 2 is now
  // second in the list, so the highlight must be found by type and land on index 1.
  tap(*page().btn_4);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(tech().box_arrow->visible());
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(heads()[1]->image_selected->visible());
}

TEST_F(CorpsTech, TheAmountBoxKeepsToTheCapAndTheGoldHeld) {
  struct Case {
    const char* name;
    // The step is the price of the first option, which "+" adds to the typed amount. The cap less
    // what was donated is what may still be given, and the gold limits that further.
    int gold, step, cap, donated;
    const char* typed;
    const char* button;  // "+" or "max"
    const char* shown;
  };
  // The second row gives 2500 + 1000 = 3500, cut to 3000. The third has 3000 - 1000 = 2000 left
  // under the cap but holds 800. The last adds 2147483647 to 999999999, which a 32-bit sum could
  // not hold, and must stop at the cap.
  const Case cases[] = {
      {"empty box, gold first", 500, 1000, 3000, 0, "", "+", "500"},
      {"typed plus step above the cap", 10000, 1000, 3000, 0, "2500", "+", "3000"},
      {"max by the gold", 800, 1000, 3000, 1000, "", "max", "800"},
      {"max with the cap used", 10000, 1000, 3000, 3000, "", "max", "0"},
      {"a sum past 32 bits", INT32_MAX, INT32_MAX, INT32_MAX, 0, "999999999", "+", "2147483647"},
  };
  for (const Case& c : cases) {
    setGold(c.gold);
    // Price, cap and donated amount must carry the same term, 1, to be weighed against each other.
    // They are set before the window opens.
    store().tributeConfigInfo[0]["consumes"][0].set("amount", c.step);
    store().configInfo.set("maxDonateConsumes", json("[{\"term\": 1, \"amount\": " + std::to_string(c.cap) + "}]"));
    store().getInfo.set("donateInfo", json("[{\"term\": 1, \"amount\": " + std::to_string(c.donated) + "}]"));
    choose(11, 0);
    ASSERT_TRUE(box().visible()) << c.name;
    // The window was closed after the row before, and its amount must not come back.
    EXPECT_EQ(amount(), "") << c.name;
    box().input_num->setText(c.typed);
    // The cast gives both arms one base type, so the expression is a reference to whichever button
    // is chosen.
    tap(std::string(c.button) == "+" ? static_cast<rt::DisplayObject&>(*box().btn_add) : *box().btn_max);
    EXPECT_EQ(amount(), c.shown) << c.name;
    tap(*box().btn_cancel);
    EXPECT_FALSE(box().visible()) << c.name;
    EXPECT_TRUE(tribute()->parent()) << c.name;  // the option panel stays
    // Closes the whole window, so the next row opens it anew on its own numbers.
    tap(*tribute()->btn_close);
    EXPECT_FALSE(tribute());
  }
  // A box at 0 sends nothing and stays open.
  store().configInfo.set("maxDonateConsumes", json(R"([{"term": 1, "amount": 3000}])"));
  // The gold is still INT32_MAX from the last row, so the 0 comes from the cap alone: 3000 - 3000.
  store().getInfo.set("donateInfo", json(R"([{"term": 1, "amount": 3000}])"));
  choose(11, 0);
  tap(*box().btn_max);
  ASSERT_EQ(amount(), "0");
  tap(*box().btn_confirm);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(box().visible());
}

// Covers three request shapes: 2931 with an amount for the fund, 2932 with option, currency and
// amount, and 2933 with an option alone. Each success is followed by 2918 and 2901, in that order,
// and the tech on show survives the redraw.
TEST_F(CorpsTech, TributesSendTheirShapesAndRefreshTheTab) {
  setGold(10000);
  // The fund: straight to the amount box, focused; the window goes after the confirm.
  pick(10);
  tap(*tech().btn_donate);
  EXPECT_FALSE(tribute()->box_back->visible());
  EXPECT_TRUE(box().visible());
  EXPECT_EQ(driver.stage().focus(), &box().input_num->textField());
  EXPECT_EQ(box().input_num->restrict(), "0-9");
  EXPECT_EQ(box().input_num->maxChars(), 9);
  driver.screenshot("corps_tribute_amount");
  tap(*box().btn_confirm);  // empty
  EXPECT_TRUE(requests().empty());
  box().input_num->setText("700");
  tap(*box().btn_confirm);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2931 {"amount":700})", R"(2918 {"id":9})", "2901 null"}));
  EXPECT_FALSE(tribute());
  // 5000 before, plus the 700 given.
  EXPECT_EQ(tech().label_property->text(), "5700");
  EXPECT_EQ(shown(), 10);

  // A typed option of another tech: the box closes, the option panel stays.
  pick(11);
  tap(*tech().btn_donate);
  EXPECT_FALSE(box().visible());
  driver.screenshot("corps_tribute_options");
  tap(*options()[0]->btn_choose);
  box().input_num->setText("300");
  tap(*box().btn_confirm);
  EXPECT_EQ(requests(), (std::vector<std::string>{
                            R"(2932 {"addnType":11,"tributeId":1,"currencyTerm":1,"amount":300})", R"(2918 {"id":9})",
                            "2901 null"}));
  ASSERT_TRUE(tribute());
  EXPECT_FALSE(box().visible());
  EXPECT_TRUE(tribute()->box_back->visible());
  EXPECT_EQ(shown(), 11);
  // 250 + 300 of the 600 needed, so the level stays.
  EXPECT_EQ(tech().label_tech_progress->text(), "550/600");

  // A fixed option asks first with its name and cost.
  tap(*options()[1]->btn_choose);
  EXPECT_EQ(alertText(), "晶钻捐献需要花费50晶钻");
  alerts().cancel();
  settle();
  EXPECT_TRUE(requests().empty());
  tap(*options()[1]->btn_choose);
  alerts().confirm();
  settle();
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2933 {"addnType":11,"tributeId":2})", R"(2918 {"id":9})",
                                                  "2901 null"}));
  EXPECT_TRUE(tribute());

  // Above the corps level: the tab turns to the corps-level tech and the window goes.
  tap(*tribute()->btn_close);
  server.fail(2933, 2906, 1);
  choose(2, 1);
  alerts().confirm();
  settle();
  readAlerts();
  // A refusal fetches nothing again: 2933 stands without the 2918 and 2901 that follow a success.
  EXPECT_EQ(codes(), (std::vector<int>{2933}));
  // Tech 2 was picked, so 11 shows that the refusal itself moved the selection.
  EXPECT_EQ(shown(), 11);
  EXPECT_EQ(tech().label_tech_level->text(), "2");
  EXPECT_FALSE(tribute());
  EXPECT_FALSE(loader().isShowing());

  // Without a corps-level row only the overlay goes; the window stays open.
  store().getDetail.set("addnList", json(R"([{"addnType": 2, "level": 3, "contribute": 600}])"));
  // Redraws the tab without tech 11, leaving the refusal below no row to turn to.
  tap(*page().btn_4);
  server.fail(2933, 2906, 1);
  choose(2, 1);
  alerts().confirm();
  settle();
  readAlerts();
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(tribute() && tribute()->box_back->visible());
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(CorpsTech, AFundWithoutATypedOptionTakesNoAmount) {
  setGold(10000);
  // The one option left has a fixed price in term 2, so there is no step or cap for a typed
  // amount.
  store().tributeConfigInfo = json(R"([{"configId": 2, "lang": "晶钻捐献", "consumes": [{"term": 2, "amount": 50}]}])");
  testsupport::TraceCapture trace;
  pick(10);
  tap(*tech().btn_donate);
  ASSERT_TRUE(box().visible());
  box().input_num->setText("100");
  tap(*box().btn_add);
  tap(*box().btn_max);
  EXPECT_EQ(amount(), "100");
  tap(*box().btn_confirm);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(box().visible());
  EXPECT_EQ(trace.lines.size(), 1u);
  // The fund opens without an option panel behind the box, so cancelling closes the window too,
  // unlike for tech 11.
  tap(*box().btn_cancel);
  EXPECT_FALSE(tribute());
}

TEST_F(CorpsTech, LeavingThePageClosesTheTributeWindow) {
  choose(11, 0);
  // Holding the pointer keeps the window alive after the view drops it, so its removal from the
  // stage can be checked as well.
  auto window = tribute();
  ASSERT_TRUE(window->parent());
  leave();
  EXPECT_FALSE(window->parent());
  EXPECT_FALSE(tribute());
}
