#pragma once
// A fresh kit on a virtual-clock loop with a stage and the application's root sprite.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"

namespace kittest {

/// The font the layouts name, registered as the application does at start-up (each test starts without fonts).
inline void registerLayoutFont() {
  auto& fonts = rt::FontRegistry::instance();
  if (!fonts.isRegistered(ulvar::embed::kFace))
    fonts.registerFontFile(ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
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

  /// Loads a package into the program's domain, a few frames at most; false (with a failure) when it did not.
  bool loadPackage(const std::string& pkg) {
    bool loaded = false;
    std::string error;
    rt::ClassDomain::program().loadFile(pkg, [&](bool ok, const std::string& e) {
      loaded = ok;
      error = e;
    });
    for (int i = 0; i < 5 && !loaded; ++i) frame();
    EXPECT_TRUE(loaded) << pkg << ": " << error;
    return loaded;
  }

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
};

}  // namespace kittest
