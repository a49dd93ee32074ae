// One second of the arrest warrants with 300 robbers while the list is scrolled: every renderer shows its
// row's escape time from the rows' values, the escapes are looked through for a reload, the list moves to
// another place now and then, and the stage is drawn. Well under 33 ms a tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/orderForArrest/OrderForArrestItemRendererUI.h"
#include "layouts/module/orderForArrest/OrderForArrestUI.h"
#include "module/orderForArrest/OrderForArrestCountdown.h"
#include "module/orderForArrest/OrderForArrestView.h"

namespace {

using tarvek::OrderForArrestCountdown;
using tarvek::OrderForArrestItemRendererVo;
using tarvek::OrderForArrestView;
using tarvek::module::orderForArrest::OrderForArrestItemRendererUI;
using tarvek::module::orderForArrest::OrderForArrestUI;

void BM_WarrantRowsTickWhileScrolled(benchmark::State& state) {
  constexpr int kRows = 300;
  benchlists::ListWorld w({"public"});
  auto ui = ulvar::make<OrderForArrestUI>();
  ui->setY(240);
  w.main->addChild(ui);
  tarvek::OrderForArrestVo page;
  page.leftTime = 3600;
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < kRows; ++i) {
    auto vo = std::make_shared<OrderForArrestItemRendererVo>();
    vo->id = 1000 + i;
    vo->name = i % 2 ? "山贼" : "普通盗贼";
    vo->finderName = "发现者" + std::to_string(i);
    vo->level = 1 + i % 9;
    vo->fightMaxValue = 1000;
    vo->fightValue = 1000 - i;
    vo->capturedState = i % 5 == 0 ? 2 : 1;
    vo->lastFightName = i % 3 ? "" : "刘备";
    vo->round = i % 7;
    vo->escapeTime = 100000 + i * 17;
    page.thievesList.push_back(vo);
    rows.push(rt::Value(vo));
  }
  OrderForArrestCountdown countdown;
  countdown.start(page, w.loop.now());
  auto& list = *ui->list_thieves;
  list.setBeforeExtraNum(0);
  list.renderHandler = ulvar::Handler([&](OrderForArrestItemRendererUI* row, OrderForArrestItemRendererVo* vo) {
    if (!row || !vo) return;
    OrderForArrestView::renderRow(*row, *vo);
    OrderForArrestView::showEscape(*row, *vo, countdown, w.loop.now());
  });
  list.setArray(rows);
  list.setPageIndex(kRows / 2);
  w.loop.advance(100);
  w.stage->draw();
  int64_t ticks = 0;
  for (auto _ : state) {
    if (++ticks % 5 == 0) list.setPageIndex(static_cast<int>((ticks * 37) % (kRows - 3)));
    w.loop.advance(1000);
    OrderForArrestView::showTimes(*ui, countdown, w.loop.now());
    benchmark::DoNotOptimize(countdown.takeRanOut(w.loop.now()));
    w.stage->draw();
  }
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_WarrantRowsTickWhileScrolled)->Unit(benchmark::kMicrosecond);

}  // namespace
