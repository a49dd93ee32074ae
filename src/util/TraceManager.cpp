/*
 * Joins the values' texts into a single trace line, leaving a blank at its end.
 */
#include "util/TraceManager.h"

#include "runtime/core/Trace.h"

namespace tarvek {

void TraceManager::goTrace(const std::vector<rt::Value>& values) {
  if (!isAbleTrace) return;
  std::string line;
  for (const auto& v : values) line += v.toString() + " ";
  rt::trace(line);
}

}  // namespace tarvek
