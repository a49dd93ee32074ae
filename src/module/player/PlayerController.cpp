/*
 * Runs role creation from the request for a name to the accepted answer. getRoleName loads the
 * player resources, then either plays the intro video over a hidden stage or goes straight to
 * openRoleWindow, where the end of the video leads too. The window is filled and wired first and
 * put on screen by showRoleWindow once the window container takes input. The posted step and the
 * frame listener test alive_ before they touch the controller. A tap on enter hands name, sex and
 * invite code to the stored callback or raises an alert.
 */
#include "module/player/PlayerController.h"

#include <algorithm>
#include <cctype>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameError.h"
#include "layouts/module/player/CreateHeroUI.h"
#include "module/alert/AlertController.h"
#include "module/input/InputController.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerConfig.h"
#include "module/publicComponents/TarvekVideo.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/Utf16.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/RenderManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::player::CreateHeroUI;

PlayerController::PlayerController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                   ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), view_(windows) {}

PlayerController::~PlayerController() {
  // The id is 0 while no listener is registered, and at shutdown the loop may be gone before the
  // controller.
  if (inputListener_ && rt::Loop::hasCurrent()) rt::Loop::current().removeFrameListener(inputListener_);
}

void PlayerController::cleanView() { view_.cleanView(); }

void PlayerController::playServerconnectFrame() { view_.playServerconnectFrame(); }

void PlayerController::stopServerconnectFrame() { view_.stopServerconnectFrame(); }

bool PlayerController::canPlayVideo() { return TarvekVideo::playsVideoOn(rt::Device::osName()); }

// ---- Role creation

void PlayerController::getRoleName(const rt::Handler& callback) {
  // Stored before loading starts, because enterTapped runs it long after this call has returned; a
  // later request replaces it.
  roleNameCallback_ = callback;
  ++roleNameRequests_;
  auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr;
  if (!loader) return;
  auto urls = LoadType::getResURlByType(LoadType::TYPE_PLAYER);
  if (canPlayVideo()) {
    loader->show();
    loader->loadUrlList(urls, rt::Handler(this, &PlayerController::playIntroVideo).ownedBy(alive_));
    return;
  }
  loader->loadUrlList(urls, rt::Handler(this, &PlayerController::openRoleWindow).ownedBy(alive_));
}

void PlayerController::playIntroVideo() {
  controllerContainer->loaderController->hide();
  rt::Stage* stage = windowContainer ? windowContainer->stage() : nullptr;
  if (!stage) {
    openRoleWindow();
    return;
  }
  // Input goes off only after the stage check, so the path without a video has nothing to undo.
  windowContainer->setMouseEnabled(false);
  windowContainer->setMouseChildren(false);
  hiddenForVideo_.clear();
  // The video joins the stage after this loop, so it is neither hidden nor recorded.
  for (const auto& child : stage->children()) {
    hiddenForVideo_.emplace_back(child.get(), child->visible());
    child->setVisible(false);
  }
  const rt::LifetimeRef alive = alive_;
  // The player calls back once however playing ends, an error included, so input always comes back; the
  // player is taken off in a later step, not inside its own call.
  video_ = std::make_shared<TarvekVideo>(PlayerConfig::kVideo, 640, 960, [this, alive] {
    rt::Loop::current().post([this, alive] {
      if (!alive.expired()) introVideoEnded();
    });
  });
  stage->addChild(video_);
}

void PlayerController::introVideoEnded() {
  // Input comes back before openRoleWindow, which would otherwise leave its window waiting in
  // whenInputBack.
  windowContainer->setMouseEnabled(true);
  windowContainer->setMouseChildren(true);
  if (video_ && video_->parent()) video_->parent()->removeChild(video_);
  video_.reset();
  // Only what the video hid comes back: a picture hidden before stays hidden.
  if (rt::Stage* stage = windowContainer->stage())
    for (const auto& [child, wasVisible] : hiddenForVideo_)
      for (const auto& onStage : stage->children())
        if (onStage.get() == child) child->setVisible(wasVisible);
  // The entries are raw pointers, so they were matched against the stage's present children before
  // use and are not kept any longer.
  hiddenForVideo_.clear();
  openRoleWindow();
}

