// The dialogs that show at once, tapped as a player taps them: charge, VIP, choice, new feature, achievements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AchievementData.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "module/alert/AlertScreen.h"
#include "module/news/NewsController.h"
#include "module/vip/VipController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "util/CardUtils.h"

using rt::Value;

namespace {

// Takes the place of the news controller and only logs the request for the charge tab. The base
// gets null for everything, so a test should reach it through the overridden method alone.
struct RecordingNews : tarvek::NewsController {
  explicit RecordingNews(std::vector<std::string>& l) : tarvek::NewsController(nullptr, nullptr, nullptr, nullptr, nullptr), log(l) {}
  void showChargeWindow() override { log.push_back("charge tab"); }
  std::vector<std::string>& log;
};

// The same for the VIP page. Both write to the log that the handlers use, so one list shows the
// order of callbacks and page openings.
struct RecordingVip : tarvek::VipController {
  explicit RecordingVip(std::vector<std::string>& l) : tarvek::VipController(nullptr, nullptr, nullptr, nullptr, nullptr), log(l) {}
  void showWindow() override { log.push_back("vip page"); }
  std::vector<std::string>& log;
};

// Puts the two recorders into the world's controller container for the length of a test. The log
// they refer to belongs to the base class, so it is built before them and outlives them.
class Dialogs : public alerttest::AlertScreen {
public:
  Dialogs() {
    auto& c = *world->controllerContainer;
    // The real controllers are remembered before they are replaced, so that the destructor can put
    // them back.
    realNews = c.newsController;
    realVip = c.vipController;
    c.newsController = &news;
    c.vipController = &vip;
  }
  // This body runs before the recorders are destroyed and before the base class takes the world
  // down, so the container is never left pointing at a dead recorder.
  ~Dialogs() override {
    world->controllerContainer->newsController = realNews;
    world->controllerContainer->vipController = realVip;
  }
  /// The handler logs its name and the values it gets.
  rt::Handler record(const std::string& what) {
    // The name is captured by value, because the string passed in may be a temporary. Called with
    // 7 and 体力, the handler named confirm logs "confirm 7 体力".
    return rt::Handler([this, what](const rt::Args& args) {
      std::string line = what;
      for (const auto& a : args) line += " " + a.toString();
      log.push_back(line);
    });
  }
  /// The windows on the alert layer, bottom to top.
  std::vector<const rt::DisplayObject*> alertLayer() {
    std::vector<const rt::DisplayObject*> out;
    for (const auto& c : windows().getAlertWindowLayer()->children()) out.push_back(c.get());
    return out;
  }
  template <class Slot>
  bool onLayer(Slot& slot) {
    // A frame runs first, so that what was just shown or closed has taken effect. built() is asked
    // before the slot is opened, so the dialog is touched only when it exists.
    driver.frame();
    return slot.built() && slot().parent() == windows().getAlertWindowLayer().get();
  }
  bool tapButton(ulvar::Component* button) {
    // The frame lets the dialog be laid out, so the tap lands where the button really is.
    driver.frame();
    return driver.tap(*button);
  }

  tarvek::NewsController* realNews = nullptr;
  tarvek::VipController* realVip = nullptr;
  RecordingNews news{log};
  RecordingVip vip{log};
};

}  // namespace

