#include "module/guide/GuideController.h"

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameCommand.h"
#include "module/guide/GuideEvent.h"
#include "module/main/MainController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

GuideController::GuideController(orvel::ICommand* cmd, WindowContainer* windows,
                                 ControllerContainer* controllers)
    : orvel::Controller(cmd),
      controllerContainer(controllers),
      layer_(windows ? windows->getAlertWindowLayer() : nullptr) {}

void GuideController::judgeLoginGuide() {
  if (judged_) return;
  judged_ = true;
  command->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &GuideController::guideInfoHandler), kRecordType);
}

void GuideController::guideInfoHandler(const rt::Value& reply, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(reply);
  MainController* main = controllerContainer ? controllerContainer->mainController : nullptr;
  if (!rc || rc->errno_ != 0) {
    // The progress is unknown: the main window opens without a tutorial, and nothing is saved over the record.
    rt::trace("guide: tutorial progress could not be read; the main window opens without a tutorial");
    if (main) main->showWindow();
    return;
  }
  rt::Value stored = ModelManager::getConfigContent(kRecordType);
  if (stored.isNullish()) {
    _guideTypeList = rt::Value::array();
    startPrologue();
    return;
  }
  _guideTypeList = stored;
  // The tutorial lists that resume after one to three started ones come with the tutorial module.
  if (main) main->showWindow();
}

void GuideController::dispatchGuideEvent(const std::string& name) {
  if (!layer_) return;
  GuideEvent event(name);
  layer_->dispatchEvent(event);
}

void GuideController::endGuide() {
  // Taken first: a removal listener that ends the guide again finds the list already empty.
  auto overlays = std::move(stepOverlays_);
  stepOverlays_.clear();
  for (auto& overlay : overlays)
    if (auto* parent = overlay->parent()) parent->removeChild(overlay);
}

void GuideController::showStepOverlay(const rt::DisplayObjectPtr& overlay) {
  if (!layer_ || !overlay) return;
  layer_->addChild(overlay);
  stepOverlays_.push_back(overlay);
}

void GuideController::startPrologue() {
  guideMovieEnd = false;
  guideFightReady = false;
  prologueStarted_ = true;
}

}  // namespace tarvek
