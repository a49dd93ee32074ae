#include <gtest/gtest.h>

#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "module/util/CountdownText.h"
#include "module/util/KitLinkWorld.h"
#include "module/util/PageLife.h"
#include "ulvar/core/components/Label.h"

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
