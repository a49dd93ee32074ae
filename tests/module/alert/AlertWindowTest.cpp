// The text alert's window as a player meets it: every form tapped through the stage's hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "module/alert/AlertScreen.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoaderController.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/ResponseContent.h"
#include "support/FakeGameServer.h"

using tarvek::AlertController;

namespace {

using AlertWindow = alerttest::AlertScreen;

// Outside and Panel are points on the stage, above the message panel and on it; the other three
// are taps on named buttons.
enum class Tap { Outside, Panel, Confirm, Cancel, Single };

}  // namespace

// Each case asks for its alert, puts a plain one behind it and works through a list of taps. All
// taps but the last must leave the text unchanged, and the last must bring up the follower. A
// final tap outside closes that one too, so the next case starts with an empty queue.
TEST_F(AlertWindow, EveryFormClosesOnlyByWhatClosesItAndTheQueueMovesOn) {
  const struct {
    const char* name;
    void (*request)(AlertWindow&);
    const char* text;
    // Which buttons a tap can reach: pair stands for btn_confirm with btn_cancel, single for
    // btn_confirm_1 alone. With both false the alert has no buttons and closes on a tap anywhere,
    // its panel included.
    bool pair, single;
    std::vector<Tap> taps;  // the last one closes it
    std::vector<std::string> log;
  } cases[] = {
      {"plain", [](AlertWindow& t) { t.alerts().showAlert("金币不足", {}, {}, t.note("hide")); }, "金币不足", false,
       false, {Tap::Outside}, {"hide"}},
      {"plain_tapped_on_its_panel", [](AlertWindow& t) { t.alerts().showAlert("金币不足"); }, "金币不足", false, false,
       {Tap::Panel}, {}},
      {"pair_confirm",
       [](AlertWindow& t) { t.alerts().showAlert("确定退出军团?", t.note("ok"), t.note("no"), t.note("hide")); },
       "确定退出军团?", true, false, {Tap::Outside, Tap::Panel, Tap::Confirm}, {"ok", "hide"}},
      {"pair_cancel",
       [](AlertWindow& t) { t.alerts().showAlert("确定退出军团?", t.note("ok"), t.note("no"), t.note("hide")); },
       "确定退出军团?", true, false, {Tap::Outside, Tap::Cancel}, {"no", "hide"}},
      {"pair_from_a_cancel_callback_alone", [](AlertWindow& t) { t.alerts().showAlert("只有取消", {}, t.note("no")); },
       "只有取消", true, false, {Tap::Confirm}, {}},
      {"single_confirm", [](AlertWindow& t) { t.alerts().showConfirmAlert("兑换成功!", t.note("ok")); }, "兑换成功!",
       false, true, {Tap::Outside, Tap::Cancel, Tap::Single}, {"ok"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log belongs to the fixture, which the cases share, so entries from the case before must
    // go first.
    log.clear();
    c.request(*this);
    alerts().showAlert("下一条");
    EXPECT_EQ(shownText(), c.text);
    EXPECT_TRUE(onAlertLayer());
    // Checks the absent buttons as well as the present ones, since one window serves all the forms
    // and a button left over from an earlier case would still take taps.
    EXPECT_EQ(driver.reaches("btn_confirm"), c.pair);
    EXPECT_EQ(driver.reaches("btn_cancel"), c.pair);
    EXPECT_EQ(driver.reaches("btn_confirm_1"), c.single);
    driver.screenshot(std::string("alert_form_") + c.name);
    for (size_t i = 0; i < c.taps.size(); ++i) {
      switch (c.taps[i]) {
        case Tap::Outside: tapOutside(); break;
        case Tap::Panel: driver.tapAt(320, 400); break;
        case Tap::Confirm: driver.tap("btn_confirm"); break;
        // In the single-confirm case this button is not reachable, so the tap must change nothing
        // and the alert stays for the tap after it.
        case Tap::Cancel: driver.tap("btn_cancel"); break;
        case Tap::Single: driver.tap("btn_confirm_1"); break;
      }
      // For pair_confirm, with three taps, the question must still be up after taps 0 and 1, and
      // the follower must show after tap 2.
      const bool last = i + 1 == c.taps.size();
      EXPECT_EQ(shownText(), last ? "下一条" : c.text) << "tap " << i;
    }
    EXPECT_EQ(log, c.log);
    tapOutside();
    EXPECT_EQ(shownText(), "");
    // With the queue empty the window is taken off its layer, not just hidden, so it can't catch
    // taps meant for what lies below.
    EXPECT_FALSE(window().parent());
  }
}

// Follows one confirm through the real button. The callbacks log themselves and request more
// alerts while the first is closing, so the new ones line up behind the alert that was already
// waiting.
TEST_F(AlertWindow, AButtonTapClosesOneAlertAndCallbacksRequestsQueueInOrder) {
  alerts().showAlert("第一条", rt::Handler([&] {
                       log.push_back("ok");
                       alerts().showAlert("来自确认");
                     }),
                     {}, rt::Handler([&] {
                       log.push_back("hide");
                       alerts().showAlert("来自隐藏");
                     }));
  alerts().showAlert("第二条");
  EXPECT_EQ(shownText(), "第一条");
  driver.tap("btn_confirm");
  // The button's tap does not also close the button-less alert it brought up.
  EXPECT_EQ(shownText(), "第二条");
  // Confirm runs before hide, which is also why the alert requested by confirm comes up first in
  // the loop below.
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "hide"}));
  // Each text is what shows after one more tap: the first tap closes the waiting alert, the next
  // two close the alerts from the callbacks, and the last leaves nothing up.
  for (const char* next : {"来自确认", "来自隐藏", ""}) {
    tapOutside();
    EXPECT_EQ(shownText(), next);
  }
}

