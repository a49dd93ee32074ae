// Rebinding a recycled card face or head cell: the init function alone (what a swipe pays per cell) and the
// full render that follows once the list settles, with the placeholder art of the shared package loaded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "data/Stores.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/RendererManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"
#include "orvel/core/implement/Data.h"
#include "util/ModelManager.h"

namespace {

using tarvek::RendererManager;
using namespace tarvek::module::publicComponents;

struct Scene {
  Scene() {
    static const bool font = rt::FontRegistry::instance().registerFontFile(
        ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    (void)font;
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);  // the cards have no model record: no art to load
    stage->addChild(main);
    ulvar::App::reset();
    ulvar::App::init(*main);
    bool loaded = false;
    rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/public.pkg",
                                        [&](bool ok, const std::string&) { loaded = ok; });
    for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);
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
  ~Scene() {
    ulvar::App::reset();
    tarvek::ModelManager::setInstance(nullptr);
  }
  orvel::Data data;
  tarvek::Stores stores;
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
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
