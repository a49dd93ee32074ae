#pragma once
// The arrest-warrant page, built when it shows and dropped when it hides.
#include "module/orderForArrest/OrderForArrestCountdown.h"
#include "module/orderForArrest/OrderForArrestItemRendererVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::orderForArrest {
class OrderForArrestUI;
class OrderForArrestItemRendererUI;
}  // namespace module::orderForArrest

class OrderForArrestView {
public:
  OrderForArrestView();
  ~OrderForArrestView();
  PageWindow<module::orderForArrest::OrderForArrestUI>& page() { return page_; }
  const PageWindow<module::orderForArrest::OrderForArrestUI>& page() const { return page_; }
  /// A row's fixed fields; the escape time is the countdown's.
  static void renderRow(module::orderForArrest::OrderForArrestItemRendererUI& row, const OrderForArrestItemRendererVo& vo);
  static void renderSelection(module::orderForArrest::OrderForArrestItemRendererUI& row);
  /// The row's escape time as counted now, for a robber at large.
  static void showEscape(module::orderForArrest::OrderForArrestItemRendererUI& row, const OrderForArrestItemRendererVo& vo,
                         const OrderForArrestCountdown& countdown, double now);
  /// A tick: every renderer in the list shows its row's escape time, and the cool-down label its time.
  static void showTimes(module::orderForArrest::OrderForArrestUI& ui, const OrderForArrestCountdown& countdown, double now);

private:
  PageWindow<module::orderForArrest::OrderForArrestUI> page_;
};

}  // namespace tarvek
