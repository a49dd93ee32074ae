// The client's entry point.
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"

int main(int argc, char** argv) {
  rt::Loop loop(rt::Loop::ClockKind::Real);
  rt::trace("tarvek: client start");
  loop.setTimeout(100, [&] { loop.quit(); });
  loop.run();
  return 0;
}
