#pragma once
// What the display benchmarks stand on: the registered face, a stage on a virtual clock with the kit started
// over its main sprite, and the named packages of the build's assets loaded with their pictures decoded; a page
// put on it and a frame stepped.
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/DecodePool.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"

namespace benchsupport {

struct BenchStage {
  /// packages: names of assets/NAME.pkg.
  explicit BenchStage(std::initializer_list<const char*> packages = {}) {
    static const bool font = rt::FontRegistry::instance().registerFontFile(
        ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    (void)font;
    stage->addChild(main);
    ulvar::App::reset();
    ulvar::App::init(*main);
    for (const char* pkg : packages) {
      bool loaded = false;
      rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg",
                                          [&](bool ok, const std::string&) { loaded = ok; });
      for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);
    }
    // And their pictures decoded, as long before any benchmark's screen at start-up.
    while (rt::DecodePool::shared().busy() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BenchStage() { ulvar::App::reset(); }

  /// A frame at 30 a second, a hair over so that a timer due at its end has fired.
  static constexpr double kFrameMs = 1000.0 / 30 + 0.01;
  /// Steps one frame and draws it.
  void frame() {
    loop.advance(kFrameMs);
    stage->draw();
  }
  /// Shows a page window at the top of the stage, over the main sprite.
  template <class Page>
  void put(Page& page) {
    page.show();
    page.window()->setY(0);
    main->addChild(page.window());
  }
  BenchStage(const BenchStage&) = delete;
  BenchStage& operator=(const BenchStage&) = delete;

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
};

}  // namespace benchsupport
