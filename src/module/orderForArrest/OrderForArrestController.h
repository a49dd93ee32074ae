#pragma once
// The arrest warrants: every robber the server reports with its finder, strength, rounds, last blow and the
// time until it escapes; a row is fought, the kill cool-down ended for crystals, the list refreshed. The
// countdowns run on the rows' values from one page timer, so a recycled row always shows its own robber.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/orderForArrest/OrderForArrestModel.h"
#include "module/orderForArrest/OrderForArrestView.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class OrderForArrestController : public ModuleController {
public:
  OrderForArrestController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                           ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens or reloads the page (also its re-show function).
  virtual void showWindow();

  OrderForArrestView& view() { return view_; }
  const OrderForArrestVo& page() const { return vo_; }
  /// The row selected; null with none.
  OrderForArrestItemRendererVoPtr selectedRow() const;
  /// The cool-down counter now: one second below the time shown.
  int32_t coolDownCounter() const;
  int64_t clearPrice() const;
  bool reloading() const { return reloading_; }

private:
  void fill();
  void pageHidden(double showing);
  void renderRow(module::orderForArrest::OrderForArrestItemRendererUI* row, const rt::Value& item);
  void renderSelection(module::orderForArrest::OrderForArrestItemRendererUI* row, const rt::Value& item);
  void tick();
  void reduceTapped();
  void clearCoolDown();
  void fightTapped();

  OrderForArrestModel model_;
  OrderForArrestView view_;
  OrderForArrestVo vo_;
  OrderForArrestCountdown countdown_;
  bool reloading_ = false;
  // A cool-down clear is out.
  SpendGuard clearing_;
  // A robber ran out while a reload was under way: its replies may still show it at large.
  bool ranOutWhileReloading_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
