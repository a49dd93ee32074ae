#pragma once
// Small helpers every screen needs the same way.
#include <cstdint>
#include <string>

#include "runtime/core/Handler.h"

namespace rt {
class DisplayObject;
class EventDispatcher;
}  // namespace rt

namespace tarvek {

/// Runs a pending callback once: forgotten before it runs, so whatever it starts may set a new one.
void runOnce(rt::Handler& pending);
/// The event target is the control or lies inside it.
bool isWithin(const rt::EventDispatcher* target, const rt::DisplayObject* control);
/// The operating system's name names an Apple handheld (iPhone, iPod, iPad), in any case.
bool isIosDevice(const std::string& osName);
/// The price of ending a cool-down: unitPrice for every started unit of unitSeconds in what is left; 0 when
/// nothing is left or the unit is 0 seconds or less.
int64_t coolDownPrice(int64_t secondsLeft, int64_t unitSeconds, int64_t unitPrice);

}  // namespace tarvek
