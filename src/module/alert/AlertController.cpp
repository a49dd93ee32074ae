#include "module/alert/AlertController.h"

#include <string>

#include "runtime/core/Trace.h"

namespace tarvek {

void AlertController::showWindow(int errorNo) {
  if (errorNo == 0) return;
  // The error-text table and the alert windows are not here yet: the code is traced instead.
  rt::trace("alert: error " + std::to_string(errorNo));
}

}  // namespace tarvek