TEST_F(AlertWindow, TheExitQuestionEndsTheAppOnlyOnConfirm) {
  alerts().showExit();
  EXPECT_EQ(shownText(), "确定退出游戏?");
  driver.screenshot("alert_exit_question");
  // The question has the button pair, so a tap outside does nothing and the cancel tap is what
  // closes it. The loop must still be running afterwards.
  tapOutside();
  driver.tap("btn_cancel");
  EXPECT_EQ(shownText(), "");
  EXPECT_FALSE(loop.quitting());
  // Asked again because the cancel used up the first question; this time confirm must both close
  // the alert and make the loop quit.
  alerts().showExit();
  driver.tap("btn_confirm");
  EXPECT_TRUE(loop.quitting());
  EXPECT_EQ(shownText(), "");
}

TEST_F(AlertWindow, AMaskHoldsTheQueueUntilTheLayersAreEmptied) {
  // A mask has no buttons and ignores taps, so the alert requested next has to wait for as long as
  // the mask is up.
  alerts().showMaskAlert("正在连接服务器…");
  alerts().showAlert("等待中", note("ok"), {}, note("hide"));
  EXPECT_EQ(shownText(), "正在连接服务器…");
  EXPECT_FALSE(driver.reaches("btn_confirm"));
  EXPECT_FALSE(driver.reaches("btn_confirm_1"));
  driver.screenshot("alert_form_mask");
  tapOutside();
  driver.tapAt(320, 400);
  // These two calls go straight to the controller, past the stage's hit test, to show that the
  // controller itself refuses them and not just the window's missing buttons.
  alerts().confirm();
  alerts().tap();
  EXPECT_EQ(shownText(), "正在连接服务器…");

  // The sign-in screen empties the layers: nothing of the mask runs, and the next request shows the oldest.
  windows().removeAllChildren();
  // Emptying the layers ends the mask but does not bring up the waiting alert; that happens with
  // the next request.
  EXPECT_FALSE(alerts().alertShowing());
  alerts().showAlert("之后");
  // The new request goes to the end of the queue, so the alert that waited behind the mask shows
  // first and the new one follows it.
  EXPECT_EQ(shownText(), "等待中");
  driver.tap("btn_confirm");  // taps work again after the mask cleared them
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "hide"}));
  EXPECT_EQ(shownText(), "之后");

  // An alert with callbacks taken off the same way: a late confirm runs none of them.
  log.clear();
  alerts().showAlert("被移除", note("ok"), note("no"), note("hide"));
  alerts().showAlert("最后");
  // Closes the alert left from the steps above, which brings up the one about to be taken off its
  // layer.
  tapOutside();
  EXPECT_EQ(shownText(), "被移除");
  windows().removeAllChildren();
  // An alert is waiting but none is up, so these calls have nothing to act on: the removed alert's
  // callbacks stay silent and the waiting alert is not closed by mistake.
  alerts().confirm();
  alerts().cancel();
  EXPECT_TRUE(log.empty());
  alerts().showAlert("再后");
  EXPECT_EQ(shownText(), "最后");
}

