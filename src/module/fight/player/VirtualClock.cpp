/*
 * Turns the loop's real milliseconds into battle time, which moves on when it is read.
 */
#include "module/fight/player/VirtualClock.h"

namespace tarvek {

VirtualClock::VirtualClock(double ratio, rt::Loop& loop)
    : loop_(loop), accelerateRatio_(ratio), lastRealTime_(realNow()) {}

int64_t VirtualClock::realNow() const { return static_cast<int64_t>(loop_.now()); }

int64_t VirtualClock::read() {
  const int64_t now = realNow();
  // At ratio 1.5, 33 real milliseconds add 49, not 49.5.
  virtualTime_ += static_cast<int64_t>(static_cast<double>(now - lastRealTime_) * accelerateRatio_);
  lastRealTime_ = now;
  return virtualTime_;
}

}  // namespace tarvek
