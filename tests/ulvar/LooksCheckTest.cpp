// The looks check every screenshot of a stage runs: what it reports is what a player sees as wrong at once.
#include <gtest/gtest.h>

#include <functional>

#include "KitFixture.h"
#include "support/Looks.h"
#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"

namespace {

// Scenes are built on the fixture's main sprite, which is on the stage, and are judged by running
// the check over that whole stage.
class LooksCheck : public kittest::KitFixture {
protected:
  // A width or height of 0 skips its setter and leaves that side to the label. The cutting cases
  // pass a fixed field such as 300 by 20, the overlap cases 0 by 0. The returned reference is good
  // only while something, here main, still holds the label.
  ulvar::Label& label(const std::string& text, double x, double y, double width, double height, int size = 26) {
    auto l = ulvar::make<ulvar::Label>();
    l->setProperty("font", "Microsoft YaHei");
    l->setProperty("size", size);
    l->setProperty("text", text);
    l->setPosition(x, y);
    if (width > 0) l->setWidth(width);
    if (height > 0) l->setHeight(height);
    main->addChild(l);
    return *l;
  }
  ulvar::Button& button(double x, double y, const std::string& caption = "") {
    auto b = ulvar::make<ulvar::Button>();
    b->setSkin("png.public.btn_购买");
    if (!caption.empty()) b->setLabel(caption);
    b->setPosition(x, y);
    main->addChild(b);
    return *b;
  }
  // Runs three frames first, so that delayed size and skin updates can reach the display before it
  // is checked. Each fault takes one line, so an empty string means nothing was reported.
  std::string faults() {
    for (int i = 0; i < 3; ++i) frame();
    std::string all;
    for (const auto& f : screens::looksFaults(*stage)) all += f + "\n";
    return all;
  }
};

TEST_F(LooksCheck, ReportsCutTextsCaptionsOverCaptionsAndPlaceholderNames) {
  // The button and the placeholder picture below take their art from this package, so the test
  // stops here if it does not load.
  ASSERT_TRUE(loadPackage(std::string(TARVEK_ASSETS_DIR) + "/public.pkg"));
  struct Case {
    const char* what;
    std::function<void()> build;
    const char* reported;  // empty: nothing
  };
  const Case cases[] = {
      {"a label tall enough for its text", [this] { label("邮件标题", 20, 20, 300, 40); }, ""},
      {"a 26 px title in a 20 px field shows its top half",
       [this] { label("邮件标题", 20, 20, 300, 20); }, "cut at the bottom"},
      {"a name wider than its field", [this] { label("一个很长很长的好友名字", 20, 20, 80, 40); },
       "cut sideways"},
      {"two captions side by side",
       [this] {
         label("领取", 20, 20, 0, 0);
         label("兑换", 200, 20, 0, 0);
       },
       ""},
      {"two captions in one place",
       [this] {
         label("魔神入侵", 20, 20, 0, 0);
         label("规则说明", 30, 24, 0, 0);
       },
       "captions overlap"},
      {"a label over a placeholder that draws its own name",
       [this] {
         auto plate = ulvar::make<ulvar::Image>();
         plate->setUrl("png.public.返回");
         plate->setPosition(100, 100);
         main->addChild(plate);
         label("确定", 112, 104, 0, 0);
       },
       "placeholder name under a caption"},
      {"a count running under the button beside it",
       [this] {
         label("最多保留10个奖励 5/10", 20, 20, 0, 0);
         button(200, 10);
       },
       "text under a button"},
      {"a button's own caption and a label clear of it",
       [this] {
         button(200, 10, "购买");
         label("好友数量", 20, 20, 0, 0);
       },
       ""},
  };
  for (const Case& c : cases) {
    // What the last case built has to go first, or its texts could collide with those of the next
    // one.
    main->removeChildren();
    c.build();
    const std::string got = faults();
    // An empty expectation demands no faults at all. Otherwise the phrase only has to occur
    // somewhere in the list, so further faults in the same scene do not fail the case.
    if (*c.reported) EXPECT_NE(got.find(c.reported), std::string::npos) << c.what << ":\n" << got;
    else EXPECT_EQ(got, "") << c.what;
  }
}

TEST_F(LooksCheck, PlaceholderNamesThatSayWhatThePictureIs) {
  for (const char* art : {"宝箱名牌", "转盘指针", "剧情遮罩", "锦囊剪影", "战利品标头", "未开启选项", "魔神入侵衬", "vs面板"})
    EXPECT_TRUE(screens::namesItsArt(art)) << art;
  // 战利品标头 above and 战利品 here show the border: the same word counts as a picture's name with its
  // ending and as plain words without it.
  for (const char* words : {"返回", "领取", "开始游戏", "新功能开放", "战利品"}) EXPECT_FALSE(screens::namesItsArt(words)) << words;
}

}  // namespace