TEST_F(AlertWindow, HintAlignmentTopLayerUpdateAndVerticalCentring) {
  // Both helpers read the window at the moment of the call, so after a text change they measure
  // the new text.
  auto textTop = [&] { return window().text_content->y(); };
  // The text is centred in an area 300 high, with 10 added to its height and the result cut to a
  // whole number. A text 40 high gives (300 - 50) / 2 = 125; one 41 high gives 249 / 2 = 124.5,
  // cut to 124.
  auto expectedTop = [&] { return double(int((300 - int(window().text_content->textField().textHeight() + 10)) / 2.0)); };

  alerts().showAlert("一行");
  EXPECT_EQ(shownText(), "一行");
  EXPECT_FALSE(driver.find("text_tips")->visible());
  EXPECT_DOUBLE_EQ(textTop(), expectedTop());
  const double oneLineTop = textTop();
  // Three lines are taller than one, so the top must move up. This shows that an update of the
  // visible alert centres the text again.
  alerts().updateAlert("第一行\n第二行\n第三行");
  EXPECT_EQ(shownText(), "第一行\n第二行\n第三行");
  EXPECT_DOUBLE_EQ(textTop(), expectedTop());
  EXPECT_LT(textTop(), oneLineTop);
  tapOutside();

  // The hint stays for every later alert, with buttons too.
  alerts().showClickTips();
  alerts().showAlert("名称输入最少不低于2个汉字");
  alerts().showAlert("提示与按钮", note("ok"), note("no"));
  EXPECT_TRUE(driver.find("text_tips")->visible());
  // The hint's line, 52 high, lies below its 100 px top margin: the area holds both, no height is negative.
  EXPECT_EQ(window().text_tips->textField().height(), 52);
  EXPECT_EQ(window().text_tips->textField().y(), 100);
  driver.screenshot("alert_click_tips_hint");
  tapOutside();
  EXPECT_TRUE(driver.find("text_tips")->visible());
  // The hint must not cover the buttons: cancel still has to be reachable with the hint visible.
  EXPECT_TRUE(driver.reaches("btn_cancel"));
  driver.screenshot("alert_click_tips_hint_with_buttons");
  driver.tap("btn_cancel");

  // Left-aligned, on the pop-up layer; a window added to the alert layer later lies above it.
  alerts().showAlert("左对齐的长文字：\n第一行说明\n第二行说明", {}, {}, {}, "left", true);
  EXPECT_EQ(shownText(), "左对齐的长文字：\n第一行说明\n第二行说明");
  EXPECT_EQ(window().text_content->align(), "left");
  // The layer is chosen for each alert by the last argument. The alert requested after this one
  // leaves it out and is back on the alert layer.
  EXPECT_EQ(window().parent(), windows().getPopWindowContainer().get());
  driver.screenshot("alert_left_aligned_on_the_popup_layer");
  tapOutside();

  // Called while no alert is up and checked on the alert requested next, whose alignment is center
  // again after the left-aligned one.
  alerts().setAlertTextMid();
  alerts().showAlert("居中");
  EXPECT_EQ(shownText(), "居中");
  EXPECT_EQ(window().text_content->margin(), "0,80,0,0");
  EXPECT_EQ(window().text_content->align(), "center");
  EXPECT_TRUE(onAlertLayer());
}

TEST_F(AlertWindow, WhileTheOverlayBlocksInputAnAlertWaitsAndTheTimeOutAlertShowsHere) {
  auto& loader = *world->controllerContainer->loaderController;
  alerts().showAlert("稍后再点");
  // The loader's overlay goes up over an alert that is already showing. The alert stays visible,
  // but the tap must not reach it until the overlay is hidden.
  loader.show();
  EXPECT_EQ(shownText(), "稍后再点");
  tapOutside();
  EXPECT_EQ(shownText(), "稍后再点");
  loader.hide();
  driver.frame();
  tapOutside();
  EXPECT_EQ(shownText(), "");

  loader.show();
  driver.frame();
  // Runs the clock far enough for the loader to give up: it stops showing and raises the network
  // alert by itself.
  driver.advance(7000);
  EXPECT_FALSE(loader.isShowing());
  EXPECT_EQ(shownText(), "您的网络不给力啊!");
  EXPECT_TRUE(onAlertLayer());
  driver.screenshot("alert_network_time_out");
  tapOutside();  // input is back, so it can be dismissed
  EXPECT_EQ(shownText(), "");
}

TEST_F(AlertWindow, TheGameWorldsLoginRetryShowsHereAndItsConfirmConnectsAgain) {
  world->loginGame("zemra", "s1", "uid-1", "auth-x", "127.0.0.1", 9);
  // The login has already written to the link, so only growth past this count shows that the
  // confirm sent something again.
  const size_t writes = link->written.size();
  ASSERT_GT(writes, 0u);
  link->emit(orvel::NetworkEvent::Close);
  driver.frame();
  EXPECT_EQ(shownText(), tarvek::TarvekGameWorld::kLoginRetryText);
  driver.screenshot("alert_login_retry");
  tapOutside();
  EXPECT_EQ(shownText(), tarvek::TarvekGameWorld::kLoginRetryText);
  // Cleared by hand, so that finding it true after the tap proves the confirm connected again.
  link->connected = false;
  driver.tap("btn_confirm");
  EXPECT_TRUE(link->connected);
  EXPECT_GT(link->written.size(), writes);  // the login request again
  EXPECT_EQ(shownText(), "");
}

