/*
 * Estimates the server's time by adding the local time elapsed since the last clock reply.
 */
#include "data/TimeData.h"

#include "core/GameCommand.h"
#include "data/StoreTables.h"
#include "runtime/core/Loop.h"

namespace tarvek {

double TimeData::localMs() { return rt::Loop::hasCurrent() ? rt::Loop::current().now() : 0; }

// With start_ 1000 and stamp_ 5000, a local time of 7500 ms gives 1002.5, cut to 1002.
int32_t TimeData::time() const { return rt::toInt32(start_ + (localMs() - stamp_) / 1000); }

void TimeData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::CLOCK_GET_TIME:
      start_ = store::realOf(rc.content);
      // Must be taken together with start_; an older stamp would count time already contained in
      // the new start_.
      stamp_ = localMs();
      break;
    case GameCommand::CLOCK_GET_SERVER_OPEN_TIME: serverOpenTime_ = rc.content.toInt32(); break;
    default: break;
  }
}

}  // namespace tarvek
