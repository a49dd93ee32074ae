// Rebinding a recycled card face or head cell: the init function alone (what a swipe pays per cell) and the
// full render that follows once the list settles, with the placeholder art of the shared package loaded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/RendererManager.h"

namespace {

using tarvek::RendererManager;
using namespace tarvek::module::publicComponents;

/// The list world with the public package, and two faces' worth of cards (they have no model record: no art).
struct Scene : benchlists::ListWorld {
  Scene() : ListWorld({"public"}) {
    for (int i = 0; i < 2; ++i) {
      auto vo = std::make_shared<tarvek::CardItemVo>();
      vo->stars = 3 + i;
      vo->level = 7 + 5 * i;
      vo->isCard = i == 0;
      vo->cardType = 2;
      vo->isLocked = false;
      vo->hasContent = true;
      vo->setName("武将");
      cards[i] = vo;
    }
  }
  std::shared_ptr<tarvek::CardItemVo> cards[2];
};

void BM_CardFaceInit(benchmark::State& state) {
  Scene s;
  auto face = ulvar::make<CardItemRendererUI>();
  s.main->addChild(face);
  for (auto _ : state) RendererManager::cardItemInitRenderHandler(face.get(), {});
}
BENCHMARK(BM_CardFaceInit);

void BM_CardFaceRender(benchmark::State& state) {
  Scene s;
  auto face = ulvar::make<CardItemRendererUI>();
  s.main->addChild(face);
  int i = 0;
  for (auto _ : state) RendererManager::cardItemWithLockRenderHandler(face.get(), s.cards[++i & 1].get());
}
BENCHMARK(BM_CardFaceRender);

void BM_HeadRender(benchmark::State& state) {
  Scene s;
  auto head = ulvar::make<HeadItemRendererUI>();
  s.main->addChild(head);
  int i = 0;
  for (auto _ : state) RendererManager::headRenderHasLockHandler(head.get(), s.cards[++i & 1].get());
}
BENCHMARK(BM_HeadRender);

}  // namespace
