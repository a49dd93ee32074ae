#include "module/robbersTurnUp/RobbersTurnUpController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "layouts/module/robbersTurnUp/RobbersTurnUpUI.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/friend/FriendController.h"
#include "module/robbersTurnUp/RobbersTurnUpConfig.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::robbersTurnUp::RobbersTurnUpUI;

RobbersTurnUpController::RobbersTurnUpController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                 WindowContainer* windows, ResourceContainer* resources,
                                                 ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().onBuilt([this](RobbersTurnUpUI& ui) {
    ui.btn_reduce->setClickHandler(rt::Handler(this, &RobbersTurnUpController::reduceTapped));
    ui.btn_fight->setClickHandler(rt::Handler(this, &RobbersTurnUpController::fightTapped));
    ui.btn_add_friend->setClickHandler(rt::Handler(this, &RobbersTurnUpController::addFriendTapped));
  });
}

void RobbersTurnUpController::showWindow() { load(true); }

void RobbersTurnUpController::reload() { load(false); }

void RobbersTurnUpController::load(bool withResources) {
  // A failed state or list shows what the store holds; the error hook has shown the text.
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  if (withResources) chain.load("TYPE_ROBBERS_TURN_UP");
  chain.then(GameCommand::ROBBER_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::ROBBER_GET_LIST, rt::Value::null(), {}, false)
      .run([this] { fill(); });
}

void RobbersTurnUpController::fill() {
  vo_ = model_.getRobbersTurnUpVo();
  fightStarted_ = false;
  // A clear never answered (its chain went with the page before) does not block this showing.
  clearing_.reset();
  auto& page = view_.page();
  RobbersTurnUpUI& ui = page.show();
  RobbersTurnUpView::fill(ui, *vo_);
  // Each shows its start at once and counts on its own timer, owned by the page.
  escape_.start(ui.label_escape_time, static_cast<int>(vo_->escapeTime), page.life());
  coolDown_.start(ui.label_left_time, static_cast<int>(vo_->leftTime), page.life());
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &RobbersTurnUpController::reShow));
}

void RobbersTurnUpController::reShow() {
  if (fightStarted_) return leave();
  showWindow();
}

void RobbersTurnUpController::leave() {
  view_.page().show();
  view_.page().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &RobbersTurnUpController::reShow));
  controllerContainer->mainController->goBack();
}

int64_t RobbersTurnUpController::clearPrice() const {
  if (!vo_) return 0;
  // The counter runs one second below the time on screen.
  return coolDownPrice(coolDown_.left() - 1, vo_->costTime, vo_->costValue);
}

void RobbersTurnUpController::reduceTapped() {
  const std::string text = std::string(RobbersTurnUpConfig::CLEAR_CD_BEFORE) + std::to_string(clearPrice()) +
                           RobbersTurnUpConfig::CLEAR_CD_AFTER;
  controllerContainer->alertController->showChargeAlert(text, rt::Handler(this, &RobbersTurnUpController::clearCoolDown));
}

void RobbersTurnUpController::clearCoolDown() {
  // It spends crystals: one clear at a time, behind the overlay, whatever confirms come meanwhile, even after
  // the overlay's limit. A refusal shows its text through the error hook and the screen stays.
  if (clearing_.busy()) return;
  const SpendGuard::Spend spend = clearing_.take();
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ROBBER_CLEAR_CD)
      .onFailed([this, spend](int, const std::string&) { clearing_.giveBack(spend); })
      .run([this, spend] {
        clearing_.giveBack(spend);
        reload();
      });
}

void RobbersTurnUpController::fightTapped() {
  if (!vo_ || vo_->finderName.empty()) return;
  hasRecord_ = false;
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ROBBER_FIGHT,
            rt::Value::object({{"robberId", vo_->id}, {"finderRoleName", vo_->finderName}}),
            [this](const rt::Value& content) {
              hasRecord_ = content["fightRecordMap"].isObject();
              if (!hasRecord_) rt::trace("robbers: the 2304 reply holds no fightRecordMap; no battle starts");
            })
      .run([this] { startFight(); });
}

void RobbersTurnUpController::startFight() {
  if (!hasRecord_) return;
  fightStarted_ = true;
  controllerContainer->fightController->showView(FightType::ROBBERS, "",
                                                 rt::Handler(this, &RobbersTurnUpController::fightEnded));
}

void RobbersTurnUpController::fightEnded() {
  if (controllerContainer->fightController->getHasWin()) return leave();
  showWindow();
}

void RobbersTurnUpController::addFriendTapped() { controllerContainer->friendController->showFriendFindWindow(); }

}  // namespace tarvek
