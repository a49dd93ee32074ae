// The console, tooltip, dialog and drag managers on a live stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../KitFixture.h"
#include "runtime/core/Trace.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/text/TextField.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/events/DragEvent.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/handlers/HandlerValue.h"
#include "ulvar/core/managers/DialogManager.h"
#include "ulvar/core/managers/DragManager.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/managers/TimerManager.h"
#include "ulvar/core/managers/TipManager.h"

using ulvar::App;
using ulvar::Box;
using ulvar::make;

namespace {

// Drives the console, tooltip, dialog and drag managers as the App puts them on the stage, partly
// by direct calls and partly by simulated keys and pointer moves. The console tests tell the kept
// messages apart from the text in the panel, since filter and pause act on the panel alone.
// Tooltips depend on the loop's clock, dialogs on the child order inside the mask box, and a drag
// on the pointer position at which it began.
class LayersTest : public kittest::KitFixture {
protected:
  ulvar::LogManager& log = App::log();
};

struct CentredDialog : Box, ulvar::IDialog {
  bool popupCenter() const override { return true; }
};

}  // namespace

TEST_F(LayersTest, ConsoleKeepsAtMost501AndThe502ndStartsAfresh) {
  for (int i = 1; i <= 501; ++i) log.info("line", i);
  EXPECT_EQ(log.messages().size(), 501u);
  // The limit covers all levels together: with 501 kept, the next message empties the list and is
  // then added alone.
  log.warn("line", 502);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_NE(log.messages()[0].find("line 502"), std::string::npos);
}

TEST_F(LayersTest, ConsoleMessageFormat) {
  // The arguments are joined with single spaces, and the level sets the colour of the tag but not
  // of the text.
  EXPECT_EQ(ulvar::LogManager::format("echo", {"load error:", "a.png", 3}),
            "<p><font color='#c400'><b>[echo]</b></font> <font color='#EEEEEE'>load error: a.png 3</font></p>");
  EXPECT_EQ(ulvar::LogManager::format("error", {"Miss Asset:", "png.x"}),
            "<p><font color='#ff4646'><b>[error]</b></font> <font color='#EEEEEE'>Miss Asset: png.x</font></p>");
  // A secret that reaches the console, say inside an address, is kept and shown masked.
  rt::addSecret("tk-5f1e9c0a");
  log.warn("load error:", "http://127.0.0.1/a.png?ticket=tk-5f1e9c0a");
  EXPECT_EQ(log.messages().back().find("tk-5f1e9c0a"), std::string::npos);
  EXPECT_NE(log.messages().back().find("ticket=***"), std::string::npos);
}

