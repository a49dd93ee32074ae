#pragma once
#include <cstdint>

#include "runtime/core/Loop.h"

namespace tarvek {

/// A battle's clock: each read adds the real milliseconds since the previous read times the speed ratio.
/// 64-bit, and counted from the moment it is made, so neither a long uptime nor a long battle wraps it and the
/// first read does not leap ahead by the uptime.
class VirtualClock {
public:
  explicit VirtualClock(double accelerateRatio, rt::Loop& loop = rt::Loop::current());

  /// The fraction of each step is dropped, not carried to the next read.
  int64_t read();
  /// Applies from the next read.
  void setAccelerateRatio(double r) { accelerateRatio_ = r; }
  double accelerateRatio() const { return accelerateRatio_; }
  int64_t virtualTime() const { return virtualTime_; }

private:
  int64_t realNow() const;

  rt::Loop& loop_;
  double accelerateRatio_;
  int64_t lastRealTime_;
  int64_t virtualTime_ = 0;
};

}  // namespace tarvek
