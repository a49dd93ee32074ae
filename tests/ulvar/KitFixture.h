#pragma once
// A fresh kit on a virtual-clock loop with a stage and the application's root sprite.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"

namespace kittest {

/// The font the layouts name, registered once per test program as the application does at start-up.
inline void registerLayoutFont() {
  static const bool done = rt::FontRegistry::instance().registerFontFile(
      ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  (void)done;
}

class KitFixture : public ::testing::Test {
protected:
  KitFixture() {
    registerLayoutFont();
    ulvar::App::reset();
    stage->addChild(main);
    ulvar::App::init(*main);
    frame();  // the layers' first size updates
  }
  ~KitFixture() override { ulvar::App::reset(); }

  /// One frame on the virtual clock (30 fps).
  void frame() { loop.advance(1000.0 / 30 + 0.01); }

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
};

}  // namespace kittest