TEST_F(LayersTest, ControlLTogglesThePanelWhichShowsWhatPassesTheFilter) {
  log.error("Miss Asset:", "png.a");
  log.warn("load error:", "b.png");
  log.info("started");
  EXPECT_FALSE(log.showing());
  stage->keyDown(76);  // L without Control
  EXPECT_FALSE(log.showing());
  // The third argument is the Control key; the same stroke at the end of the test hides the panel
  // again.
  stage->keyDown(76, 0, true);
  ASSERT_TRUE(log.showing());
  EXPECT_NE(log.area().text().find("started"), std::string::npos);

  struct Case {
    const char* filter;
    std::vector<std::string> shown, hidden;
  };
  // A filter is a comma-separated list and one matching word is enough: "Miss" finds png.a and
  // "load" finds b.png. The level tag is searched too, as "info" finds "started" although that
  // text lacks the word. An empty filter hides nothing.
  const Case cases[] = {
      {"load,Miss", {"png.a", "b.png"}, {"started"}},
      {"", {"png.a", "b.png", "started"}, {}},
      {"info", {"started"}, {"png.a", "b.png"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.filter);
    log.setFilterText(tc.filter);
    for (auto& s : tc.shown) EXPECT_NE(log.area().text().find(s), std::string::npos) << s;
    for (auto& s : tc.hidden) EXPECT_EQ(log.area().text().find(s), std::string::npos) << s;
  }
  stage->keyDown(76, 0, true);
  EXPECT_FALSE(log.showing());
}

TEST_F(LayersTest, FilterFieldTakesEffectWhenItLosesTheFocus) {
  log.info("alpha");
  log.info("beta");
  log.toggle();
  stage->setFocus(&log.filterField());
  log.filterField().setText("beta");
  // Typing alone changes nothing; the filter is read when the field loses the focus.
  EXPECT_TRUE(log.filters().empty());
  stage->keyDown(13);  // Enter moves the focus to the panel, the field loses it
  EXPECT_EQ(log.filters(), (std::vector<std::string>{"beta"}));
  EXPECT_EQ(log.area().text().find("alpha"), std::string::npos);
}

TEST_F(LayersTest, WhilePausedNewMessagesAreAddedButTheAreaStaysPut) {
  // Enough lines to overflow the area, without which there would be no scroll position to compare.
  for (int i = 0; i < 60; ++i) log.info("first", i);
  log.toggle();
  const int bottom = log.area().scrollV();
  EXPECT_GT(bottom, 1);
  EXPECT_EQ(bottom, log.area().maxScrollV());
  log.toggleScroll();
  EXPECT_EQ(log.pauseLink().text(), "Start");
  // Neither the top nor the bottom, so a jump to either end would be noticed.
  log.area().setScrollV(3);
  for (int i = 0; i < 20; ++i) log.info("more", i);
  EXPECT_EQ(log.area().scrollV(), 3);
  EXPECT_NE(log.area().text().find("more 19"), std::string::npos);
  log.toggleScroll();
  EXPECT_EQ(log.pauseLink().text(), "Pause");
  // Resuming scrolls to the end at once, without waiting for another message.
  EXPECT_EQ(log.area().scrollV(), log.area().maxScrollV());
}

TEST_F(LayersTest, ClearForgetsEveryMessage) {
  log.info("x");
  log.toggle();
  log.clear();
  EXPECT_TRUE(log.messages().empty());
  EXPECT_EQ(log.area().text(), "");
}

TEST_F(LayersTest, InitPutsTheLayersAboveTheAppWithTheConsoleOnTop) {
  const int n = stage->numChildren();
  // Guards the n - 4 index below.
  ASSERT_GE(n, 4);
  EXPECT_EQ(stage->getChildAt(n - 4).get(), main.get());
  EXPECT_EQ(stage->getChildAt(n - 3).get(), &App::dialog());
  EXPECT_EQ(stage->getChildAt(n - 2).get(), &App::tip());
  EXPECT_EQ(stage->getChildAt(n - 1).get(), &App::log());
  // Nothing of the layers takes touches while they show nothing.
  EXPECT_EQ(stage->hitTarget(100, 100), stage.get());
}

TEST_F(LayersTest, TooltipShowsAfterTheDelayAndStaysOnTheStage) {
  auto c = make<Box>();
  c->setSize(100, 40);
  c->setBackGroud(true);
  // The box spans 530 to 630 across and 100 to 140 down, so the pointer at 620, 110 is over it,
  // close to the right edge of the stage.
  c->setPosition(530, 100);
  c->setToolTip("a rather long tooltip text");
  main->addChild(c);
  frame();
  ulvar::TipManager& tip = App::tip();
  stage->pointerMove(620, 110);
  EXPECT_EQ(tip.numChildren(), 0);
  // Stops 50 ms short of the delay; the next step ends 50 ms past it.
  loop.advance(ulvar::MConfig::tipDelay - 50);
  EXPECT_EQ(tip.numChildren(), 0);
  loop.advance(100);
  ASSERT_EQ(tip.numChildren(), 1);
  EXPECT_EQ(tip.tipText()->text(), "a rather long tooltip text");
  EXPECT_DOUBLE_EQ(tip.x() + tip.width(), stage->stageWidth());  // moved left to stay whole
  // Only x is adjusted here; y stays at the pointer plus the fixed offset.
  EXPECT_DOUBLE_EQ(tip.y(), 110 + ulvar::TipManager::offsetY);
  stage->pointerMove(300, 300);  // out: closed
  EXPECT_EQ(tip.numChildren(), 0);
}

TEST_F(LayersTest, TooltipHandlerIsExecutedAndAPressCloses) {
  int shown = 0;
  struct Counter {
    int* n;
    void hit() { ++*n; }
  } counter{&shown};
  // A handler given as the tip is run instead of being shown as text. A direct showTip also skips
  // the hover delay.
  App::tip().showTip(ulvar::HandlerValue::wrap(ulvar::Handler(&counter, &Counter::hit)));
  EXPECT_EQ(shown, 1);
  App::tip().showTip("text");
  EXPECT_EQ(App::tip().numChildren(), 1);
  stage->pointerDown(5, 5);
  EXPECT_EQ(App::tip().numChildren(), 0);
}

TEST_F(LayersTest, ClosingTheMiddleModalDialogKeepsTheMaskBelowTheTopmost) {
  ulvar::DialogManager& d = App::dialog();
  auto a = make<CentredDialog>(), b = make<CentredDialog>(), c = make<CentredDialog>();
  // Sizes are set before popup, since the centred position is read straight after it with no frame
  // between.
  for (auto& x : {a, b, c}) x->setSize(200, 100);
  d.popup(a);
  d.popup(b);
  d.popup(c);
  // On a stage of 640 by 960 this is (640 - 200) / 2 = 220, and below it (960 - 100) / 2 = 430.
  EXPECT_EQ(a->x(), 220);
  EXPECT_EQ(a->y(), 430);
  auto& mask = *d.maskBox();
  // The shade always lies directly under the top dialog. The order is a, b, shade, c; closing b
  // gives a, shade, c; closing c moves the shade below a. Closing the last one takes the whole box
  // off the stage.
  EXPECT_EQ(mask.getChildIndex(d.maskBg().get()), mask.getChildIndex(c.get()) - 1);
  d.close(b.get());
  EXPECT_EQ(mask.getChildIndex(d.maskBg().get()), mask.getChildIndex(c.get()) - 1);
  d.close(c.get());
  EXPECT_EQ(mask.getChildIndex(d.maskBg().get()), mask.getChildIndex(a.get()) - 1);
  d.close(a.get());
  EXPECT_EQ(d.maskBox()->parent(), nullptr);
  EXPECT_DOUBLE_EQ(d.maskBg()->width(), stage->stageWidth());
}

TEST_F(LayersTest, DropGoesToTheNearestListeningObjectUnderThePicture) {
  auto target = make<Box>();
  target->setSize(200, 200);
  target->setBackGroud(true);
  target->setPosition(300, 300);
  auto inner = make<Box>();
  inner->setSize(50, 50);
  inner->setBackGroud(true);
  // Lies over the drop point at 320, 320 but does not listen for drops, so the search has to climb
  // from it to target.
  target->addChild(inner);
  main->addChild(target);
  auto item = make<Box>();
  item->setSize(20, 20);
  item->setBackGroud(true);
  main->addChild(item);
  frame();

  std::vector<std::string> events;
  target->addEventListener(ulvar::DragEvent::DRAG_DROP, [&](rt::Event& e) {
    events.push_back("drop:" + static_cast<ulvar::DragEvent&>(e).data.toString());
  });
  item->addEventListener(ulvar::DragEvent::DRAG_START, [&](rt::Event&) { events.push_back("start"); });
  item->addEventListener(ulvar::DragEvent::DRAG_COMPLETE, [&](rt::Event&) { events.push_back("complete"); });

  // The pointer's place at the start fixes the grip: the item is at 0 and the pointer at 10, so
  // the item then trails by 10, and 310 puts it at 300.
  stage->pointerMove(10, 10);
  // With no picture given, the item itself is moved. The last argument is the data that the drop
  // event carries.
  App::drag().doDrag(item, nullptr, "card 7");
  stage->pointerMove(310, 310);
  EXPECT_EQ(item->x(), 300);
  stage->pointerMove(0, 400);  // on the edge: the picture stops following
  EXPECT_FALSE(App::drag().following());
  EXPECT_EQ(item->x(), 300);
  stage->pointerMove(320, 320);
  EXPECT_EQ(item->x(), 310);
  stage->pointerUp(320, 320);
  // The target receives the drop before the initiator hears that the drag is complete.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "drop:card 7", "complete"}));
  EXPECT_EQ(App::drag().initiator(), nullptr);
}
