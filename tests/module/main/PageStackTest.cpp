// The page stack as the feature pages use it: pushes, self-refresh, back, to top, the trim, cache clearing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "module/guide/GuideEvent.h"
#include "module/main/MainController.h"
#include "module/main/MainWindowStyle.h"
#include "module/util/KitLinkWorld.h"
#include "layouts/module/main/MainWindowUI.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "support/ScreenDriver.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/managers/AssetManager.h"

using tarvek::MainController;

namespace {

class PageStack : public utiltest::KitLinkWorld {
protected:
  struct Page {
    ulvar::ComponentPtr window;
    rt::Handler show;  // re-shows the page by pushing it again; empty for a page without one
    rt::Handler hide;
  };

  MainController& m() { return *controllers().mainController; }

  /// Pages by name; a name ending in '-' has no re-show function; H, the home page, shows itself again in "MAIN".
  Page& page(const std::string& name) {
    auto it = pages.find(name);
    if (it != pages.end()) return it->second;
    Page& p = pages[name];
    p.window = ulvar::make<ulvar::Box>();
    names[p.window.get()] = name;
    if (name.back() != '-') p.show = rt::Handler([this, name] {
      note("show " + name);
      push(name, name == "H" ? tarvek::MainWindowStyle::MAIN : tarvek::MainWindowStyle::PANEL);
    });
    p.hide = rt::Handler([this, name] { note("hide " + name); });
    return p;
  }
  void push(const std::string& name, const std::string& style = tarvek::MainWindowStyle::PANEL) {
    Page& p = page(name);
    m().addPageWindow(p.window, style, p.show, p.hide);
  }
  /// The tabbed page T: one window, a re-show function per tab.
  void pushTab(const std::string& tab) {
    Page& t = page("T");
    auto& show = tabShows[tab];
    if (!show) show = rt::Handler([this, tab] {
      note("show T/" + tab);
      pushTab(tab);
    });
    m().addPageWindow(t.window, tarvek::MainWindowStyle::PANEL, show, t.hide);
  }
  void note(const std::string& s) { log += (log.empty() ? "" : ", ") + s; }
  /// A new world, so a new main window, and no pages yet.
  void freshWorld() {
    world.reset();
    link = nullptr;
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::move(owned));
    pages.clear();
    names.clear();
    tabShows.clear();
  }
  /// The stack, bottom first, by page name.
  std::string stack() {
    std::string out;
    for (const auto& r : m().windowList()) out += (out.empty() ? "" : " ") + names[r->window.get()];
    return out;
  }
  /// A bitmap in the kit's cache: gone when the caches were emptied.
  void probe() { ulvar::App::asset().cacheBitmapData("probe", std::make_shared<rt::BitmapData>(2, 2)); }
  bool probeCleared() { return !ulvar::App::asset().hasCachedBitmap("probe"); }

  /// Runs "push A", "back", "top", "probe"; H is pushed first, as the home page.
  void run(const std::string& script) {
    std::istringstream in(script);
    std::string op;
    while (in >> op) {
      if (op.rfind("tab:", 0) == 0) pushTab(op.substr(4));
      else if (op == "back") lastBack = m().goBack();
      else if (op == "top") m().goToTop();
      else if (op == "probe") probe();
      else push(op);
    }
  }

  std::map<std::string, Page> pages;
  std::map<std::string, rt::Handler> tabShows;
  std::map<const void*, std::string> names;
  std::string log;
  bool lastBack = false;
};

}  // namespace