void PlayerController::openRoleWindow() {
  // Success also builds and keeps the window, so createHeroUI below returns that checked one; on
  // failure the login window stays up.
  if (!view_.canBuildCreateHero()) return;
  view_.removeLogin();
  CreateHeroUI& ui = view_.createHeroUI();
  const rt::Value limits = ModelManager::getMaxLenData();
  const int maxLen = limits["roleNameMaxLen"].toInt32();
  ui.input_hero_name->setMaxChars(maxLen > 0 ? maxLen : 0);
  ui.input_code->setMaxChars(PlayerConfig::kInviteCodeMaxBytes);
  if (!roleWindowWired_) {
    roleWindowWired_ = true;
    ui.label_code->setMouseEnabled(false);
    ui.label_code->setMouseChildren(false);
  }
  // The window may have been dropped and built again: its own controls are wired each time it opens.
  ui.input_code->textField().addEventListener(rt::FocusEvent::FOCUS_IN, this, &PlayerController::inviteFocusIn);
  ui.input_code->textField().addEventListener(rt::FocusEvent::FOCUS_OUT, this, &PlayerController::inviteFocusOut);
  ui.btn_enter_game->setClickHandler(ulvar::Handler(this, &PlayerController::enterTapped));
  ui.btn_dice->setClickHandler(ulvar::Handler(this, &PlayerController::diceTapped));
  // The soft keyboard pushes the window up so the name field stays in view.
  if (auto* input = controllerContainer->inputController) input->functionLabel(ui.input_hero_name);
  // Draws again at each opening, so a window kept from before does not show its old name.
  view_.drawName();
  whenInputBack(&PlayerController::showRoleWindow);
}

void PlayerController::showRoleWindow() {
  // This may run frames after it was queued. If cleanView dropped the window meanwhile,
  // createHeroUI would build a new one without this controller's handlers.
  if (!view_.hasCreateHeroUI()) return;
  view_.addCreateHero();
  // The controls compose their skins before the next draw; composed now, the window takes taps as it shows.
  ulvar::App::render().renderAll();
}

void PlayerController::whenInputBack(void (PlayerController::*step)()) {
  // Both flags have to be on; without a window container there is nothing to wait for.
  const auto inputOn = [this] { return !windowContainer || (windowContainer->mouseEnabled() && windowContainer->mouseChildren()); };
  if (inputOn()) {
    (this->*step)();
    return;
  }
  // The busy overlay gives input back at its frame step; the screen shows from that frame, so its first tap counts.
  waitingForInput_.push_back(step);
  // One listener serves the whole queue, so later steps just join it.
  if (inputListener_) return;
  const rt::LifetimeRef alive = alive_;
  inputListener_ = rt::Loop::current().addFrameListener([this, alive, inputOn] {
    if (alive.expired() || !inputOn()) return;
    rt::Loop::current().removeFrameListener(inputListener_);
    inputListener_ = 0;
    // The steps move to a local first: one that calls whenInputBack again then fills an empty
    // queue, not the vector being walked.
    auto steps = std::move(waitingForInput_);
    waitingForInput_.clear();
    for (auto s : steps) (this->*s)();
  });
}

void PlayerController::inviteFocusIn() {
  if (view_.hasCreateHeroUI()) view_.createHeroUI().label_code->setVisible(false);
}

void PlayerController::inviteFocusOut() {
  if (!view_.hasCreateHeroUI()) return;
  auto& ui = view_.createHeroUI();
  // The label returns only over an empty field, so it never covers a typed code.
  ui.label_code->setVisible(ui.input_code->text().empty());
}

void PlayerController::diceTapped() { view_.drawName(); }

void PlayerController::enterTapped() {
  auto& ui = view_.createHeroUI();
  const std::string name = ui.input_hero_name->text();
  // Counts UTF-16 units, not bytes: one Chinese character takes three bytes in UTF-8 but has
  // length 1 and is refused, two are accepted.
  if (rt::utf16::length(name) > 1) {
    roleNameCallback_.executeWith({name, view_.selectedSex(), ui.input_code->text()});
    return;
  }
  if (auto* alerts = controllerContainer ? controllerContainer->alertController : nullptr) {
    alerts->showWindow(GameError::ERROR_PLAYER_NAME_SHORT);
    alerts->showClickTips();
  }
}

}  // namespace tarvek
