// One frame of a recycling list being flung: the motion step, the line changes that move and rebind rows,
// the fill once it slows down, and drawing the stage. The cost per frame must not grow with the data.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStage.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Label.h"

namespace {

/// A labelled row as the game's list items are: a plate and a title.
class BenchRow : public ulvar::UItemRenderer {
public:
  std::shared_ptr<ulvar::Label> title;

protected:
  void createChildren() override {
    ulvar::UItemRenderer::createChildren();
    auto plate = std::make_shared<rt::Shape>();
    plate->graphics().beginFill(0x2E4057);
    plate->graphics().drawRoundRect(0, 0, 560, 64, 12, 12);
    plate->graphics().endFill();
    addChild(plate);
    title = ulvar::make<ulvar::Label>();
    title->setFont(ulvar::embed::kFace);
    title->setFontSize(28);
    title->setColor(0xF2E6C9);
    title->setPosition(24, 14);
    addChild(title);
    setWidth(560);
    setHeight(64);
  }
};

void BM_RecyclingListFlingFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  benchsupport::BenchStage world;
  rt::Loop& loop = world.loop;
  const rt::StagePtr& stage = world.stage;
  const std::shared_ptr<rt::Sprite>& main = world.main;

  auto list = ulvar::make<ulvar::URepeatTouchScrollList>();
  list->setItemRender(ulvar::classOf<BenchRow>("BenchRow"));
  list->setRepeatY(10);
  list->setSpaceY(6);
  list->setIsLimitView(true);
  list->setAutoClickMove(false);
  list->setPosition(40, 140);
  list->renderHandler = ulvar::Handler([](BenchRow* r, rt::Value d) {
    r->title->setText("条目 Item " + std::to_string(d["n"].toInt32()));
  });
  main->addChild(list);
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < n; ++i) rows.push(rt::Value::object({{"n", i}}));
  list->setArray(rows);
  const double frameMs = benchsupport::BenchStage::kFrameMs;
  loop.advance(frameMs * 3);
  stage->draw();

  int lines = 0;
  for (auto _ : state) {
    if (!list->isMoving() && !list->engine().checker().checking() && state.iterations() % 40 == 0) {
      state.PauseTiming();
      // A quick flick toward the middle of the data: about seventy lines over a second.
      const double dy = list->pageIndex() < n / 2 ? -300 : 300;
      stage->pointerDown(320, 500);
      loop.advance(frameMs);
      stage->pointerMove(320, 500 + dy);
      loop.advance(frameMs);
      stage->pointerUp(320, 500 + dy);
      state.ResumeTiming();
    }
    const int before = list->pageIndex();
    loop.advance(frameMs);
    stage->draw();
    lines += std::abs(list->pageIndex() - before);
  }
  state.counters["lines_per_frame"] = benchmark::Counter(lines, benchmark::Counter::kAvgIterations);
  state.counters["renderers"] = static_cast<double>(list->items().size());
  main->removeChild(list.get());
}
BENCHMARK(BM_RecyclingListFlingFrame)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