TEST_F(Dialogs, ChargeDialogGivesBothCallbacksTheSameArgumentsAndItsChargeButtonRunsNeither) {
  auto& slot = alerts().view().chargeAlert;
  const struct {
    const char* button;
    std::vector<std::string> log;
  } cases[] = {
      {"btn_cancel", {"cancel 7 体力"}},
      {"btn_confirm", {"confirm 7 体力"}},
      {"btn_charge", {"charge tab"}},
  };
  const tarvek::module::alert::ChargeAlertUI* previous = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    log.clear();
    alerts().showChargeAlert("购买<font color='#ffe08a'>10点体力</font>\n需要花费20晶钻", record("confirm"),
                             record("cancel"), {7, "体力"});
    ASSERT_TRUE(onLayer(slot));
    EXPECT_NE(&slot(), previous);  // discarded at each close, built afresh
    previous = &slot();
    EXPECT_EQ(slot().label_content->text(), "购买<font color='#ffe08a'>10点体力</font>\n需要花费20晶钻");
    if (c.log == cases[0].log) driver.screenshot("dialog_charge");
    auto& w = slot();
    // The buttons differ in type. Casting one branch to the common base gives the whole choice a
    // single type.
    ulvar::Component* button = std::string(c.button) == "btn_cancel" ? w.btn_cancel
                               : std::string(c.button) == "btn_confirm" ? static_cast<ulvar::Component*>(w.btn_confirm)
                                                                        : w.btn_charge;
    ASSERT_TRUE(tapButton(button));
    // The complete log is compared, so a callback run twice, or one run beside the charge button,
    // would fail here.
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(slot.built());
    EXPECT_TRUE(alertLayer().empty());
  }

  // A second call while open refills the one dialog and replaces both callbacks.
  log.clear();
  alerts().showChargeAlert("第一次", record("first"), record("first"), {1});
  alerts().showChargeAlert("第二次", record("second"), {}, {2});
  ASSERT_TRUE(onLayer(slot));
  EXPECT_EQ(alertLayer().size(), 1u);
  EXPECT_EQ(slot().label_content->text(), "第二次");
  // Had the first call's callback or argument survived, the log would read "first 1".
  tapButton(slot().btn_confirm);
  EXPECT_EQ(log, (std::vector<std::string>{"second 2"}));
}

TEST_F(Dialogs, DialogsAndTextAlertsLieInTheOrderTheyWereShown) {
  alerts().showChargeAlert("对话框在下");
  alerts().showAlert("文字提示在上");
  driver.frame();
  // Dialogs and text alerts share one layer, so the order of its children is the order of the
  // calls. window() is the text alert.
  EXPECT_EQ(alertLayer(), (std::vector<const rt::DisplayObject*>{&alerts().view().chargeAlert(), &window()}));
  alerts().showSimpleVipAlert("后来的对话框在上");
  driver.frame();
  EXPECT_EQ(alertLayer().back(), &alerts().view().vipSimpleAlert());
  driver.tapAt(320, 100);  // the dialog on top takes the tap: the text alert stays
  EXPECT_EQ(shownText(), "文字提示在上");
}

TEST_F(Dialogs, VipDialogShowsItsFiguresAndCheckVipRunsTheCallerFirst) {
  auto& slot = alerts().view().vipAlert;
  alerts().showVipAlert("旧的", 0, 0, 0, 0, record("old"));
  // Shown over the first call while that is still open: text, figures and handler are all
  // replaced, so "old" never reaches the log.
  alerts().showVipAlert("今日切磋可购买次数已用完", 2, 2, 8, 20, record("wheel closes"));
  ASSERT_TRUE(onLayer(slot));
  EXPECT_EQ(alertLayer().size(), 1u);
  auto& w = slot();
  EXPECT_EQ(w.label_content->text(), "今日切磋可购买次数已用完");
  EXPECT_EQ(w.label_count->text(), "2");
  // The maximum carries its own slash, so the two labels read together as 2/8.
  EXPECT_EQ(w.label_max_count->text(), "/8");
  EXPECT_EQ(w.label_cost->text(), "20");
  EXPECT_EQ(w.clip_title->frame(), 2);
  driver.screenshot("dialog_vip_limit");
  tapButton(w.btn_check_vip);
  // The caller's handler comes before the page opens, so a caller can close its own window first.
  EXPECT_EQ(log, (std::vector<std::string>{"wheel closes", "vip page"}));
  EXPECT_FALSE(slot.built());

  log.clear();
  alerts().showVipAlert("今日竞技可购买次数已用完", 4, 0, 3, 10, record("caller"));
  ASSERT_TRUE(onLayer(slot));
  // Cancelling runs neither the caller's handler nor the VIP page.
  tapButton(slot().btn_cancel);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(alertLayer().empty());
}

