// The notice bar: positions after N frames, the entry order of loop, timed and pushed notices by priority,
// the step from the play speed, the timed notices of seconds a late tick passed over, and the texts built
// from the system-notice push.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/module/notice/NoticeItemRendererUI.h"
#include "layouts/module/notice/NoticeUI.h"
#include "module/notice/NoticeModel.h"
#include "module/notice/NoticeView.h"
#include "support/Screens.h"
#include "support/StoreWorld.h"
#include "ulvar/KitFixture.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

using tarvek::NoticeType;
using tarvek::NoticeView;
using tarvek::NoticeVo;
using tarvek::NoticeVoPtr;

namespace {

NoticeVoPtr vo(const std::string& text, int type, int time = 0) {
  auto v = std::make_shared<NoticeVo>();
  v->content = text;
  v->type = type;
  v->time = time;
  return v;
}

class NoticeBar : public kittest::KitFixture {
protected:
  NoticeBar() {
    stage->setColor(0x1B2430);
    host = ulvar::make<ulvar::Box>();
    host->setY(100);
    main->addChild(host);
  }
  void start(int speed, std::vector<NoticeVoPtr> loops, std::vector<NoticeVoPtr> timed = {}) {
    view.init(host.get(), speed, std::move(loops), timed, [this] { return now; });
  }
  /// The texts of the bar's items, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& item : view.items()) out.push_back(item->data["content"].toString());
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  double lastRight() const { return view.items().back()->x() + view.items().back()->width(); }
  /// Frames until the last item has fully entered (with nothing to follow it).
  void untilEntered() {
    for (int i = 0; i < 2000 && lastRight() > NoticeView::kBoxWidth; ++i) frame();
  }
  /// Frames until the next notice is added behind the last one.
  void untilNext() {
    const auto* last = view.items().back().get();
    for (int i = 0; i < 2000 && view.items().back().get() == last; ++i) frame();
  }