TEST_F(PageStack, PushBackTopAndSelfRefreshAsTheRecordsSay) {
  struct Case {
    const char* name;
    const char* script;  // after "H" and a probe
    const char* stack;
    const char* log;
    bool cleared;        // the caches were emptied after the last probe
  };
  const Case cases[] = {
      {"A over the home page empties the caches", "A", "H A", "hide H", true},
      {"B over A keeps them", "A probe B", "H A B", "hide H, hide A", false},
      {"A, B, back: both off, A shows itself again, B hidden then", "A B back", "H A", "hide H, hide A, show A, hide B",
       true},
      {"back from the only page: the home page pushes itself on the empty stack", "A probe back", "H",
       "hide H, show H, hide A", true},
      {"after a return home, a push over the new home record empties them too", "A back probe B", "H B",
       "hide H, show H, hide A, hide H", true},
      {"a page pushed again with its own function refreshes in place", "A A", "H A", "hide H", true},
      {"two pages without re-show functions are two pages", "X- Y-", "H X- Y-", "hide H, hide X-", true},
      {"the same window pushed again without a function refreshes in place", "X- X-", "H X-", "hide H", true},
      {"back passes over a page that cannot show itself", "A X- B back", "H A", "hide H, hide A, hide X-, show A, hide B",
       true},
      {"back over pages without functions ends at the home page", "X- Y- back", "H",
       "hide H, hide X-, show H, hide Y-", true},
      {"to top from any depth", "A B C probe top", "H", "hide H, hide A, hide B, show H, hide C", true},
      {"tab switches grow the stack, the window staying on screen", "tab:a tab:b tab:a", "H T T T", "hide H", true},
      {"back from a sub-page opened on tab b lands on tab b", "tab:a tab:b S back", "H T T",
       "hide H, hide T, show T/b, hide S", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new main window for every case: the home record is the first push of the app's life.
    freshWorld();
    probe();
    push("H", tarvek::MainWindowStyle::MAIN);
    EXPECT_TRUE(probeCleared());  // the very first push
    probe();
    log.clear();
    run(c.script);
    EXPECT_EQ(stack(), c.stack);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(probeCleared(), c.cleared);
    // The page on screen is the shown record's, right under the back button.
    auto* ui = m().window();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getChildIndex(m().shownRecord()->window.get()), ui->numChildren() - 2);
  }
}

TEST_F(PageStack, ARefreshKeepsTheStyleOnScreenAndTakesTheNewHideFunction) {
  push("H", tarvek::MainWindowStyle::MAIN);
  push("A", tarvek::MainWindowStyle::PANEL);
  rt::Handler otherHide([this] { note("other hide"); });
  m().addPageWindow(page("A").window, tarvek::MainWindowStyle::HERO_INFO, page("A").show, otherHide);
  EXPECT_TRUE(m().window()->box_panel->visible());  // not applied
  EXPECT_FALSE(m().window()->box_info_detail->visible());
  EXPECT_EQ(m().shownRecord()->style, tarvek::MainWindowStyle::HERO_INFO);
  log.clear();
  push("B");
  EXPECT_EQ(log, "other hide");
}

TEST_F(PageStack, At101RecordsTheOldest20GoAndBackPastTheSurvivorsEndsAtHome) {
  push("H", tarvek::MainWindowStyle::MAIN);
  for (int i = 1; i <= 99; ++i) push("P" + std::to_string(i));
  EXPECT_EQ(m().windowList().size(), 100u);
  push("P100");
  ASSERT_EQ(m().windowList().size(), MainController::kTrimTo);
  EXPECT_EQ(names[m().windowList().front()->window.get()], "P20");
  EXPECT_EQ(names[m().windowList().back()->window.get()], "P100");
  log.clear();
  while (m().windowList().size() >= 2) m().goBack();
  EXPECT_EQ(stack(), "P20");
  EXPECT_TRUE(m().goBack());  // one record left: the home record's re-show
  EXPECT_EQ(log.substr(log.rfind("show")), "show H, hide P20");
}

