// A player scrolls a recycling list of 200 labelled rows by drags and flings; the rows in view are read back
// from the display tree and photographed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/ulvar/tests/LongListUI.h"
#include "layouts/ulvar/tests/LongRowUI.h"
#include "runtime/display/Shape.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"

namespace {

using ulvar::tests::LongRowUI;

std::string title(int n) {
  std::string s = std::to_string(n);
  return "条目 Item " + std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

class LongListScreenTest : public kittest::KitFixture {
public:
  LongListScreenTest() {
    stage->setColor(0x1B2430);
    rt::Value rows = rt::Value::array();
    for (int i = 0; i < 200; ++i) rows.push(rt::Value::object({{"n", i}}));
    list()->initHandler = ulvar::Handler([](LongRowUI* r) {
      r->label_title->setText("…");  // a neutral look until the fill
      r->label_note->setText("");
    });
    list()->renderHandler = ulvar::Handler([this](LongRowUI* r, rt::Value d) {
      const int n = d["n"].toInt32();
      paint(*r, n);
      r->label_title->setText(title(n));
      r->label_note->setText(n % 2 ? "奇 odd" : "偶 even");
      ++fills;
    });
    main->addChild(view);
    list()->setArray(rows);
    driver.frame(3);
  }
  ulvar::URepeatTouchScrollList* list() { return view->list_long; }

  /// A row's plate, drawn once per renderer and recoloured by parity.
  static void paint(LongRowUI& r, int n) {
    auto plate = std::dynamic_pointer_cast<rt::Shape>(r.getChildByName("plate"));
    if (!plate) {
      plate = std::make_shared<rt::Shape>();
      plate->setName("plate");
      r.addChildAt(plate, 0);
    }
    plate->graphics().clear();
    plate->graphics().beginFill(n % 2 ? 0x2E4057 : 0x3B5270);
    plate->graphics().drawRoundRect(0, 0, 560, 64, 12, 12);
    plate->graphics().endFill();
  }

  /// The titles of the rows inside the list's rectangle, top to bottom.
  std::vector<std::string> shown() {
    std::map<double, std::string> byY;
    const double top = list()->itemContainer()->y();
    for (const auto& r : list()->items()) {
      auto vo = r->itemVo();
      if (!vo || !vo->active || r->parent() == nullptr) continue;
      const double y = top + r->y();
      if (y < 0 || y >= list()->height()) continue;
      byY[y] = static_cast<LongRowUI*>(r.get())->label_title->text();
    }
    std::vector<std::string> out;
    for (auto& [y, t] : byY) out.push_back(t);
    return out;
  }
  static std::vector<std::string> titles(int first, int count) {
    std::vector<std::string> out;
    for (int i = first; i < first + count; ++i) out.push_back(title(i));
    return out;
  }

  std::shared_ptr<ulvar::tests::LongListUI> view = ulvar::make<ulvar::tests::LongListUI>();
  screens::ScreenDriver driver{*stage, loop};
  int fills = 0;
};

TEST_F(LongListScreenTest, DragsAndFlingsShowTheRowsOfTheLineTheyEndOn) {
  EXPECT_EQ(shown(), titles(0, 10));
  EXPECT_EQ(list()->items().size(), 13u);  // (1 + 10 + 1) rows and one more, for 200 items
  driver.screenshot("lists_recycling_200_rows_at_the_start");

  // Three rows up, held before the release: the list settles on line 3.
  driver.hold("list_long", 0, -3 * 70, 10);
  EXPECT_EQ(list()->pageIndex(), 3);
  EXPECT_EQ(shown(), titles(3, 10));
  driver.screenshot("lists_recycling_200_rows_after_a_drag_of_three_rows");

  // A quick flick flings on and snaps to a whole line further down.
  driver.fling("list_long", 0, -240, 3);
  const int line = list()->pageIndex();
  EXPECT_GT(line, 6);  // further than the 240 pixels the finger moved
  EXPECT_LE(line, 190);
  EXPECT_EQ(shown(), titles(line, 10));
  driver.screenshot("lists_recycling_200_rows_after_a_fling");

  // Flung toward the end until it stops on the last line; the ring still holds thirteen renderers.
  for (int i = 0; i < 12 && list()->pageIndex() < 190; ++i) driver.fling("list_long", 0, -400, 2);
  EXPECT_EQ(list()->pageIndex(), 190);
  EXPECT_EQ(list()->itemContainer()->y(), -190 * 70);
  EXPECT_EQ(shown(), titles(190, 10));
  EXPECT_EQ(list()->items().size(), 13u);
  driver.screenshot("lists_recycling_200_rows_flung_to_the_end");

  // Pulled past the end it comes back; flung back to the start it shows the first rows again.
  driver.hold("list_long", 0, -200, 5);
  EXPECT_EQ(shown(), titles(190, 10));
  for (int i = 0; i < 12 && list()->pageIndex() > 0; ++i) driver.fling("list_long", 0, 400, 2);
  EXPECT_EQ(list()->pageIndex(), 0);
  EXPECT_EQ(shown(), titles(0, 10));
}

TEST_F(LongListScreenTest, AFastFlingFillsTheRowsOnceItSlowsDown) {
  fills = 0;
  driver.drag("list_long", 0, -400, 2);
  driver.frame(3);
  // While it flies, rows are rebound and placed at every line but not filled.
  EXPECT_EQ(fills, 0);
  EXPECT_TRUE(list()->isMoving() || list()->pageIndex() > 0);
  driver.advance(2000);
  EXPECT_GT(fills, 0);
  EXPECT_LE(fills, 3 * 12);
  EXPECT_EQ(shown(), titles(list()->pageIndex(), 10));
}

}  // namespace
