#include "module/util/UpdateController.h"

#include "container/ControllerContainer.h"
#include "module/loader/LoaderController.h"
#include "orvel/core/implement/ResponseContent.h"

namespace tarvek {

void UpdateController::refresh(int code, const rt::Handler& action) {
  if (action) _updateHandlerDic[code] = action;
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->show();
  command->call(code, rt::Handler(this, &UpdateController::getInfoHandler));
}

void UpdateController::getInfoHandler(const rt::Value& reply, const rt::Value&) {
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->hide();
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) return;
  auto it = _updateHandlerDic.find(rc->code);
  if (it == _updateHandlerDic.end()) return;
  rt::Handler action = it->second;
  action.execute();
  // The action may have stored a new one under the same code; only the one that ran leaves.
  if (auto again = _updateHandlerDic.find(rc->code); again != _updateHandlerDic.end() && again->second == action)
    _updateHandlerDic.erase(again);
}

}  // namespace tarvek