TEST_F(AlertWindow, AConfirmEndsTheTutorialsOverlaysACancelLeavesThem) {
  auto& guide = *world->controllerContainer->guideContriller;
  // The address bases are static and shared with the rest of the program. They are kept here,
  // replaced while the tutorial loads, and put back once its dialogue is up.
  const auto bases = tarvek::UrlManager::urlBases;
  tarvek::UrlManager::init(build::binaryDir, build::binaryDir);  // where the tutorial's package is installed
  ASSERT_TRUE(guide.startGuide("returnLevel2", true));  // it opens on a dialogue and needs no screen
  // The dialogue may need some frames to appear. The wait ends after ten, so a tutorial that fails
  // to open fails the check below and does not hang the test.
  for (int i = 0; i < 10 && !guide.dialogue(); ++i) driver.frame();
  tarvek::UrlManager::urlBases = bases;
  ASSERT_NE(guide.dialogue(), nullptr);
  // Cancel has to come first: it leaves both overlays in place for the second round, whereas
  // confirm removes them and would leave cancel nothing to prove.
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    alerts().showAlert("教程中的确认", note("ok"), note("no"));
    EXPECT_EQ(shownText(), "教程中的确认");
    driver.tap(confirm ? "btn_confirm" : "btn_cancel");
    EXPECT_EQ(guide.stepOverlayCount(), confirm ? 0u : 2u) << "the dialogue and its shade";
  }
}

TEST_F(AlertWindow, AFailedReplyShowsItsExactTextOrNothing) {
  world->loginGame("zemra", "s1", "uid-1", "auth-x", "127.0.0.1", 9);
  const struct {
    int errorNo;
    const char* text;
  } cases[] = {
      {501, "晶钻不足"},
      {503, "玉符不足！\n魔塔、探索、切磋均有几率获得玉符碎片"},
      {2906, "科技等级不得超过军团等级\n请先提升军团等级"},
      {1000, ""},
      {3600, ""},
      {11, ""},
      {424242, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorNo);
    // No case uses -1, so it still stands at the end if the callback did not run.
    int seen = -1;
    world->command()->call(1202, rt::Handler([&](const rt::Value& r, const rt::Value&) { seen = orvel::ResponseContent::from(r)->errno_; }));
    // The request must be made before its reply arrives, so that a callback is waiting for it.
    link->arrive(testsupport::FakeGameServer::replyFrame(1202, rt::Value::null(), c.errorNo));
    EXPECT_EQ(shownText(), c.text);
    EXPECT_EQ(seen, c.errorNo);  // the callback still runs and sees it
    if (*c.text) driver.screenshot("alert_error_text_" + std::to_string(c.errorNo));
    // Clears the alert of this case before the next one; for a code without text there is nothing
    // to close and the screen stays empty.
    tapOutside();
    EXPECT_EQ(shownText(), "");
  }
}

TEST_F(AlertWindow, NamesFromOutsideReachTheAlertAsTextNeverAsMarkup) {
  struct Case {
    const char* name;
    tarvek::RichText text;
    const char* shown;
  };
  const Case cases[] = {
      {"a corps name that is markup", tarvek::RichText().text("<font color=\"#FF0000\">红</font>").mark("军团已解散"),
       "<font color=\"#FF0000\">红</font>军团已解散"},
      {"a template with a player's name", tarvek::RichText::format("<b>{0}</b>向你发起挑战", {"A&B<br>"}),
       "A&B<br>向你发起挑战"},
      {"our own colour around a mail sender", tarvek::RichText().colored(0x46FF01, tarvek::RichText().text("<i>x</i>")),
       "<i>x</i>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    alerts().showAlert(c.text);
    driver.frame();
    // Reads the text after the field has processed any markup. A name such as A&B<br> must come
    // out as those seven characters, not as a line break.
    EXPECT_EQ(window().text_content->textField().text(), c.shown) << "what the player reads";
    tapOutside();
  }
  // The charge alert has a view and label of its own, so the plain alert's result says nothing
  // about it and it is checked separately.
  alerts().showChargeAlert(tarvek::RichText().text("<b>名</b>").mark("花费"), note("ok"), note("no"));
  EXPECT_EQ(alerts().view().chargeAlert().label_content->textField().text(), "<b>名</b>花费");
}
