#include "module/news/NewsController.h"

#include "runtime/core/Trace.h"

namespace tarvek {

void NewsController::showChargeWindow() { rt::trace("news: the events window is not built yet"); }

}  // namespace tarvek
