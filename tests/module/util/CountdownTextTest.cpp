#include <gtest/gtest.h>

#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "module/util/CountdownText.h"
#include "module/util/KitLinkWorld.h"
#include "module/util/PageLife.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"

using tarvek::CountdownText;
using tarvek::module::publicComponents::ValueItemRendererUI;

namespace {
class CountdownTextTest : public utiltest::KitLinkWorld {};
}  // namespace

TEST_F(CountdownTextTest, ShowsTheStartAtOnceThenOneLessEachSecondAndStaysAtZero) {
  tarvek::PageWindow<ValueItemRendererUI> page;
  ulvar::Label* label = page.show().label_value;
  CountdownText cd;
  int ended = 0;
  cd.start(label, 3, page.life(), rt::Handler([&] { ++ended; }));
  EXPECT_EQ(label->text(), "00:00:03");
  const char* expected[] = {"00:00:02", "00:00:01", "00:00:00", "00:00:00"};
  for (const char* text : expected) {
    loop.advance(1000);
    EXPECT_EQ(label->text(), text);
  }
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(cd.running());

  // A custom text, restarted over a running count; stop keeps the text shown.
  CountdownText left([](int s) { return "剩余" + std::to_string(s) + "秒"; });
  left.start(label, 90);
  left.start(label, 5);
  loop.advance(1000);
  EXPECT_EQ(label->text(), "剩余4秒");
  left.stop();
  loop.advance(3000);
  EXPECT_EQ(label->text(), "剩余4秒");

  // Nothing left at the start: 0 shown and the end at once.
  ended = 0;
  cd.start(label, -7, page.life(), rt::Handler([&] { ++ended; }));
  EXPECT_EQ(label->text(), "00:00:00");
  EXPECT_EQ(ended, 1);
}

TEST_F(CountdownTextTest, HidingThePageStopsTheCount) {
  tarvek::PageWindow<ValueItemRendererUI> page;
  CountdownText cd;
  int ended = 0;
  cd.start(page.show().label_value, 2, page.life(), rt::Handler([&] { ++ended; }));
  page.hide();
  EXPECT_FALSE(cd.running());
  loop.advance(5000);  // the label went with its window: a tick now would write into freed memory
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(cd.left(), 2);
}

TEST_F(CountdownTextTest, AfterABackgroundGapTheNextTickShowsWhatIsReallyLeft) {
  tarvek::PageWindow<ValueItemRendererUI> page;
  ulvar::Label* label = page.show().label_value;
  CountdownText cd;
  int ended = 0;
  cd.start(label, 100, page.life(), rt::Handler([&] { ++ended; }));
  loop.advance(2000);
  EXPECT_EQ(label->text(), "00:01:38");
  // In the background the loop runs at 0.01 fps: a minute passes with no tick.
  loop.setFrameRate(0.01);
  loop.advance(60000);
  loop.setFrameRate(30);
  loop.advance(1100);
  EXPECT_EQ(label->text(), "00:00:37");
  // A gap past the deadline: 0 and the end, once.
  loop.setFrameRate(0.01);
  loop.advance(90000);
  loop.setFrameRate(30);
  loop.advance(1100);
  EXPECT_EQ(label->text(), "00:00:00");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(cd.running());
}

TEST_F(CountdownTextTest, TwentyRowsCountOnOneTimerAndEachEndsOnce) {
  std::vector<std::unique_ptr<tarvek::PageWindow<ValueItemRendererUI>>> rows;
  tarvek::PageWindow<ValueItemRendererUI> page;
  page.show();
  tarvek::CountdownRows counts([](int s) { return std::to_string(s); });
  std::vector<int> ended;
  const int before = ulvar::App::timer().count();
  for (int i = 0; i < 20; ++i) {
    rows.push_back(std::make_unique<tarvek::PageWindow<ValueItemRendererUI>>());
    counts.set(rows.back()->show().label_value, i + 1, page.life(), rt::Handler([&ended, i] { ended.push_back(i); }));
  }
  EXPECT_EQ(ulvar::App::timer().count(), before + 1) << "one timer for every row";
  EXPECT_EQ(counts.running(), 20u);
  loop.advance(1000);
  EXPECT_EQ(ended, std::vector<int>{0});
  EXPECT_EQ(rows[19]->ui()->label_value->text(), "19");
  EXPECT_EQ(rows[5]->ui()->label_value->text(), "5");
  // A recycled cell set again restarts its row; a row whose label is gone is dropped.
  counts.set(rows[5]->ui()->label_value, 30, page.life());
  rows[7]->hide();
  loop.advance(3000);
  EXPECT_EQ(ended, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(rows[5]->ui()->label_value->text(), "27");
  loop.advance(30000);
  EXPECT_EQ(ended.size(), 18u) << "rows 5 (restarted without an end) and 7 (gone) end nothing";
  EXPECT_EQ(counts.running(), 0u);

  // The page hidden: the timer goes with it.
  counts.set(rows[0]->ui()->label_value, 10, page.life());
  page.hide();
  loop.advance(5000);
  EXPECT_EQ(rows[0]->ui()->label_value->text(), "10");
}
