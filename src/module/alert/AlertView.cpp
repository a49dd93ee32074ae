/*
 * Implements the hit test for taps and the one-time check that the text alert's window has its
 * controls.
 */
#include "module/alert/AlertView.h"

#include "module/util/ScreenUtil.h"
#include "runtime/core/Trace.h"

namespace tarvek {

bool AlertView::within(const rt::EventDispatcher* target, const rt::DisplayObject* control) {
  return isWithin(target, control);
}

bool AlertView::alertUsable() {
  // -1 means not checked yet; the result is then kept as 0 or 1, so the trace appears at most
  // once.
  if (alertUsable_ < 0) {
    auto& w = alert();
    alertUsable_ = w.box_area && w.text_content && w.text_tips && w.box_buttons && w.btn_confirm && w.btn_cancel &&
                   w.btn_confirm_1;
    if (!alertUsable_) rt::trace("alert: the alert window lacks controls; alerts queue without a window");
  }
  return alertUsable_ == 1;
}

}  // namespace tarvek
