/*
 * Opens the achievements page in two steps: showWindow() asks for the progress, and opened() fills
 * the page once the request chain has ended. The rows and the count both come from the model.
 * Re-showing the page goes through showWindow() again, so it makes a new request instead of
 * reusing the old rows.
 */
#include "module/achievement/AchievementController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "layouts/module/achievement/AchievementUI.h"
#include "module/alert/AlertController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/Screen.h"

namespace tarvek {

using module::achievement::AchievementUI;

AchievementController::AchievementController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The page is forgotten when it hides, so the renderer is set by this hook at each build, before
  // opened() fills the list.
  page_.onBuilt([](AchievementUI& ui) {
    ui.list_achievements->renderHandler = rt::Handler(&RendererManager::achievementRenderHandler);
  });
}

void AchievementController::showWindow() {
  // A failed 3201 still opens the page, from the records of the last reply.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ACHIEVEMENT_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { opened(); });
}

void AchievementController::opened() {
  // The pending notices go before the list is filled.
  if (auto* alerts = controllerContainer->alertController) alerts->checkAchievement();
  AchievementUI& ui = page_.show();
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getList()) rows.push(rt::Value(vo));
  ui.list_achievements->setArray(rows);
  // Has to follow getList(), which works out this text while it builds the rows.
  ui.label_count->setText(model_.getTotalNumText());
  page_.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &AchievementController::showWindow));
}

}  // namespace tarvek
