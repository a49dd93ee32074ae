#pragma once
// The one-line input dialog, built on first use and kept.
#include <memory>

#include "layouts/module/input/InputUI.h"

namespace tarvek {

class InputView {
public:
  /// Its field asks for the soft keyboard when it takes the focus.
  module::input::InputUI& input();
  const std::shared_ptr<module::input::InputUI>& inputWindow() { return input(), input_; }
  bool isOpen() const { return input_ && input_->parent(); }

private:
  std::shared_ptr<module::input::InputUI> input_;
};

}  // namespace tarvek
