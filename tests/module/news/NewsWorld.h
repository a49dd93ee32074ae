#pragma once
// The main window against the fixture world, with the events window opened as a player opens it.
#include <string>
#include <vector>

#include "data/NewsData.h"
#include "data/TimeData.h"
#include "layouts/module/news/NewsUI.h"
#include "module/main/MainWorld.h"
#include "module/news/NewsController.h"

namespace newstest {

constexpr int kSignedIn = 1709629623;  // 2024-03-05 09:07:03 UTC

class NewsWorld : public maintest::MainWorld {
protected:
  explicit NewsWorld(int serverTime = kSignedIn) { server.answer(30, rt::Value(serverTime)); }

  tarvek::NewsController& news() { return *controllers().newsController; }
  tarvek::module::news::NewsUI* window() { return news().view().page().ui(); }
  bool shown() {
    return window() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == window() &&
           !loader().isShowing() && server.idle();
  }
  /// Opens the window through an entry operation and returns the codes of the open chain it sent.
  std::vector<int> open(void (tarvek::NewsController::*entry)()) {
    const size_t before = server.requests().size();
    (news().*entry)();
    EXPECT_TRUE(waitFor([&] { return shown(); }));
    frame();
    std::vector<int> out;
    for (int code : codesFrom(before))
      if (code == 3901 || code == 2011 || code == 4001) out.push_back(code);
    return out;
  }
  /// Back on the home page with its own show chain over.
  void home() {
    mainWindow().goToTop();
    ASSERT_TRUE(waitFor([&] { return homeShown() && !loader().isShowing() && server.idle(); }));
    loop.runUntil([] { return false; }, 100);
  }
  tarvek::NewsData& store() { return *world->data()->getSubData<tarvek::NewsData>(); }
  tarvek::TimeData& clock() { return *world->data()->getSubData<tarvek::TimeData>(); }
  /// The rows of a list on screen, in order.
  template <class Row, class List>
  std::vector<Row*> rowsOf(List& list) {
    std::vector<Row*> out;
    for (const auto& r : list.items())
      if (r->parent() && r->visible())
        if (auto* row = dynamic_cast<Row*>(r.get())) out.push_back(row);
    return out;
  }
};

}  // namespace newstest
