// The fragments page against the fixture world: owned fragments drawn in place, the tip of a tapped one, the
// hit test over the overlapping pictures, short or odd replies, and the request again on the way back.
#include <gtest/gtest.h>

#include <string>

#include "layouts/module/handbook/HandbookUI.h"
#include "layouts/module/magicDebris/MagicDebrisUI.h"
#include "module/handbook/HandbookController.h"
#include "module/magicDebris/MagicDebrisConfig.h"
#include "module/magicDebris/MagicDebrisController.h"
#include "module/main/MainWorld.h"
#include "support/Screens.h"

namespace {

using FragmentsUI = tarvek::module::magicDebris::MagicDebrisUI;
namespace config = tarvek::MagicDebrisConfig;

// The pictures are 500 × 500: a disc of radius 230 about (250, 250) cut in a 3 × 3 grid of 153-pixel cells,
// each part reaching 6 pixels into its neighbours. The fixture owns fragments 1, 3, 6 and 8.
struct Spot {
  double x, y;
};
constexpr Spot kPart5{250, 250};  // the middle: part 5 alone
constexpr Spot kPart3{400, 120};  // part 3 alone
constexpr Spot kSeam12{173, 120};  // where parts 1 and 2 overlap
constexpr Spot kBare{30, 30};      // on the token picture, outside the disc

class Fragments : public maintest::MainWorld {
protected:
  void start() {
    openMain();
  }
  tarvek::MagicDebrisController& debris() { return *controllers().magicDebrisController; }
  FragmentsUI* page() { return debris().view().window().ui(); }
  bool shown() {
    return page() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == page() &&
           !loader().isShowing();
  }
  void open() {
    debris().showWindow();
    ASSERT_TRUE(waitFor([this] { return shown(); }));
    settle();
  }
  void tapAt(Spot s) {
    const rt::Point at = page()->image_debris_0->localToGlobal({s.x, s.y});
    driver.tapAt(at.x, at.y);
    settle();
  }
  std::string tip() { return page()->label_get_tip->text(); }
  /// The fragments drawn, by number: "1 3 6 8".
  std::string drawn() {
    std::string out;
    auto pictures = debris().view().fragments();
    for (int i = 0; i < 9; ++i)
      if (pictures[i]->alpha() == 1) out += (out.empty() ? "" : " ") + std::to_string(i + 1);
    return out;
  }
};

TEST_F(Fragments, TheTipTellsTheTappedFragmentsSourceAndState) {
  start();
  open();
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  EXPECT_EQ(tip(), config::DEFAULT_TIP);
  EXPECT_EQ(drawn(), "1 3 6 8");
  driver.screenshot("fragments");
  struct Case {
    const char* name;
    Spot at;
    const char* tip;
  };
  const Case cases[] = {
      {"fragment 5, not owned", kPart5, "玉符碎片5，探索任意关卡有几率获得（未获得）"},
      {"fragment 3, owned, from tower chests", kPart3, "玉符碎片3，打开任意魔塔宝箱有几率获得（已获得）"},
      {"the seam picks the lower index", kSeam12, "玉符碎片1，自由切磋胜利后有几率获得（已获得）"},
      {"bare token keeps the tip", kBare, "玉符碎片1，自由切磋胜利后有几率获得（已获得）"},
  };
  for (const Case& c : cases) {
    tapAt(c.at);
    EXPECT_EQ(tip(), c.tip) << c.name;
  }
  ASSERT_TRUE(driver.tap(*page()->label_get_tip));
  settle();
  EXPECT_EQ(tip(), cases[3].tip) << "a tap on the tip does nothing";
  driver.screenshot("fragments_tip");
  EXPECT_EQ(debris().fragmentAt(kSeam12.x, kSeam12.y), 0);
  EXPECT_EQ(debris().fragmentAt(kBare.x, kBare.y), -1);
  EXPECT_EQ(debris().fragmentAt(-1, 250), -1);
}

TEST_F(Fragments, GoingBackToThePageAsksAgainAndStartsFromTheDefaultTip) {
  start();
  open();
  tapAt(kPart5);
  ASSERT_NE(tip(), config::DEFAULT_TIP);
  controllers().handbookController->showWindow();
  ASSERT_TRUE(waitFor([this] { return !page() && !loader().isShowing(); }));
  settle();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([this] { return shown(); }));
  settle();
  EXPECT_EQ(codesFrom(from), std::vector<int>{3301});
  EXPECT_EQ(tip(), config::DEFAULT_TIP);
}

TEST_F(Fragments, ShortOrOddRepliesDrawWhatTheyHold) {
  // Three entries: the first of an unknown source, the rest missing.
  fake->fragments() = testsupport::json(R"([{"type": 9, "active": true}, {"type": 2, "active": false},
                                            {"type": 3, "active": true}])");
  start();
  open();
  EXPECT_EQ(drawn(), "1 3");
  tapAt(kPart5);
  EXPECT_EQ(tip(), config::DEFAULT_TIP) << "no entry, nothing to tell";
  tapAt({80, 120});
  EXPECT_EQ(tip(), "玉符碎片1，有几率获得（已获得）");
  // A failed 3301 still opens the page on the states stored last.
  fake->fragments() = testsupport::json("[]");
  server.fail(3301, 1, 1);
  controllers().handbookController->showWindow();
  ASSERT_TRUE(waitFor([this] { return !page() && !loader().isShowing(); }));
  settle();
  open();
  EXPECT_EQ(drawn(), "1 3");
}

}  // namespace