  ulvar::ComponentPtr host;
  NoticeView view;
  int32_t now = 1700000000;
};

TEST(NoticeStep, IsTheIntegerPartOf22TimesSpeedOverTheFrameTime) {
  struct Case {
    int speed;
    double fps;
    int step;
  } cases[] = {{2, 30, 1}, {5, 30, 3}, {10, 30, 6}, {20, 30, 13}, {0, 30, 0}, {1, 30, 0}, {10, 60, 13}};
  for (const auto& c : cases) EXPECT_EQ(NoticeView::setSpeed(c.speed, c.fps), c.step) << c.speed << " at " << c.fps;
}

TEST_F(NoticeBar, LoopNoticesFollowEachOtherAndStartOver) {
  start(10, {vo("甲公告　　", NoticeType::LOOP), vo("乙公告　　", NoticeType::LOOP)});
  frame();
  ASSERT_EQ(texts(), std::vector<std::string>{"甲公告　　"});
  const double x0 = view.items()[0]->x();
  EXPECT_EQ(x0, NoticeView::kBoxWidth) << "enters just right of the box";
  frames(10);
  EXPECT_EQ(view.items()[0]->x(), x0 - 10 * 6) << "6 px a frame at speed 10";
  screens::save(*stage, "notice_bar_loop_entering");
  untilNext();
  ASSERT_EQ(texts(), (std::vector<std::string>{"甲公告　　", "乙公告　　"}));
  const auto& items = view.items();
  EXPECT_LE(items[0]->x() + items[0]->width(), items[1]->x()) << "no gap but the trailing spaces, no overlap";
  EXPECT_GE(items[0]->x() + items[0]->width() + 6, items[1]->x());
  untilNext();
  EXPECT_EQ(texts().back(), "甲公告　　") << "after the last, the first again";
  // An item that has left the box on the left is dropped.
  frames(400);
  EXPECT_LE(view.items().size(), 7u) << "the box holds five of these and a part of two more";
  for (const auto& item : view.items()) EXPECT_GT(item->x(), -item->width());
}

TEST_F(NoticeBar, ASpeedBelowTwoNeverMoves) {
  start(1, {vo("公告", NoticeType::LOOP)});
  frames(30);
  ASSERT_EQ(view.items().size(), 1u);
  EXPECT_EQ(view.items()[0]->x(), NoticeView::kBoxWidth);
}

TEST_F(NoticeBar, AnnouncementsClearLoopsAndQueueBehindEachOtherLastInFirstOut) {
  start(10, {vo("循环", NoticeType::LOOP)});
  frames(2);
  // A higher kind arriving while a loop notice enters clears the bar and enters at once.
  view.addVo(vo("排名", NoticeType::SYSTEM));
  ASSERT_EQ(texts(), std::vector<std::string>{"排名"});
  EXPECT_EQ(view.items()[0]->x(), NoticeView::kBoxWidth);
  // Two more of the same kind wait, and enter in reverse order of arrival.
  view.addVo(vo("一击", NoticeType::SYSTEM));
  view.addVo(vo("竞技", NoticeType::SYSTEM));
  EXPECT_EQ(view.pending(), 2u);
  untilNext();
  EXPECT_EQ(texts(), (std::vector<std::string>{"排名", "竞技"}));
  untilNext();
  EXPECT_EQ(texts(), (std::vector<std::string>{"排名", "竞技", "一击"}));
  // Loop notices come back once the queue is empty.
  untilNext();
  EXPECT_EQ(texts().back(), "循环");
}

TEST_F(NoticeBar, AFullyEnteredLastItemIsClearedOnlyByAHigherKind) {
  start(10, {});
  view.addVo(vo("循环", NoticeType::LOOP));
  untilEntered();
  view.addVo(vo("定时", NoticeType::TIME));
  EXPECT_EQ(texts(), std::vector<std::string>{"定时"}) << "a higher kind clears the bar";
  untilEntered();
  view.addVo(vo("又定时", NoticeType::TIME));
  EXPECT_EQ(texts(), (std::vector<std::string>{"定时", "又定时"})) << "the same kind follows at once";
  untilEntered();
  view.addVo(vo("循环", NoticeType::LOOP));
  EXPECT_EQ(texts().size(), 3u) << "a lower kind follows at once";
  EXPECT_EQ(view.items().back()->x(), NoticeView::kBoxWidth);
}

TEST_F(NoticeBar, TimedNoticesWaitBehindTimedAndClearLoops) {
  const int second = now % 86400;
  start(10, {vo("循环", NoticeType::LOOP)}, {vo("早", NoticeType::TIME, second + 1), vo("晚", NoticeType::TIME, second + 2)});
  frames(2);
  ++now;
  view.onTimer();
  ASSERT_EQ(texts(), std::vector<std::string>{"早"}) << "a timed notice clears an entering loop notice";
  ++now;
  view.onTimer();
  EXPECT_EQ(texts(), std::vector<std::string>{"早"}) << "behind an entering timed notice it waits";
  EXPECT_EQ(view.pending(), 1u);
}

TEST_F(NoticeBar, ALateTickStillFiresTheTimedNoticesItPassed) {
  const int second = now % 86400;
  start(10, {}, {vo("甲", NoticeType::TIME, second + 2), vo("乙", NoticeType::TIME, second + 50)});
  view.onTimer();  // the first tick looks at its own second
  EXPECT_TRUE(view.items().empty());
  now += 3;  // a slow tick: the seconds between are looked at too
  view.onTimer();
  EXPECT_EQ(texts(), std::vector<std::string>{"甲"});
  now += 100;  // far behind: only the last few seconds
  view.onTimer();
  EXPECT_EQ(texts(), std::vector<std::string>{"甲"});
  EXPECT_EQ(view.pending(), 0u);
}

TEST(NoticeModel, RowsAndPushTexts) {
  testsupport::StoreWorld w(testsupport::kFacadeWorld);
  w.feed(3100, R"({"playSpeed": 5, "noticeConfigList": [
      {"configId": 7, "lang": "欢迎", "interval": 2, "startTime": 600, "triggerType": 2},
      {"configId": 8, "lang": "旧", "interval": 1, "startTime": 600, "triggerType": 2},
      {"configId": 9, "lang": "模板", "interval": 3, "triggerType": 1}]})");
  tarvek::NoticeModel model(&w.data);
  auto timed = model.getVoListOfType(NoticeType::TIME);
  ASSERT_EQ(timed.size(), 2u);
  EXPECT_EQ(timed[0]->content, "欢迎　　");
  EXPECT_EQ(timed[0]->TAB, "　　");
  EXPECT_EQ(timed[0]->time, 36000);
  EXPECT_EQ(timed[0]->configId, 7);

  const std::string gap = "　　　";
  auto devil = model.getVoList(testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 4,
      "rankInfo": [{"roleName": "<b>曹操</b>", "rewards": {"cardConfigId": [1001]}}],
      "fatalAttackInfo": {"roleName": "刘备", "rewards": {"consumes": [{"term": 2, "amount": 30}]}}})"));
  ASSERT_EQ(devil.size(), 2u);
  EXPECT_EQ(devil[0]->content, "恭喜\" <b>曹操</b> \"获得魔神战第一名，获得3星卡牌关羽" + gap) << "plain text: shown as typed";
  EXPECT_EQ(devil[0]->type, NoticeType::SYSTEM);
  EXPECT_EQ(devil[1]->content, "\" 刘备 \"补得魔神最后一击，获得30" + tarvek::ModelManager::getCoinName(2) + gap);
  auto arena = model.getVoList(testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 20, "roleName": "孙权"})"));
  ASSERT_EQ(arena.size(), 1u);
  EXPECT_EQ(arena[0]->content, "\" 孙权 \"获得竞技场第一名，成为最强悍的人！" + gap);
  EXPECT_TRUE(model.getVoList(testsupport::json(R"({"noticeBigType": 2, "noticeSmallType": 20})")).empty());
  EXPECT_TRUE(model.getVoList(testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 5})")).empty());

  // Without a template row nothing is announced.
  w.feed(3100, R"({"playSpeed": 5, "noticeConfigList": []})");
  EXPECT_TRUE(model.getVoList(testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 20, "roleName": "x"})")).empty());
}

}  // namespace
