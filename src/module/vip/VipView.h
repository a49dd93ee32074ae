#pragma once
// The VIP page: built at each opening, dropped when another page replaces it.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::vip {
class VipUI;
}

class VipView {
public:
  PageWindow<module::vip::VipUI>& window() { return window_; }
  void clearWindow() { window_.hide(); }

private:
  PageWindow<module::vip::VipUI> window_;
};

}  // namespace tarvek
