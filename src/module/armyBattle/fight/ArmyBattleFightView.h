#pragma once
#include <memory>

#include "layouts/module/armyBattle/fight/ArmyBattleFightUI.h"

namespace tarvek {

/// The battlefield's window: built on first use and kept for the life of the app.
class ArmyBattleFightView {
public:
  using UI = module::armyBattle::fight::ArmyBattleFightUI;

  UI& window() {
    if (!window_) window_ = ulvar::make<UI>();
    return *window_;
  }
  const std::shared_ptr<UI>& windowPtr() { return window_; }
  /// Null before the first use.
  UI* windowIfBuilt() const { return window_.get(); }

private:
  std::shared_ptr<UI> window_;
};

}  // namespace tarvek
