/*
 * Works out each remaining time from the values at start() and the time elapsed since, so late or
 * missed ticks cause no drift and the rows stay unchanged.
 */
#include "module/orderForArrest/OrderForArrestCountdown.h"

#include <algorithm>
#include <cmath>

#include "module/orderForArrest/OrderForArrestConfig.h"

namespace tarvek {

void OrderForArrestCountdown::start(const OrderForArrestVo& page, double now) {
  page_ = page;
  startedAt_ = now;
  counting_ = page.leftTime > 0 || std::any_of(page.thievesList.begin(), page.thievesList.end(),
                                                [](const auto& r) { return r->escapeTime > 0; });
}

// At 2950 ms this gives 3, at 2850 ms still 2.
int32_t OrderForArrestCountdown::ticks(double now) const {
  // A tick up to a tenth of a second early (the kit's timers run on frames) is on time.
  return static_cast<int32_t>(std::floor((now - startedAt_ + 100) / 1000));
}

int32_t OrderForArrestCountdown::coolDownShown(double now) const { return std::max(0, page_.leftTime - ticks(now)); }

bool OrderForArrestCountdown::takeRanOut(double now) {
  bool any = false;
  for (const auto& row : page_.thievesList) {
    if (row->capturedState != OrderForArrestConfig::AT_LARGE || row->escapeTime <= 0 || escapeLeft(*row, now) >= 0 ||
        told_.count(row->id))
      continue;
    // start() leaves these ids alone, so a robber still reported at large after a reload cannot
    // cause endless reloading.
    told_.insert(row->id);
    any = true;
  }
  return any;
}

}  // namespace tarvek
