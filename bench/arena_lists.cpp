// The arena's rank list with 200 rows and the sparring exchange's card strip with 200 cards while they are
// flung back and forth: each frame draws the rows in view from their values and the stage. Well under 33 ms
// a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/learnFight/LearnFightView.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/rankFight/RankFightView.h"
#include "util/ModelManager.h"

namespace {

using tarvek::LearnFightIntegralItemVo;
using tarvek::LearnFightView;
using tarvek::RankFightItemVo;
using tarvek::RankFightView;
using tarvek::module::learnFight::LearnFightCardItemRendererUI;
using tarvek::module::learnFight::LearnFightUI;
using tarvek::module::rankFight::RankFightItemRendererUI;
using tarvek::module::rankFight::RankFightUI;

// Both benchmarks below take this size. The fling helper turns round at its half, so a page index
// below 100 is flung one way and the rest the other.
constexpr int kItems = 200;

void BM_ArenaRankRowsFlung(benchmark::State& state) {
  benchlists::ListWorld w({"public", "learnFight"});
  auto ui = ulvar::make<RankFightUI>();
  ui->setY(240);
  w.main->addChild(ui);
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < kItems; ++i) {
    auto vo = std::make_shared<RankFightItemVo>();
    vo->name = "玩家" + std::to_string(i);
    vo->level = 1 + i % 60;
    // Row 10 is the split line and carries rank 0. Its place still counts, so the ranks run 10, 0,
    // 12 over rows 9 to 11.
    vo->rank = i == 10 ? 0 : i + 1;
    vo->splitLineIndex = 10;
    vo->index = i;
    vo->isSplitLine = i == 10;
    vo->isMySelf = i == 150;
    vo->isBeatMe = i % 7 == 0;
    // Integer division lowers the value by one every four rows: 50 for rows 0 to 3, 1 for rows 196
    // to 199, so it stays positive at this row count.
    vo->integralPerMinite = 50 - i / 4;
    // Three consecutive ids that wrap within 1 to 8: row 6 gets 7, 8 and 1.
    for (int c = 0; c < 3; ++c) vo->cardList.push_back(tarvek::ModelManager::getCardModel(1 + (i + c) % 8));
    rows.push(rt::Value(vo));
  }
  auto& list = *ui->list_rank;
  list.renderHandler = ulvar::Handler([](RankFightItemRendererUI* row, RankFightItemVo* vo) {
    if (row && vo) RankFightView::drawRow(*row, *vo);
  });
  // The handler is set before the rows, so whatever drawing this call starts already goes through
  // drawRow.
  list.setArray(rows);
  w.fling(state, list, kItems);
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_ArenaRankRowsFlung)->Unit(benchmark::kMicrosecond);

void BM_SparringCardStripScrolled(benchmark::State& state) {
  benchlists::ListWorld w({"public", "learnFight"});
  auto ui = ulvar::make<LearnFightUI>();
  ui->setY(240);
  // The exchange box is shown and the other list hidden, so that the frames measure the card strip
  // alone.
  ui->box_exchange->setVisible(true);
  ui->list_learn_fight->setVisible(false);
  w.main->addChild(ui);
  rt::Value cards = rt::Value::array();
  for (int i = 0; i < kItems; ++i) {
    auto vo = std::make_shared<LearnFightIntegralItemVo>();
    vo->configId = i + 1;
    // With the next line this gives three kinds of card: 0 to 59 have their rewards taken, 60 to
    // 120 are neither taken nor locked, 121 to 199 are locked.
    vo->isLocked = i > 120;
    vo->hasGetRewards = i < 60;
    vo->costDescribe = std::to_string(20 + i * 5) + "积分";
    vo->cardVo = tarvek::ModelManager::getCardModel(1 + i % 8);
    cards.push(rt::Value(vo));
  }
  auto& list = *ui->list_cards;
  list.renderHandler = ulvar::Handler([](LearnFightCardItemRendererUI* item, LearnFightIntegralItemVo* vo) {
    if (item && vo) LearnFightView::drawCard(*item, *vo);
  });
  list.setArray(cards);
  const double frameMs = benchsupport::BenchStage::kFrameMs;
  w.loop.advance(frameMs * 3);
  w.stage->draw();
  // Drives the jumps: every 12th frame picks a target of frames * 29 modulo 196, so frame 12 goes
  // to 152 and frame 24 to 108. The remainder is at most 195, so it fits the cast to int.
  int64_t frames = 0;
  for (auto _ : state) {
    // A snap to another page now and then, as the player's swipes end.
    if (++frames % 12 == 0) list.moveToIndex(static_cast<int>((frames * 29) % (kItems - 4)));
    w.loop.advance(frameMs);
    w.stage->draw();
  }
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_SparringCardStripScrolled)->Unit(benchmark::kMicrosecond);

}  // namespace
