/*
 * Makes the dialog on the first call and returns that same instance afterwards.
 */
#include "module/input/InputView.h"

namespace tarvek {

module::input::InputUI& InputView::input() {
  if (!input_) {
    input_ = ulvar::make<module::input::InputUI>();
    input_->input_price->textField().setNeedsSoftKeyboard(true);
  }
  return *input_;
}

}  // namespace tarvek
