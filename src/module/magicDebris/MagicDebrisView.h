#pragma once
// The fragments page: the token, nine outlines and the nine fragments laid on each other at one place, and
// the tip. The window is built on each opening and dropped when the page hides.
#include <array>

#include "module/util/PageLife.h"

namespace ulvar {
class Image;
}
namespace tarvek {

namespace module::magicDebris {
class MagicDebrisUI;
}

class MagicDebrisView {
public:
  using UI = module::magicDebris::MagicDebrisUI;

  PageWindow<UI>& window() { return window_; }
  /// Takes the window off the screen and drops it.
  void clearWindow() { window_.hide(); }
  /// The fragment pictures image_debris_0 to image_debris_8, none while there is no window.
  std::array<ulvar::Image*, 9> fragments() const;

private:
  PageWindow<UI> window_;
};

}  // namespace tarvek
