/*
 * Free functions without state of their own, for one-shot callbacks, hit tests, device names and
 * cool-down prices.
 */
#include "module/util/ScreenUtil.h"

#include <algorithm>
#include <cctype>

#include "runtime/display/Container.h"

namespace tarvek {

void runOnce(rt::Handler& pending) {
  rt::Handler done = std::move(pending);
  pending = {};
  done.execute();
}

bool isWithin(const rt::EventDispatcher* target, const rt::DisplayObject* control) {
  if (!control) return false;
  // A target that is no display object casts to null, so the loop is skipped and the answer is
  // false.
  for (auto* o = dynamic_cast<const rt::DisplayObject*>(target); o; o = o->parent())
    if (o == control) return true;
  return false;
}

bool isIosDevice(const std::string& osName) {
  std::string lower = osName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* device : {"iphone", "ipod", "ipad"})
    if (lower.find(device) != std::string::npos) return true;
  return false;
}

int64_t coolDownPrice(int64_t secondsLeft, int64_t unitSeconds, int64_t unitPrice) {
  if (secondsLeft <= 0 || unitSeconds <= 0) return 0;
  // Rounds up by the remainder instead of adding to secondsLeft first, which could overflow: 61
  // seconds in units of 60 give 1 + 1 = 2 units.
  return (secondsLeft / unitSeconds + (secondsLeft % unitSeconds ? 1 : 0)) * unitPrice;
}

}  // namespace tarvek
