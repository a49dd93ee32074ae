#include "module/fight/FightEve.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "module/guide/GuideConstant.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoaderController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "orvel/core/interfaces/ICommand.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Trace.h"

namespace tarvek {

FightEve::FightEve(orvel::ICommand* cmd, ControllerContainer* controllers)
    : command(cmd), controllerContainer(controllers) {}

void FightEve::eveFightShow() {
  controllerContainer->loaderController->show();
  command->call(GameCommand::EVE_FIGHT, rt::Handler(this, &FightEve::eveReply), rt::Value::object({{"id", 1}}));
}

void FightEve::eveReply(const rt::Value& reply, const rt::Value&) {
  controllerContainer->loaderController->hide();
  auto* rc = orvel::ResponseContent::from(reply);
  GuideController* guide = controllerContainer->guideContriller;
  if (!rc || rc->errno_ != 0) {
    rt::trace("prologue: 4201 failed (errno " + std::to_string(rc ? rc->errno_ : -1) + "); no prologue battle");
    // Without it the player would never leave the sign-in: the main window opens instead.
    if (guide) guide->prologueBattleEnded();
    return;
  }
  // The content is the fight id itself, a number or a text.
  fightId_ = rc->content.isString() ? rc->content.toString() : std::to_string(rc->content.toInt32());
  if (!battle.prepare) return rt::trace("prologue: no battle control wired; no prologue battle");
  if (guide) guide->startGuide(GuideConstant::FIGHT_GUIDE);
  battle.prepare([this] { screenReady(); }, false);
}

void FightEve::screenReady() {
  SoundEffect::silence = true;
  controllerContainer->fightPlayerController->setAccelerateRatio(kPrologueRatio);
  // The closing text ends the battle itself; a battle that finishes on its own opens the main window.
  battle.fight(fightId_, [this] {
    if (battle.close) battle.close();
    if (GuideController* guide = controllerContainer->guideContriller) guide->prologueBattleEnded();
  }, false, true, [this] { waitForPlayer(); });
}

void FightEve::waitForPlayer() {
  ++eveDirectFightTimes;
  if (eveDirectFightTimes != 1) {
    if (battle.playerTurn) battle.playerTurn();
    return;
  }
  rt::Value cards = rt::Value::array();
  for (const char* id : kFixedCards) cards.push(id);
  // Without the overlay, as the prologue plays on under it; a reply that never comes moves it on all the same.
  fixedTurn_.send(command, GameCommand::FIGHT_ENTER_FIELD,
                  rt::Value::object({{"fightId", fightId_}, {"handCardIds", cards}}),
                  [this](const rt::Value&) { fixedTurnPlayed(); });
}

// Like every 1902, the reply is not read: its arrival moves the battle on.
void FightEve::fixedTurnPlayed() {
  auto* player = controllerContainer->fightPlayerController;
  if (player->state() == "close") return;  // the battle was closed meanwhile
  if (battle.resumePoll) battle.resumePoll();
  SoundEffect::silence = false;
  player->setAccelerateRatio(kNormalRatio);
  GuideController* guide = controllerContainer->guideContriller;
  if (guide && guide->guideMovieEnd) player->show();
  if (!guide) return;
  guide->showMovieBtn();
  guide->guideFightReady = true;
}

}  // namespace tarvek
