#include "support/devserver/SignInPlayer.h"

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "layouts/module/player/CreateHeroUI.h"
#include "layouts/module/player/LoginUI.h"
#include "module/main/MainController.h"
#include "module/player/PlayerController.h"
#include "runtime/display/Stage.h"
#include "tarvek.h"
#include "ulvar/core/components/TextInput.h"

namespace testsupport {

namespace {
tarvek::PlayerController* playerOf(tarvek::tarvek& app) {
  auto* world = app.gameWorld();
  return world ? world->controllerContainer->playerController : nullptr;
}
}  // namespace

SignInPlayer::SignInPlayer(rt::Stage& stage, tarvek::tarvek& app, std::string roleName)
    : stage_(stage), app_(app), roleName_(std::move(roleName)) {}

bool SignInPlayer::loginReady() const {
  auto* player = playerOf(app_);
  return player && player->view().hasLoginUI() && player->view().loginOnScreen() && player->viewState() == 2;
}

bool SignInPlayer::roleCreationOpen() const {
  auto* player = playerOf(app_);
  return player && player->view().hasCreateHeroUI() && player->view().createHeroUI().stage();
}

bool SignInPlayer::mainWindowShown() const {
  auto* world = app_.gameWorld();
  return world && world->controllerContainer->mainController->windowShown();
}

bool SignInPlayer::tap(rt::DisplayObject& target) {
  const rt::Rect b = target.getBounds(&stage_);
  const double x = b.x + b.width / 2, y = b.y + b.height / 2;
  rt::InteractiveObject* hit = stage_.hitTarget(x, y);
  bool reached = false;
  for (auto* o = static_cast<rt::DisplayObject*>(hit); o; o = o->parent()) reached = reached || o == &target;
  stage_.pointerDown(x, y);
  stage_.pointerUp(x, y);
  return reached;
}

bool SignInPlayer::poll() {
  if (mainWindowShown()) return true;
  if (watchOnly) return false;
  auto* player = playerOf(app_);
  if (!player) return false;
  if (!started_ && loginReady()) {
    started_ = true;
    actions_.push_back("start");
    tap(*player->view().loginUI().btn_start);
  }
  if (!entered_ && roleCreationOpen()) {
    entered_ = true;
    actions_.push_back("role " + roleName_);
    auto& ui = player->view().createHeroUI();
    ui.input_hero_name->setText(roleName_);
    tap(*ui.btn_enter_game);
  }
  return false;
}

}  // namespace testsupport
