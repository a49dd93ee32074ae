#pragma once
// Small helpers every screen needs the same way.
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

}  // namespace tarvek
