// The hero-level reward tab as a player uses it: the rows not taken yet in level order, a head tap that only
// opens the card detail, a take that refreshes whatever the server says, and the tutorial's list freeze.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/HeroData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsWelfareItemRendererUI.h"
#include "layouts/module/news/NewsWelfareUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/guide/GuideController.h"
#include "module/news/NewsWorld.h"
#include "support/Screens.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Image.h"
#include "module/guide/GuideScripts.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

using tarvek::module::news::NewsWelfareItemRendererUI;
using Codes = std::vector<int>;

// Levels 5 (taken), 10 (a card), 15 (a rune) and 9 (gold), listed out of order.
constexpr const char* kRewards = R"([
  {"configId": 1, "needLevel": 5, "rewards": {"currency": [{"configId": 2, "min": 50}]}},
  {"configId": 2, "needLevel": 10, "rewards": {"card": [{"configId": 2, "min": 1}]}},
  {"configId": 3, "needLevel": 15, "rewards": {"rune": [{"configId": 1, "min": 1}]}},
  {"configId": 4, "needLevel": 9, "rewards": {"currency": [{"configId": 1, "min": 5000}]}}])";

// Sets up a level 10 hero with four rewards, the first already taken, and reads the welfare list
// by the names the player sees.
class LevelRewards : public newstest::NewsWorld {
protected:
  tarvek::HeroData& hero() { return *world->data()->getSubData<tarvek::HeroData>(); }
  // The seeds go in after openMain(), so the data loaded while the main window opens cannot
  // replace them. The reward table and the level are set in the client's data, the taken ids on
  // the fake server.
  void SetUp() override {
    openMain();
    hero().rewardsConfig = testsupport::json(kRewards);
    hero().level = 10;
    fake->levelRewardsTaken() = testsupport::json("[1]");
  }
  std::vector<NewsWelfareItemRendererUI*> rows() {
    return rowsOf<NewsWelfareItemRendererUI>(*window()->item_welfare->list_welfares);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto* r : rows()) out.push_back(r->label_name->text());
    return out;
  }
  // Gives null when no row in view has the name. The pointer is good only until the list
  // refreshes, so the tests look the row up again for each tap.
  NewsWelfareItemRendererUI* rowNamed(const std::string& name) {
    for (auto* r : rows())
      if (r->label_name->text() == name) return r;
    return nullptr;
  }
  // Keeps order and repeats, so a test can see that the refresh follows the take and that 2011 is
  // sent twice on opening.
  std::vector<int> refreshCodesFrom(size_t from) {
    std::vector<int> out;
    for (int c : codesFrom(from))
      if (c == 911 || c == 912 || c == 2011) out.push_back(c);
    return out;
  }
};

}  // namespace

// Covers what a row shows, whether the tutorial's holes still fit the layout, and the question the
// home page asks about new rewards.
TEST_F(LevelRewards, TheRowsNotTakenStandInLevelOrderAndOnlyReachedLevelsCanBeTaken) {
  const size_t before = server.requests().size();
  open(&tarvek::NewsController::showWelfareWindow);
  EXPECT_EQ(refreshCodesFrom(before), (Codes{2011, 911, 2011})) << "the open chain's 2011, then the refresh";
  // Compared as text, "10" would come before "9". The reward for level 5 is missing because its id
  // 1 is in the taken list.
  ASSERT_EQ(names(), (std::vector<std::string>{"金币5000个", "关羽", "火符"})) << "9 before 10, as numbers";
  struct Row {
    const char* describe;
    bool takeable;
    bool picture;
  };
  const Row expected[] = {
      {"等级达到9级即可领取", true, false}, {"等级达到10级即可领取", true, true}, {"等级达到15级即可领取", false, true}};
  auto all = rows();
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i]->label_describe->text(), expected[i].describe);
    // The hero is level 10, so 9 and 10 can be taken and 15 cannot; reaching the exact level is
    // enough.
    EXPECT_EQ(all[i]->btn_done->visible(), expected[i].takeable);
    EXPECT_EQ(all[i]->btn_not_done->visible(), !expected[i].takeable);
    EXPECT_EQ(all[i]->item_head->image_head->visible(), expected[i].picture);
    EXPECT_EQ(all[i]->item_head->clip_coins->visible(), !expected[i].picture);
  }
  EXPECT_EQ(all[0]->item_head->clip_coins->frame(), 0) << "the gold icon";
  driver.screenshot("news_welfare_tab");
  // The level-reward tutorial's spots: the tab, the first row's take button and the row, each hole's centre on
  // its control and reaching it.
  auto scripts = tarvek::GuideScripts::builtIn();
  ASSERT_TRUE(scripts.has_value());
  const auto gift = scripts->list("getLevelGift");
  ASSERT_EQ(gift.size(), 6u);
  const std::pair<size_t, rt::DisplayObject*> spots[] = {
      {3, window()->btn_welfare}, {4, all[0]->btn_done}, {5, all[0]}};
  for (const auto& [step, control] : spots) {
    SCOPED_TRACE(step);
    // Steps are numbered from 1 and the script list from 0, so step 3 is read from index 2.
    const rt::Value& st = gift[step - 1];
    const double x = st["x"].toNumber() + st["width"].toNumber() / 2, y = st["y"].toNumber() + st["height"].toNumber() / 2;
    const rt::Rect b = control->getBounds(stage.get());
    EXPECT_TRUE(b.contains(x, y)) << x << ", " << y;
    bool reached = false;
    // The hit may land on a child such as a label or an image, so the walk goes up the parents
    // until it meets the control. Lying within the bounds is not enough, as something else could
    // cover the spot.
    for (rt::DisplayObject* o = stage->hitTarget(x, y); o; o = o->parent()) reached = reached || o == control;
    EXPECT_TRUE(reached);
  }

  // The home page's question: a row at the hero's level, taken or not.
  EXPECT_TRUE(news().getHasNewWelfares());
  fake->levelRewardsTaken().push(2);
  EXPECT_TRUE(news().getHasNewWelfares()) << "taken still counts";
  // No reward needs level 11, so the answer turns false even though the rewards for 9 and 10 lie
  // below it: the level must match exactly.
  hero().level = 11;
  EXPECT_FALSE(news().getHasNewWelfares());
}

