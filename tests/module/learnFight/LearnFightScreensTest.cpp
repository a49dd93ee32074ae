// Sparring as a player uses it against the fixture world: the opening chain and its tab, the opponents,
// chances, the refresh and its cool-down, battles played to their points, and the points exchange with its
// unlock animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightConstructionUI.h"
#include "layouts/module/learnFight/LearnFightItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/learnFight/LearnFightUpItemRendererUI.h"
#include "module/alert/AlertView.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/learnFight/LearnFightController.h"
#include "module/main/MainWorld.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

namespace {

using tarvek::LearnFightController;
using tarvek::LearnFightIntegralItemVo;
using tarvek::LearnFightItemVo;
using tarvek::module::learnFight::LearnFightCardItemRendererUI;
using tarvek::module::learnFight::LearnFightItemRendererUI;
using tarvek::module::learnFight::LearnFightUI;
using tarvek::module::learnFight::LearnFightUpItemRendererUI;

class SparringScreens : public maintest::MainWorld {
protected:
  SparringScreens() { server.answer(3600, testsupport::loadJsonFixture("3600.json")); }

  LearnFightController& sparring() { return *controllers().learnFightController; }
  LearnFightUI* page() { return sparring().view().page().ui(); }
  bool shown() { return onTop(page()) && settled(); }
  void open(bool exchange = false) {
    from = server.requests().size();
    if (exchange) sparring().showExchange();
    else sparring().showWindow();
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    driver.frame(3);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const rt::Value rows = page()->list_learn_fight->array();
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows[i].as<LearnFightItemVo>()->name);
    return out;
  }
  LearnFightItemRendererUI* row(size_t i) {
    const rt::Value wanted = page()->list_learn_fight->array()[i];
    for (const auto& r : page()->list_learn_fight->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<LearnFightItemRendererUI*>(r.get());
    return nullptr;
  }
  std::string alertShown() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }

  size_t from = 0;
};

TEST_F(SparringScreens, OpensThroughTheOpponentsTheirRowsTheStateAndTheCurrencies) {
  openMain();
  open();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2702, 102, 2701, 500}));
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args), R"({"names":["关羽","张飞","马超","诸葛亮","黄忠"]})");
  EXPECT_EQ(names(), (std::vector<std::string>{"关羽", "张飞", "马超", "诸葛亮"})) << "黄忠 has no role row";
  EXPECT_EQ(page()->label_left_fight_times->text(), "4");
  EXPECT_EQ(page()->label_accumulation->text(), "25");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  driver.screenshot("sparring_opponents");
}

}  // namespace
