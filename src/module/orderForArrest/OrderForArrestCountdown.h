#pragma once
// The arrest warrants' countdowns, counted on the rows' values from the filling, never on the recycled
// renderers: every robber's escape time and the kill cool-down, and which escapes may reload the page.
#include <cstdint>
#include <set>

#include "module/orderForArrest/OrderForArrestVo.h"

namespace tarvek {

class OrderForArrestCountdown {
public:
  /// Counts the page object's times from now (loop milliseconds).
  void start(const OrderForArrestVo& page, double now);
  /// Whether anything was above 0 at the filling.
  bool counting() const { return counting_; }
  /// The robber's escape seconds now: below 0 once it has run out (the tick after "00:00:00").
  int32_t escapeLeft(const OrderForArrestItemRendererVo& row, double now) const { return row.escapeTime - ticks(now); }
  /// The cool-down as shown now, down to 0.
  int32_t coolDownShown(double now) const;
  /// Robbers that were at large with time left at the filling and have run out since, each told once until
  /// forget(); true when there is at least one new one.
  bool takeRanOut(double now);
  /// The page was closed: robbers may reload it again the next time it is open.
  void forget() { told_.clear(); }

private:
  int32_t ticks(double now) const;

  OrderForArrestVo page_;
  double startedAt_ = 0;
  bool counting_ = false;
  std::set<int32_t> told_;
};

}  // namespace tarvek
