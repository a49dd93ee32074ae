#pragma once
// The system settings page: built at each opening, dropped once its closing save is answered.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::systemSet {
class SystemSetUI;
}

class SystemSetView {
public:
  SystemSetView();
  ~SystemSetView();
  PageWindow<module::systemSet::SystemSetUI>& page() { return page_; }
  /// The button of the current state is disabled (green), the other enabled (grey).
  void setSwitches(bool isSound, bool isEffect);
  /// Read back from the buttons: a switch is on when its open button is disabled.
  bool isSound() const;
  bool isEffect() const;

private:
  PageWindow<module::systemSet::SystemSetUI> page_;
};

}  // namespace tarvek