TEST_F(Dialogs, SimpleVipDialogOpensTheVipPageOrCloses) {
  auto& slot = alerts().view().vipSimpleAlert;
  // Cancel goes first, so the second round also shows that a closed dialog can be opened again.
  for (bool check : {false, true}) {
    SCOPED_TRACE(check);
    log.clear();
    alerts().showSimpleVipAlert("VIP3即可立即解锁该锦囊位");
    ASSERT_TRUE(onLayer(slot));
    EXPECT_EQ(slot().label_content->text(), "VIP3即可立即解锁该锦囊位");
    if (check) driver.screenshot("dialog_simple_vip");
    tapButton(check ? slot().btn_check_vip : slot().btn_cancel);
    EXPECT_EQ(log, check ? std::vector<std::string>{"vip page"} : std::vector<std::string>{});
    EXPECT_TRUE(alertLayer().empty());
  }
}

TEST_F(Dialogs, ChoiceDialogReportsTheEntryUnderTheBarAndIgnoresADrag) {
  auto& slot = alerts().view().chooseAlert;
  tarvek::ChooseAlertVo* chosen = nullptr;
  // Null and −1 stand for no choice yet; position 0 would be a real answer.
  int position = -1;
  auto choose = rt::Handler([&](tarvek::ChooseAlertVo* vo, int pos) {
    chosen = vo;
    position = pos;
  });
  alerts().closeChooseAlert();  // nothing open: nothing happens
  EXPECT_TRUE(alertLayer().empty());

  auto entries = tarvek::CardUtils::getCountrySortItems();  // a blank entry first, as every pick list
  alerts().showChooseAlert(entries, choose, 2);
  ASSERT_TRUE(onLayer(slot));
  driver.frame(3);
  auto& w = slot();
  EXPECT_EQ(w.list_items->pageIndex(), 2);
  driver.screenshot("dialog_choice_at_real_entry_2");

  // A drag released over the bar chooses nothing.
  const rt::Point bar = driver.centreOf(*w.image_select);
  driver.dragAt(bar.x, bar.y - 80, 0, 80, 8);
  // The wait leaves time for a late choice to arrive, so the null below does not merely come too
  // early.
  driver.frame(60);
  EXPECT_EQ(chosen, nullptr);
  EXPECT_TRUE(onLayer(slot));

  // The drag may have moved the list, so the wanted page is set again before the tap.
  w.list_items->setPageIndex(2);
  driver.frame(3);
  ASSERT_TRUE(tapButton(w.image_select));
  ASSERT_NE(chosen, nullptr);
  // Positions count the real entries from 0 and skip the blank one: position 2 is entries[3].
  EXPECT_EQ(chosen->content, entries[3]->content);
  EXPECT_EQ(chosen->content, "蜀国");
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(slot.built());
  EXPECT_TRUE(alertLayer().empty());

  // closeChooseAlert takes it off and keeps it built, entries and all.
  alerts().showChooseAlert(entries, choose, 0);
  ASSERT_TRUE(onLayer(slot));
  auto* kept = &slot();
  alerts().closeChooseAlert();
  EXPECT_TRUE(alertLayer().empty());
  EXPECT_EQ(&slot(), kept);
  // The length includes the blank entry, so the list still holds everything it was given.
  EXPECT_EQ(slot().list_items->array().length(), entries.size());
}

