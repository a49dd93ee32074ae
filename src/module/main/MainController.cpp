#include "module/main/MainController.h"

#include "container/WindowContainer.h"
#include "data/HeroData.h"

namespace tarvek {

void MainController::showWindow(const rt::Handler& guideCallback) {
  windowShown_ = true;
  guideCallback_ = guideCallback;
}

void MainController::setMouseEnable(bool on) {
  if (!windowContainer) return;
  windowContainer->setMouseEnabled(on);
  windowContainer->setMouseChildren(on);
}

void MainController::updateHandler(const rt::Value&, const rt::Value&) {
  if (auto* hero = data ? data->getSubData<HeroData>() : nullptr) hero->refreshUpdateData();
}

}  // namespace tarvek
