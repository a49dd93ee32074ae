// Pages on the page stack: covered or popped, showings, the built-once hook, a page pushed anew while up;
// and the guard that lets one spend out at a time.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "module/main/MainController.h"
#include "module/main/MainWindowStyle.h"
#include "module/util/KitLinkWorld.h"
#include "module/util/PageLife.h"
#include "module/util/ScreenUtil.h"
#include "module/util/SpendGuard.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Label.h"

using tarvek::MainController;
using tarvek::PageWindow;
using tarvek::module::publicComponents::ValueItemRendererUI;

namespace {

class PagePieces : public utiltest::KitLinkWorld {
public:
  PagePieces() {
    list.keepUnder(detail);
    list.onBuilt([this](ValueItemRendererUI& ui) {
      ++builds;
      ui.addEventListener("click", list.life(), [this](rt::Event&) { ++taps; });
    });
    m().addPageWindow(ulvar::make<ulvar::Box>(), tarvek::MainWindowStyle::MAIN, rt::Handler([this] { pushHome(); }));
  }
  MainController& m() { return *controllers().mainController; }
  void pushHome() { m().addPageWindow(home, tarvek::MainWindowStyle::MAIN, rt::Handler([this] { pushHome(); })); }
  void pushList() {
    list.show();
    list.push(&m(), "PANEL", rt::Handler(this, &PagePieces::pushList));
  }
  /// "list", "detail", "other", "back", "top".
  void run(const std::string& script) {
    std::istringstream in(script);
    std::string op;
    while (in >> op) {
      if (op == "list") pushList();
      else if (op == "detail") {
        detail.show();
        detail.push(&m(), "PANEL");
      } else if (op == "other") {
        m().addPageWindow(ulvar::make<ulvar::Box>(), "PANEL");
      } else if (op == "back") {
        m().goBack();
      } else if (op == "top") {
        m().goToTop();
      }
    }
  }

  ulvar::ComponentPtr home = ulvar::make<ulvar::Box>();
  PageWindow<ValueItemRendererUI> list;
  PageWindow<ValueItemRendererUI> detail;
  int builds = 0, taps = 0;
};

}  // namespace

TEST_F(PagePieces, AListIsKeptOnlyUnderItsOwnDetailAndDroppedWhenPoppedOrLeftBehind) {
  struct Case {
    const char* name;
    const char* script;  // after "list"
    bool listShown;      // the list still has its window
    bool sameWindow;     // and it is the first one
    bool covered;
    bool freed;          // a popped window goes; a covered one stays held by its record
  };
  const Case cases[] = {
      {"covered by its detail it keeps its window and its work", "detail", true, true, true, false},
      {"back from the detail shows the same window again", "detail back", true, true, false, false},
      {"a page over the detail, back: the same list", "detail other back", true, true, false, false},
      {"another page over it drops it", "other", false, false, false, false},
      {"to the top from the detail drops it", "detail top", false, false, false, false},
      {"popped by back it goes", "back", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m().goToTop();
    list.hide();
    detail.hide();
    run("list");
    std::weak_ptr<ulvar::Component> first = list.window();
    run(c.script);
    EXPECT_EQ(list.isShown(), c.listShown);
    EXPECT_EQ(list.isShown() && list.window() == first.lock(), c.sameWindow);
    EXPECT_EQ(list.isCovered(), c.covered);
    if (c.freed) {
      EXPECT_TRUE(first.expired()) << "nothing else holds a popped window";
    }
  }
}

TEST_F(PagePieces, TheBuiltHookWiresEachWindowOnceAndAKeptListKeepsItsListener) {
  run("list");
  EXPECT_EQ(builds, 1);
  run("detail back");
  EXPECT_EQ(builds, 1) << "the kept window is not wired again";
  list.window()->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK));
  EXPECT_EQ(taps, 1) << "one listener, alive after the cover";
  run("other list");
  EXPECT_EQ(builds, 2) << "a new window, wired once";
}

TEST_F(PagePieces, AHideOfAnOldShowingNeverEndsANewerOne) {
  struct Case {
    const char* name;
    std::function<void(PagePieces&)> act;  // ends with the page shown anew
  };
  const Case cases[] = {
      // The gift box: a second list while the page is up drops the old showing and pushes a new one; the
      // stack then runs the old record's hide, which must leave the new page alone.
      {"a page pushed anew while it is up",
       [](PagePieces& t) {
         for (int i = 0; i < 2; ++i) {
           t.list.hide();
           t.list.show();
           t.list.push(&t.m(), "PANEL");
         }
       }},
      // The system settings: closing saves first and hides on the reply; opened again before the reply.
      {"a deferred hide after the page was opened again",
       [](PagePieces& t) {
         t.pushList();
         const auto closing = t.list.leave();
         t.m().goBack();
         t.pushList();
         t.list.hide(closing);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m().goToTop();
    list.hide();
    taps = 0;
    c.act(*this);
    ASSERT_TRUE(list.isShown());
    EXPECT_EQ(m().shownRecord()->window, list.window());
    list.window()->dispatchEvent(rt::MouseEvent(rt::MouseEvent::CLICK));
    EXPECT_EQ(taps, 1) << "the new showing's listener is alive";
  }
}

TEST(CoolDownPrice, EveryStartedUnitCostsOneUnitPrice) {
  struct Case { int64_t left, unit, price, expected; };
  for (const Case& c : {Case{61, 60, 10, 20}, Case{60, 60, 10, 10}, Case{1, 60, 10, 10}, Case{250, 60, 10, 50},
                        Case{0, 60, 10, 0}, Case{-5, 60, 10, 0}, Case{100, 0, 10, 0}, Case{100, -1, 10, 0}})
    EXPECT_EQ(tarvek::coolDownPrice(c.left, c.unit, c.price), c.expected) << c.left << "/" << c.unit;
}

// "t" takes for a new spend, "r" resets (opened again), a digit gives back that spend (1 the first taken, 0 a
// refresh that came with no spend).
TEST(SpendGuard, OnlyTheSpendThatHoldsItGivesItBack) {
  struct Case { const char* steps; bool busy; };
  for (const Case& c : {Case{"t", true}, Case{"t1", false}, Case{"t0", true}, Case{"tr", false},
                        Case{"trt1", true}, Case{"trt12", false}, Case{"tr1", false}, Case{"t11", false}}) {
    tarvek::SpendGuard guard;
    std::vector<tarvek::SpendGuard::Spend> spends{0};
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 't') spends.push_back(guard.take());
      else if (*s == 'r') guard.reset();
      else guard.giveBack(spends.at(static_cast<size_t>(*s - '0')));
    }
    EXPECT_EQ(guard.busy(), c.busy) << c.steps;
  }
}
