#include "module/util/PageLife.h"

namespace tarvek {

PageLife::PageLife(Factory build) : build_(std::move(build)) {}

PageLife::~PageLife() { hide(); }

const ulvar::ComponentPtr& PageLife::show() {
  if (!window_) window_ = build_();
  return window_;
}

void PageLife::hide() {
  if (!window_) return;
  // The work goes first: nothing it would still run can reach the window being dropped.
  life_.end();
  auto dropped = std::move(window_);
  window_.reset();
  if (auto* parent = dropped->parent()) parent->removeChild(dropped.get());
}

}  // namespace tarvek