TEST_F(PageStack, ClosingAPopUpPutsTheBackButtonBackAsThePageUnderItHadIt) {
  // Scripts after the home page H: "push A", "bare D" (pushed without a back button), "hideback" (a window
  // of the page hides it, as the explore window does), "pop X" and "close X" for pop-ups.
  struct Case {
    const char* name;
    const char* script;
    bool back;  // after the script
  };
  const Case cases[] = {
      {"the lucky wheel on the home page", "pop W close W", false},
      {"a card detail over the home page", "pop C close C", false},
      {"a card detail over the VIP page, pushed without a back button", "bare V pop C close C", false},
      {"a card detail over a page with a back button", "push A pop C close C", true},
      {"the sweep's reward over the open explore window", "push S hideback pop R close R", false},
      {"two pop-ups, the first closed last", "push A pop C pop R close R close C", true},
      {"two pop-ups over the home page, the first closed first", "pop C pop R close C close R", false},
      {"a page pushed from the pop-up keeps its own button", "pop C push A close C", true},
      {"a pop-up closed twice changes nothing more", "push A pop C close C hideback close C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshWorld();
    std::map<std::string, ulvar::ComponentPtr> popUps;
    push("H", tarvek::MainWindowStyle::MAIN);
    std::istringstream in(c.script);
    std::string op, name;
    while (in >> op) {
      if (op == "hideback") {
        m().setBackVisible(false);
        continue;
      }
      in >> name;
      if (op == "push") push(name);
      else if (op == "bare") m().addPageWindow(page(name).window, tarvek::MainWindowStyle::PANEL, page(name).show, {}, false);
      else if (op == "pop") m().popUp(popUps[name] = ulvar::make<ulvar::Box>());
      else if (op == "close") m().removePopUp(popUps[name]);
    }
    EXPECT_EQ(m().window()->btn_back->visible(), c.back);
  }
}

TEST_F(PageStack, TheHomePageIsTheRootWhateverWasPushedBeforeIt) {
  // A tap while the home page loads pushes the charge page first.
  push("C");
  push("H", tarvek::MainWindowStyle::MAIN);
  EXPECT_EQ(stack(), "H");
  EXPECT_EQ(names[m().homeRecord()->window.get()], "H");
  EXPECT_FALSE(m().window()->btn_back->visible());
  EXPECT_EQ(log, "hide C");
  push("A");
  log.clear();
  m().goToTop();
  EXPECT_EQ(log, "show H, hide A");
  EXPECT_EQ(stack(), "H");
  EXPECT_FALSE(m().window()->btn_back->visible());
  // Back on the home page itself re-shows it, still without the button.
  EXPECT_TRUE(m().goBack());
  EXPECT_FALSE(m().window()->btn_back->visible());

  // goToTop tells the tutorial.
  bool heard = false;
  windows().getAlertWindowLayer()->addEventListener(tarvek::GuideEvent::RETURN_MAIN, [&](rt::Event&) { heard = true; });
  m().goToTop();
  EXPECT_TRUE(heard);
}

TEST_F(PageStack, BackFromTheDeckOverviewOrTheMapsTellsTheTutorialByThePageKind) {
  struct Case {
    const char* tag;
    bool heardAgain;  // "clickEntryLevel2again"
  };
  const Case cases[] = {{"CardGroupUI", true}, {"MapUI", false}, {"MapStagesUI", false}, {"HelpUI", false}};
  push("H", tarvek::MainWindowStyle::MAIN);
  int heard = 0;
  windows().getAlertWindowLayer()->addEventListener(tarvek::GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN,
                                                    [&](rt::Event&) { ++heard; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    heard = 0;
    push("A");
    tarvek::WindowData record;
    record.window = ulvar::make<ulvar::Box>();
    record.style = tarvek::MainWindowStyle::PANEL;
    record.tag = c.tag;
    m().pushPage(record);
    m().goBack();
    EXPECT_EQ(heard, c.heardAgain ? 1 : 0);
    EXPECT_EQ(m().shownRecord()->tag, "");  // A is back
  }
}

TEST_F(PageStack, APageUnderAPopUpTakesNoTapsUntilThePopUpIsGoneWhicheverWayItWent) {
  windows().addOnSystemLayer(std::static_pointer_cast<ulvar::Component>(m().window()->shared_from_this()));
  push("H", tarvek::MainWindowStyle::MAIN);
  push("S");  // the stage detail, with its shop button
  auto shop = ulvar::make<ulvar::Box>();
  shop->graphics().beginFill(0x336699);
  shop->graphics().drawRect(0, 0, 80, 40);
  shop->setPosition(20, 20);
  page("S").window->addChild(shop);
  int shopTaps = 0;
  shop->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++shopTaps; });
  screens::ScreenDriver driver{*stage, loop};
  frame();
  ASSERT_TRUE(driver.tap(*shop));
  EXPECT_EQ(shopTaps, 1);

  // The battle's result, smaller than the screen, waits for its reply.
  auto result = ulvar::make<ulvar::Box>();
  result->graphics().beginFill(0x000000);
  result->graphics().drawRect(0, 0, 300, 300);
  m().popUp(result);
  frame();
  driver.tap(*shop);
  EXPECT_EQ(shopTaps, 1);
  m().removePopUp(result);
  driver.tap(*shop);
  EXPECT_EQ(shopTaps, 2);

  // Taken off by its own page rather than through the main window: input is back at the next frame.
  m().popUp(result);
  result->removeFromContainer();
  frame();
  driver.tap(*shop);
  EXPECT_EQ(shopTaps, 3);
  EXPECT_TRUE(m().window()->btn_back->visible());
}

TEST_F(PageStack, BackFromAPageTakesThePagesPushedOverItToo) {
  push("H", tarvek::MainWindowStyle::MAIN);
  push("A");
  push("S");
  const tarvek::WindowDataPtr battlePage = m().shownRecord();
  push("P");  // the shop, tapped while the battle's result waited
  log.clear();
  EXPECT_FALSE(m().goBackTo(battlePage));
  EXPECT_EQ(stack(), "H A");
  EXPECT_EQ(log, "show A, hide P");
  // A page no longer on the stack: one step.
  push("S");
  push("P");
  EXPECT_FALSE(m().goBackTo(battlePage));
  EXPECT_EQ(stack(), "H A S");
}
