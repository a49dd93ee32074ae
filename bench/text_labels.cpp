// Laying out and drawing 300 labels of mixed Chinese text: the first time, and again from what is kept.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"

namespace {

constexpr int kLabels = 300;

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void registerFace() {
  auto& fonts = rt::FontRegistry::instance();
  if (fonts.isRegistered("Microsoft YaHei")) return;
  rt::ClassDomain domain;
  auto pkg = readFile(std::string(build::binaryDir) + "/assets/embed.pkg");
  if (!pkg.empty() && domain.loadNow(pkg, "embed.pkg")) {
    std::string cls = domain.newObject("embed").get("MyFont").toString();
    if (auto bytes = domain.bytesOf(cls); bytes && fonts.registerFont("Microsoft YaHei", *bytes)) return;
  }
  fonts.registerFont("Microsoft YaHei", readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
}

std::string labelText(int i) {
  static const char* parts[] = {"曹操", "Lv.", "刘备", "攻击", "+", "孙权", "防御", "诸葛亮", "HP", "关羽", "张飞", "赵云"};
  std::string s;
  for (int k = 0; k < 3 + i % 4; ++k) s += parts[(i * 7 + k * 3) % 12];
  return s + std::to_string(i * 37 % 1000);
}

std::shared_ptr<rt::TextField> makeLabel(int i) {
  auto tf = rt::TextField::create();
  rt::TextFormat f;
  f.font = "Microsoft YaHei";
  f.size = 14 + i % 4 * 2.7;
  f.color = 0x32556B;
  f.bold = i % 5 == 0;
  tf->setDefaultTextFormat(f);
  tf->setSelectable(false);
  tf->setAutoSize(rt::TextFieldAutoSize::Left);
  if (i % 6 == 0) tf->setHtmlText("<font color='#FF4646'>" + labelText(i) + "</font>级");
  else tf->setText(labelText(i));
  tf->setX(i % 4 * 160);
  tf->setY(i / 4 * 12.5);
  return tf;
}

struct Scene {
  Scene() : stage(rt::Stage::create()), layer(std::make_shared<rt::Sprite>()) {
    registerFace();
    stage->addChild(layer);
  }
  void fill() {
    for (int i = 0; i < kLabels; ++i) layer->addChild(makeLabel(i));
  }
  rt::Loop loop;
  rt::StagePtr stage;
  std::shared_ptr<rt::Sprite> layer;
};

// New labels every time: text set, laid out by Pango, glyphs drawn.
void BM_TextLabelsFirstTime(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.layer->removeChildren();
    scene.fill();
    scene.stage->draw();
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextLabelsFirstTime)->Unit(benchmark::kMillisecond);

// The same labels drawn again after their layer moved by a whole pixel: layouts and pixels are kept.
void BM_TextLabelsCached(benchmark::State& state) {
  Scene scene;
  scene.fill();
  scene.stage->draw();
  int flip = 0;
  for (auto _ : state) {
    scene.layer->setX(flip ^= 1);
    scene.stage->draw();
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextLabelsCached)->Unit(benchmark::kMillisecond);

// Laid-out labels drawn at a fractional scale, where the kept pixels do not apply and glyphs are drawn again.
void BM_TextLabelsScaledRedraw(benchmark::State& state) {
  Scene scene;
  scene.fill();
  scene.layer->setScaleX(0.75);
  scene.layer->setScaleY(0.75);
  scene.stage->draw();
  int flip = 0;
  for (auto _ : state) {
    scene.layer->setX(flip ^= 1);
    scene.stage->draw();
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextLabelsScaledRedraw)->Unit(benchmark::kMillisecond);

// Taking 300 labels off the stage: each sends its removal events and drops its eight listeners.
void BM_TextLabelsTeardown(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.fill();
    state.ResumeTiming();
    scene.layer->removeChildren();
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextLabelsTeardown)->Unit(benchmark::kMillisecond);

}  // namespace
