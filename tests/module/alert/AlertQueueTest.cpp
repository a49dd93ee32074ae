/*
 * Drives the alert controller with no stage or window: each test requests alerts, calls tap,
 * confirm or cancel directly, then reads the queue and a log of the callbacks that ran. The front
 * entry of the queue is the alert that is up, and the others wait behind it in the order they were
 * requested. Closing the front one brings up the next and runs its callbacks, with hide after
 * confirm or cancel. Requests made inside those callbacks join the end of the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/alert/AlertController.h"

using tarvek::AlertController;

namespace {

// The handlers from note() hold a pointer to this recorder, so it must outlive every alert that
// may still run them.
struct Recorder {
  std::vector<std::string> log;
  rt::Handler note(const std::string& what) {
    return rt::Handler([this, what] { log.push_back(what); });
  }
};

enum class Act { Tap, Confirm, Cancel };

}  // namespace

TEST(AlertQueue, EachFormClosesOnlyAsItShouldAndHideRunsLast) {
  const struct {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; the controller and
    // recorder of the case are passed in instead.
    void (*request)(AlertController&, Recorder&);
    Act act;
    bool closes;
    std::vector<std::string> log;
  } cases[] = {
      {"plain, tap", [](AlertController& a, Recorder&) { a.showAlert("a"); }, Act::Tap, true, {}},
      {"plain, confirm does nothing", [](AlertController& a, Recorder&) { a.showAlert("a"); }, Act::Confirm, false, {}},
      {"hide only has no buttons",
       [](AlertController& a, Recorder& r) { a.showAlert("a", {}, {}, r.note("hide")); }, Act::Tap, true, {"hide"}},
      {"pair, tap outside does nothing",
       [](AlertController& a, Recorder& r) { a.showAlert("a", r.note("ok"), r.note("no")); }, Act::Tap, false, {}},
      {"pair, confirm then hide",
       [](AlertController& a, Recorder& r) { a.showAlert("a", r.note("ok"), r.note("no"), r.note("hide")); },
       Act::Confirm, true, {"ok", "hide"}},
      {"pair, cancel then hide",
       [](AlertController& a, Recorder& r) { a.showAlert("a", r.note("ok"), r.note("no"), r.note("hide")); },
       Act::Cancel, true, {"no", "hide"}},
      {"cancel only still has the pair; confirm just closes",
       [](AlertController& a, Recorder& r) { a.showAlert("a", {}, r.note("no")); }, Act::Confirm, true, {}},
      {"single confirm", [](AlertController& a, Recorder& r) { a.showConfirmAlert("a", r.note("ok")); },
       Act::Confirm, true, {"ok"}},
      {"single confirm has no cancel", [](AlertController& a, Recorder& r) { a.showConfirmAlert("a", r.note("ok")); },
       Act::Cancel, false, {}},
      {"single confirm ignores a tap", [](AlertController& a, Recorder& r) { a.showConfirmAlert("a", r.note("ok")); },
       Act::Tap, false, {}},
      {"mask ignores taps", [](AlertController& a, Recorder&) { a.showMaskAlert("a"); }, Act::Tap, false, {}},
      {"mask ignores confirm", [](AlertController& a, Recorder&) { a.showMaskAlert("a"); }, Act::Confirm, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, because an alert that refuses its act stays in the queue and would block
    // the next case.
    AlertController alerts;
    Recorder rec;
    c.request(alerts, rec);
    // The follower makes closing visible: the front text turns to "next" if "a" closed and stays
    // "a" if it did not. An act that closed both would leave the queue empty.
    alerts.showAlert("next");
    switch (c.act) {
      case Act::Tap: alerts.tap(); break;
      case Act::Confirm: alerts.confirm(); break;
      case Act::Cancel: alerts.cancel(); break;
    }
    ASSERT_FALSE(alerts.queue().empty());
    EXPECT_EQ(alerts.queue().front().text, c.closes ? "next" : "a");
    EXPECT_EQ(rec.log, c.log);
  }
}

TEST(AlertQueue, RequestsShowInOrderAlsoWhenCallbacksRequestMore) {
  AlertController alerts;
  Recorder rec;
  // Both callbacks request more while "first" is closing. The queue is then "second" and the exit
  // question, so "from confirm" becomes third and "from hide" fourth.
  alerts.showAlert("first", rt::Handler([&] { alerts.showAlert("from confirm"); }), {},
                   rt::Handler([&] { alerts.showAlert("from hide"); }));
  alerts.showAlert("second");
  alerts.showExit();
  alerts.confirm();  // one tap closes one alert: "second" stays up
  std::vector<std::string> texts;
  for (const auto& a : alerts.queue()) texts.push_back(a.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"second", "确定退出游戏?", "from confirm", "from hide"}));

  // Rewrites the text of the alert that is up; its place in the queue stays the same.
  alerts.updateAlert("second, updated");
  EXPECT_EQ(alerts.queue().front().text, "second, updated");
  alerts.tap();
  EXPECT_TRUE(alerts.queue().front().withButtons());  // the exit question has the pair
  alerts.cancel();
  EXPECT_EQ(alerts.queue().front().text, "from confirm");

  EXPECT_FALSE(alerts.clickTipsShown());
  alerts.showClickTips();
  alerts.tap();
  EXPECT_TRUE(alerts.clickTipsShown());  // stays for later alerts
}

TEST(AlertQueue, UpdateWithNothingShownChangesNothing) {
  AlertController alerts;
  alerts.updateAlert("x");
  EXPECT_TRUE(alerts.queue().empty());
}

TEST(AlertQueue, AnAlertTheSameAsOneUpOrWaitingIsNotQueuedAgain) {
  Recorder rec;
  // One handler shared by the requests below, so two confirm alerts with the same text also carry
  // the same callback.
  const rt::Handler ok = rec.note("ok");
  const struct {
    const char* name;
    void (*second)(AlertController&, const rt::Handler& ok);
    // Queue length after both requests: 1 when the second was dropped as a repeat, 2 when it
    // differs in text, form, callback or layer.
    size_t queued;
  } cases[] = {
      {"the same text again", [](AlertController& a, const rt::Handler&) { a.showAlert("网络"); }, 1},
      {"the same text as a single-confirm alert",
       [](AlertController& a, const rt::Handler& ok) { a.showConfirmAlert("网络", ok); }, 2},
      {"the same text with a callback", [](AlertController& a, const rt::Handler& ok) { a.showAlert("网络", ok); }, 2},
      {"the same text on the pop-up layer",
       [](AlertController& a, const rt::Handler&) { a.showAlert("网络", {}, {}, {}, "center", true); }, 2},
      {"another text", [](AlertController& a, const rt::Handler&) { a.showAlert("别的"); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlertController alerts;
    alerts.showAlert("网络");
    c.second(alerts, ok);
    EXPECT_EQ(alerts.queue().size(), c.queued);
  }
  // Waiting behind another alert, and with the same callback: still one.
  AlertController alerts;
  alerts.showAlert("first");
  // Only the first of the 24 is queued. With "first" up and one confirm alert behind it, the queue
  // holds 3.
  for (int i = 0; i < 24; ++i) alerts.showAlert("网络");
  alerts.showConfirmAlert("确认", ok);
  alerts.showConfirmAlert("确认", ok);
  EXPECT_EQ(alerts.queue().size(), 3u);
  // Once tapped away it can come again.
  alerts.tap();
  // The second tap closes the repeated text and leaves the confirm alert up, so the next request
  // makes 2.
  alerts.tap();
  alerts.showAlert("网络");
  EXPECT_EQ(alerts.queue().size(), 2u);
}

TEST(AlertQueue, ClosingAllOfATextTakesTheOneUpAndThoseWaiting) {
  AlertController alerts;
  Recorder rec;
  // The hide callback makes this alert differ from the later one with the same text, so both are
  // queued, with "other" between them. Closing goes by text alone and removes both, and the log
  // shows hide ran once.
  alerts.showAlert("网络", {}, {}, rec.note("hide"));
  alerts.showAlert("other");
  alerts.showAlert("网络");
  alerts.closeAlerts("网络");
  ASSERT_EQ(alerts.queue().size(), 1u);
  EXPECT_EQ(alerts.queue().front().text, "other");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"hide"}));
  alerts.closeAlerts("网络");  // nothing of it left
  EXPECT_EQ(alerts.queue().size(), 1u);
}
