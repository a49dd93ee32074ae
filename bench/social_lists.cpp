// One frame of the friend list and of the mailbox being flung through 500 rows: the motion step, the rows
// moved and drawn again by the screens' own row drawing, and the stage drawn. Well under 33 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStage.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/friend/FriendUI.h"
#include "layouts/module/mail/MailUI.h"
#include "layouts/module/publicComponents/FriendItemRendererUI.h"
#include "layouts/module/publicComponents/MailItemRendererUI.h"
#include "module/friend/FriendItemVo.h"
#include "module/friend/FriendView.h"
#include "module/publicComponents/MailItemRendererVo.h"
#include "module/publicComponents/RendererManager.h"
#include "orvel/core/implement/Data.h"
#include "util/ModelManager.h"

namespace {

using tarvek::module::friend_::FriendUI;
using tarvek::module::mail::MailUI;
using tarvek::module::publicComponents::FriendItemRendererUI;
using tarvek::module::publicComponents::MailItemRendererUI;

// Flings a friend list and a mailbox, each filled with 500 generated rows, by sending pointer
// drags to the stage and timing the frames that follow. World holds the stage and the stores and
// makes its data the one that ModelManager hands out while it lives. Each benchmark builds its
// screen, row handler and rows, then leaves the timed loop to the shared fling method.
struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "mail"}) {
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
  }
  // The global pointer is cleared before the data member is destroyed, so it never outlives what
  // it points to.
  ~World() { tarvek::ModelManager::setInstance(nullptr); }
  /// Flings the list now and then and steps one frame; the lines moved per frame as a counter.
  void fling(benchmark::State& state, ulvar::URepeatTouchScrollList& list, int n) {
    const double frameMs = 1000.0 / 30 + 0.01;
    // Three frames and a draw go by before timing starts, which keeps the first showing of the
    // list out of the figures.
    loop.advance(frameMs * 3);
    stage->draw();
    int lines = 0;
    for (auto _ : state) {
      // A new drag begins only once the list has come to rest, and the whole gesture, with its two
      // frames, is left out of the timing.
      if (!list.isMoving() && state.iterations() % 40 == 0) {
        state.PauseTiming();
        // The drag heads for the farther end, so the list has room to run: with 500 rows, index
        // 120 drags up from 600 to 300, while index 260 drags down from 600 to 900.
        const double dy = list.pageIndex() < n / 2 ? -300 : 300;
        stage->pointerDown(320, 600);
        loop.advance(frameMs);
        stage->pointerMove(320, 600 + dy);
        loop.advance(frameMs);
        stage->pointerUp(320, 600 + dy);
        state.ResumeTiming();
      }
      // Read after any gesture, so rows that pass during the untimed drag are not counted. The
      // absolute difference lets movement in both directions add up.
      const int before = list.pageIndex();
      loop.advance(frameMs);
      stage->draw();
      lines += std::abs(list.pageIndex() - before);
    }
    // The sum is divided by the iterations: 80 lines over 40 frames show as 2.
    state.counters["lines_per_frame"] = benchmark::Counter(lines, benchmark::Counter::kAvgIterations);
  }

  orvel::Data data;
  tarvek::Stores stores;
};

void BM_FriendListFlingFrame(benchmark::State& state) {
  World w;
  auto ui = ulvar::make<FriendUI>();
  ui->setY(240);
  w.main->addChild(ui);
  auto& list = *ui->list_friends;
  list.renderHandler = ulvar::Handler([](FriendItemRendererUI* row, tarvek::FriendItemVo* vo) {
    if (row && vo) tarvek::FriendView::drawFriendRow(row, *vo);
  });
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < 500; ++i) {
    auto vo = std::make_shared<tarvek::FriendItemVo>();
    vo->name = "好友" + std::to_string(i);
    vo->level = 10 + i % 40;
    vo->rank = i % 7;
    vo->win = (i * 13) % 100;
    // The two flags run through all four combinations every six rows: row 0 has both, row 1
    // neither, row 2 only the give button and row 3 only the get button.
    vo->isAbleGetButton = i % 3 == 0;
    vo->isAbleGiveButton = i % 2 == 0;
    rows.push(rt::Value(vo));
  }
  list.setArray(rows);
  // The count must match the rows set above, because fling takes half of it as the point where the
  // direction turns.
  w.fling(state, list, 500);
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_FriendListFlingFrame)->Unit(benchmark::kMicrosecond);

void BM_MailboxFlingFrame(benchmark::State& state) {
  World w;
  auto ui = ulvar::make<MailUI>();
  ui->setY(240);
  w.main->addChild(ui);
  auto& list = *ui->list_mails;
  list.renderHandler = ulvar::Handler(&tarvek::RendererManager::mailRenderHandler);
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < 500; ++i) {
    auto vo = std::make_shared<tarvek::MailItemRendererVo>();
    vo->title = "系统邮件 " + std::to_string(i);
    // The day runs from 1 to 28 without a leading zero and starts again at row 28.
    vo->time_data = "2026-12-" + std::to_string(1 + i % 28);
    vo->isNew = i % 4 == 0;
    rows.push(rt::Value(vo));
  }
  list.setArray(rows);
  w.fling(state, list, 500);
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_MailboxFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
