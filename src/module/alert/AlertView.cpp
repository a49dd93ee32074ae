#include "module/alert/AlertView.h"

#include "runtime/core/Trace.h"

namespace tarvek {

bool AlertView::within(const rt::EventDispatcher* target, const rt::DisplayObject* control) {
  for (auto* o = dynamic_cast<const rt::DisplayObject*>(target); o; o = o->parent())
    if (o == control) return true;
  return false;
}

bool AlertView::alertUsable() {
  if (alertUsable_ < 0) {
    auto& w = alert();
    alertUsable_ = w.box_area && w.text_content && w.text_tips && w.box_buttons && w.btn_confirm && w.btn_cancel &&
                   w.btn_confirm_1;
    if (!alertUsable_) rt::trace("alert: the alert window lacks controls; alerts queue without a window");
  }
  return alertUsable_ == 1;
}

}  // namespace tarvek
