/*
 * Signs in by sending pointer events to the stage, driven by repeated poll calls. Each poll looks
 * at the app's controllers, does what the current screen allows and returns without waiting. The
 * started and entered flags keep the start and role steps to one go each, while tutorial steps are
 * tracked by number and time so that they can be tapped again.
 */
#include "support/devserver/SignInPlayer.h"

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "layouts/module/player/CreateHeroUI.h"
#include "layouts/module/player/LoginUI.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideMovie.h"
#include "module/main/MainController.h"
#include "module/player/PlayerController.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "tarvek.h"
#include "ulvar/core/components/TextInput.h"

namespace testsupport {

namespace {
// Null until the app has a game world; the callers treat that as not ready yet.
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
  // The hit may be a child of the target, so the walk goes up through the parents. The pointer
  // events below are sent even when the target is not among them.
  for (auto* o = static_cast<rt::DisplayObject*>(hit); o; o = o->parent()) reached = reached || o == &target;
  stage_.pointerDown(x, y);
  stage_.pointerUp(x, y);
  return reached;
}

bool SignInPlayer::playTutorialStep() {
  auto* world = app_.gameWorld();
  auto* guide = world ? world->controllerContainer->guideContriller : nullptr;
  if (!guide || guide->stepOverlayCount() == 0) return false;
  const int step = guide->stepsPlayed();
  const double now = rt::Loop::current().now();
  // With a tap at 1000 ms, polls before 1400 ms leave the same step alone; a new step number is
  // tapped at once.
  if (step == tappedStep_ && now - tappedAt_ < kRetapMs) return false;
  auto at = [this](rt::DisplayObject& d, double dx, double dy) {
    const rt::Point p = d.localToGlobal({dx, dy});
    stage_.pointerDown(p.x, p.y);
    stage_.pointerUp(p.x, p.y);
  };
  const rt::Value s = guide->currentStep();
  auto* movie = guide->movie();
  if (movie && !(movie->btn() && movie->btn()->visible())) return false;  // the text runs on
  // Must run before tappedStep_ is updated, or the callback would never see a step as new.
  if (step != tappedStep_ && beforeStepTap) beforeStepTap(step);
  tappedStep_ = step;
  tappedAt_ = now;
  if (movie) {
    actions_.push_back("skip " + std::to_string(step));
    return tap(*movie->btn());
  }
  if (auto* dialogue = guide->dialogue()) {
    actions_.push_back("dialogue " + std::to_string(step));
    return tap(*dialogue);
  }
  // The hand only points, so the tap goes to the stage position under its fingertip and whatever
  // lies there takes the hit.
  if (auto* hand = guide->hand()) {
    actions_.push_back("hand " + std::to_string(step));
    at(*hand, kFingertip, kFingertip);
    return true;
  }
  if (auto* shade = guide->shade()) {
    actions_.push_back("hole " + std::to_string(step));
    // The step's rectangle is in the shade's own coordinates: x 100 and width 40 give a tap at
    // 120, which is then converted to the stage.
    at(*shade, s["x"].toNumber() + s["width"].toNumber() / 2, s["y"].toNumber() + s["height"].toNumber() / 2);
    return true;
  }
  // The step and time are already noted, so the next attempt at this step waits for kRetapMs.
  return false;
}

bool SignInPlayer::poll() {
  if (mainWindowShown()) return true;
  // Comes after the main window check, so a watching player still reports the end of the sign-in.
  if (watchOnly) return false;
  auto* player = playerOf(app_);
  if (!player) return false;
  // Tutorial steps are left alone until this player has pressed start or entered a role.
  if (entered_ || started_) playTutorialStep();
  if (!started_ && loginReady()) {
    // Set before the tap, so later polls do not press start again while the login screen is still
    // up.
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