// Follows one row through a head tap and a take, then another through a refused take. Both takes
// must send the same three codes, so the list ends up showing what the server holds.
TEST_F(LevelRewards, AHeadTapOnlyOpensTheCardAndATakeRefreshesWhateverTheServerSays) {
  open(&tarvek::NewsController::showWelfareWindow);
  auto& cards = *controllers().cardInfoController;
  std::vector<std::string> heard;
  // The listener sits on the guide layer, where the take announces itself to the tutorial; the
  // name is recorded each time, so a double event would show up as well.
  controllers().guideContriller->layer()->addEventListener("getLevelGift",
                                                           [&](rt::Event&) { heard.push_back("getLevelGift"); });

  size_t before = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowNamed("关羽")->item_head));
  ASSERT_TRUE(waitFor([&] { return cards.popHolder() != nullptr && settled(); }));
  EXPECT_TRUE(cards.isPop());
  EXPECT_TRUE(refreshCodesFrom(before).empty()) << "nothing taken";
  ASSERT_NE(cards.view().window().ui(), nullptr) << "a card's detail";
  driver.frame(4);
  driver.tap(*cards.view().window().ui()->box_mouse);
  driver.frame(4);
  // The detail must be gone before the take, or the later check that the take opens no detail
  // would prove nothing.
  ASSERT_EQ(cards.popHolder(), nullptr);

  // A take: the tutorial hears it, 912, then the refresh; the row leaves the list.
  before = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowNamed("关羽")->btn_done));
  // Waits for three codes and not just for a settled state, which could already hold before the
  // first request has gone out.
  ASSERT_TRUE(waitFor([&] { return settled() && refreshCodesFrom(before).size() == 3; }));
  driver.frame(3);
  EXPECT_EQ(refreshCodesFrom(before), (Codes{912, 911, 2011}));
  EXPECT_EQ(server.requestsOf(912).back().args["configId"].toInt32(), 2);
  EXPECT_EQ(heard, std::vector<std::string>{"getLevelGift"});
  EXPECT_EQ(cards.popHolder(), nullptr) << "the take button opens no detail";
  EXPECT_EQ(names(), (std::vector<std::string>{"金币5000个", "火符"}));

  // A failed take still refreshes, and the list shows the server's state.
  server.fail(912, 900, 1);
  before = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowNamed("金币5000个")->btn_done));
  ASSERT_TRUE(waitFor([&] { return settled() && refreshCodesFrom(before).size() == 3; }));
  driver.frame(3);
  EXPECT_EQ(refreshCodesFrom(before), (Codes{912, 911, 2011}));
  // The gold row is still there after the refusal, so the client does not remove a row on its own
  // account.
  EXPECT_EQ(names(), (std::vector<std::string>{"金币5000个", "火符"}));
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_EQ(alerts().queue().front().text, "英雄等级不够");
}

// The same drag is tried on a free list, a frozen one and the list of a new window, so the freeze
// is shown to belong to the window and not to outlive it.
TEST_F(LevelRewards, TheTutorialsFreezeHoldsTheListUntilTheWindowDrops) {
  rt::Value many = rt::Value::array();
  // Nine rows give the list more than fits in view, so a drag has somewhere to go. Their ids run
  // from 101 to 109, so the taken id 1 hides none of them.
  for (int level = 1; level <= 9; ++level)
    many.push(testsupport::json(R"({"configId": )" + std::to_string(100 + level) + R"(, "needLevel": )" +
                                std::to_string(level) + R"(, "rewards": {"currency": [{"configId": 1, "min": 100}]}})"));
  hero().rewardsConfig = many;
  auto dragUp = [&] {
    auto& list = *window()->item_welfare->list_welfares;
    // Starting from page 0 each time means a result above 0 comes from this drag and not from an
    // earlier one.
    list.setPageIndex(0);
    driver.frame(3);
    driver.drag("list_welfares", 0, -300);
    // The pause lets the list come to rest after the drag before its page is read.
    loop.advance(1500);
    return list.pageIndex();
  };
  open(&tarvek::NewsController::showWelfareWindow);
  EXPECT_GT(dragUp(), 0) << "a free list follows the drag";
  news().setNewsListDisDrag();
  EXPECT_EQ(dragUp(), 0) << "frozen";
  // Going home drops the frozen window; entering again without this would reuse it, freeze
  // included.
  home();
  open(&tarvek::NewsController::showWelfareWindow);
  EXPECT_GT(dragUp(), 0) << "a new window is free again";
}