TEST_F(Dialogs, NewFeatureDialogShowsTheFeaturesIconOrItsTextAndClosesOnce) {
  auto& slot = alerts().view().newActiveAlert;
  const struct {
    int unlockType;
    bool taste;
    // Also the expected frame of the icon clip. A value from 0 up means icon and picture text are
    // visible; −1 means the plain label takes their place.
    int frame;          // -1: no icon
    const char* text;   // the text shown instead
    std::vector<std::string> log;
  } cases[] = {
      {6, false, 0, "", {"closed off-screen"}},
      {40, true, 5, "", {"open feature 40", "closed off-screen"}},
      {2, true, 7, "", {"open feature 2", "closed off-screen"}},
      {5, false, -1, "好友功能开放", {"closed off-screen"}},
      {9, true, -1, "军团功能开放", {"open feature 9", "closed off-screen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlockType);
    log.clear();
    // The parent is looked up when the handler runs, not when it is made, so the logged word tells
    // whether the dialog had already left the layer.
    auto closed = rt::Handler([&] { log.push_back(slot().parent() ? "closed on-screen" : "closed off-screen"); });
    // The feature's type is passed on as the handler's argument, which is how "open feature 40"
    // gets its number.
    alerts().showNewActiveAlert(c.unlockType, record("open feature"), {c.unlockType}, closed);
    ASSERT_TRUE(onLayer(slot));
    auto& w = slot();
    EXPECT_EQ(w.clip_big->visible(), c.frame >= 0);
    EXPECT_EQ(w.image_text->visible(), c.frame >= 0);
    EXPECT_EQ(w.label_text->visible(), c.frame < 0);
    if (c.frame >= 0) EXPECT_EQ(w.clip_big->frame(), c.frame);
    else EXPECT_EQ(w.label_text->text(), c.text);
    if (c.unlockType == 6 || c.unlockType == 5)
      driver.screenshot("dialog_new_feature_" + std::to_string(c.unlockType));
    tapButton(c.taste ? w.btn_taste : w.btn_close);
    // The button that opens the feature runs that handler first and the closing one after it; the
    // close button runs the closing one alone. The exact list also shows that closing is reported
    // once.
    EXPECT_EQ(log, c.log);
    EXPECT_TRUE(alertLayer().empty());
  }
}

TEST_F(Dialogs, AchievementNoticesComeNewestFirstOneTapEach) {
  auto* store = world->data()->getSubData<tarvek::AchievementData>();
  ASSERT_NE(store, nullptr);
  // The store is filled by hand with three known achievements, so any other id in a notice has no
  // configuration to show.
  for (int id : {1, 2, 3}) {
    Value row = Value::object();
    row.set("configId", id);
    row.set("icon", "png.public.头像低副本");
    // The row packs its texts into one string of key=value parts joined by #; the dialog later
    // shows the name part.
    row.set("lang", "name=成就" + std::to_string(id) + "#description=描述" + std::to_string(id));
    store->configInfoDic[id] = row;
  }
  auto push = [&](int bigType, std::vector<int> ids, bool withContent = true) {
    Value content = Value::object();
    content.set("noticeBigType", bigType);
    Value set = Value::array();
    for (int id : ids) set.push(id);
    content.set("achievementConfigIdSet", set);
    auto rc = std::make_shared<orvel::ResponseContent>(-3101, 0, withContent ? content : Value::null());
    alerts().showAchievementAlert(Value(rc), Value());
  };
  push(2, {1, 99, 2});  // 99 is unknown to the store: dropped
  push(1, {3});         // a notice of another kind adds nothing
  push(2, {3}, false);  // nor one without content
  push(2, {3});
  // 1 and 2 from the first push and 3 from the last. Nothing is shown yet: notices wait until
  // checkAchievement() is called.
  EXPECT_EQ(alerts().pendingAchievements(), 3u);
  EXPECT_TRUE(alertLayer().empty());

  auto& slot = alerts().view().achievementAlert;
  alerts().checkAchievement();
  // One call is enough for all three: each tap closes the notice shown and brings up the next,
  // from the last one received back to the first.
  for (const char* name : {"成就3", "成就2", "成就1"}) {
    ASSERT_TRUE(onLayer(slot)) << name;
    EXPECT_EQ(slot().item_achievement->label_name->text(), name);
    if (std::string(name) == "成就3") driver.screenshot("dialog_achievement_notice");
    // The tap goes to a fixed point, not to a particular button.
    driver.tapAt(320, 200);
  }
  EXPECT_FALSE(onLayer(slot));
  EXPECT_EQ(alerts().pendingAchievements(), 0u);
  alerts().checkAchievement();  // the page opened again with none pending shows nothing
  EXPECT_FALSE(onLayer(slot));
}
