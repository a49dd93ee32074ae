#include "module/alert/AlertView.h"

#include "layouts/module/alert/AlertUI.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

template <class T>
const std::shared_ptr<T>& built(std::shared_ptr<T>& slot) {
  if (!slot) slot = ulvar::make<T>();
  return slot;
}

}  // namespace

AlertView::AlertView() = default;
AlertView::~AlertView() = default;

module::alert::AlertUI& AlertView::alert() { return *built(alert_); }
const std::shared_ptr<module::alert::AlertUI>& AlertView::alertWindow() { return built(alert_); }

}  // namespace tarvek

namespace tarvek {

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
