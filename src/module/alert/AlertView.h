#pragma once
// The alert module's windows, each built on first use.
#include <functional>
#include <memory>

#include "layouts/module/alert/AchievementAlertUI.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/alert/ChooseAlertUI.h"
#include "layouts/module/alert/NewActiveAlertUI.h"
#include "layouts/module/alert/SortCountryUI.h"
#include "layouts/module/alert/SortPropertyUI.h"
#include "layouts/module/alert/SortRuneSortUI.h"
#include "layouts/module/alert/SortSortUI.h"
#include "layouts/module/alert/SortStarUI.h"
#include "layouts/module/alert/VipAlertUI.h"
#include "layouts/module/alert/VipSimpleAlertUI.h"

namespace tarvek {

/// One window of the module: built at its first use, kept until dropped.
template <class T>
class AlertWindowSlot {
public:
  T& operator()() { return *ptr(); }
  const std::shared_ptr<T>& ptr() {
    if (!window_) {
      window_ = ulvar::make<T>();
      if (hook_) hook_(*window_);
    }
    return window_;
  }
  /// Wiring done once per window: runs at each build, never again for the same window.
  void onBuilt(std::function<void(T&)> hook) { hook_ = std::move(hook); }
  bool built() const { return window_ != nullptr; }
  /// On the screen and visible.
  bool showing() const { return window_ && window_->parent() && window_->visible(); }
  void takeOff() {
    if (window_) window_->removeFromContainer();
  }
  /// Forgotten where it stands: the next use builds a new one.
  void forget() { window_.reset(); }
  /// Off the screen and forgotten: the next use builds it afresh.
  void drop() {
    takeOff();
    window_.reset();
  }

private:
  std::shared_ptr<T> window_;
  std::function<void(T&)> hook_;
};

class AlertView {
public:
  /// Whether an event's target is the control or lies inside it.
  static bool within(const rt::EventDispatcher* target, const rt::DisplayObject* control);

  /// The text alert's window, one for the life of the app.
  AlertWindowSlot<module::alert::AlertUI> alert;
  /// Built with every control the text alert drives; false (logged once) when the kit could not build them.
  bool alertUsable();

  AlertWindowSlot<module::alert::ChargeAlertUI> chargeAlert;
  AlertWindowSlot<module::alert::VipAlertUI> vipAlert;
  AlertWindowSlot<module::alert::VipSimpleAlertUI> vipSimpleAlert;
  AlertWindowSlot<module::alert::ChooseAlertUI> chooseAlert;
  AlertWindowSlot<module::alert::NewActiveAlertUI> newActiveAlert;
  AlertWindowSlot<module::alert::AchievementAlertUI> achievementAlert;

  AlertWindowSlot<module::alert::SortCountryUI> sortCountry;
  AlertWindowSlot<module::alert::SortPropertyUI> sortProperty;
  AlertWindowSlot<module::alert::SortStarUI> sortStar;
  AlertWindowSlot<module::alert::SortSortUI> sortSort;
  AlertWindowSlot<module::alert::SortRuneSortUI> sortRuneSort;

private:
  int alertUsable_ = -1;
};

}  // namespace tarvek
