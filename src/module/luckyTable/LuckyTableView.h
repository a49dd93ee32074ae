#pragma once
// The wheel's pop-up and its spin: the highlight runs round the ring and slows to the cell landed on.
#include <cstdint>

#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace tarvek {

namespace module::luckyTable {
class LuckyTableUI;
}

class LuckyTableView {
public:
  /// Built on first use, dropped when the wheel closes.
  PageWindow<module::luckyTable::LuckyTableUI>& window() { return window_; }

  /// Runs the highlight from place 1 to the place of lastIndex (0 to 5) in three seconds, slowing down,
  /// then plays the glow and runs endFunction. The tween is the window's: dropped with it.
  void runTable(int lastIndex, const rt::Handler& endFunction);
  bool isRunning() const { return isRunning_; }
  /// Forgets a spin whose window went with its tween.
  void reset() {
    isRunning_ = false;
    end_ = {};
  }
  /// The tween's value, cut to a whole number at every step.
  int32_t index() const { return index_; }

private:
  void step();
  void ended();

  PageWindow<module::luckyTable::LuckyTableUI> window_;
  int32_t index_ = 1;
  bool isRunning_ = false;
  rt::Handler end_;
};

}  // namespace tarvek
