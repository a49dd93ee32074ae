/*
 * Ends a battle for the player: closes its screen, shows the outcome and, after a tap, passes the
 * rewards on. showResult keeps the battle's context in battle_, fills the window through showKind
 * and place, and pops it up; the tap leads to backDone, which runs the end handler and opens the
 * rewards window. _hasWin links the steps, so place must follow showKind. The stored result in
 * FightData has to last from the battle until backDone, which is why battleClosed spares it while
 * showResult is closing the screen.
 */
#include "module/fight/FightResult.h"

#include "container/ControllerContainer.h"
#include "data/DevilData.h"
#include "data/FightData.h"
#include "data/RankFightData.h"
#include "data/RobberData.h"
#include "module/fight/FightConfig.h"
#include "module/fight/FightType.h"
#include "module/fight/FightView.h"
#include "module/main/MainController.h"
#include "module/rewards/RewardsController.h"
#include "module/sound/SoundController.h"
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

namespace {

// Adds up the amounts of the rows with this term: rows (1, 50), (8, 3), (1, 20) give 70 for term 1
// and 3 for term 8. Rewards that aren't an object count as 0.
int32_t sumOfTerm(const rt::Value& rewards, int32_t term) {
  int32_t sum = 0;
  if (!rewards.isObject()) return 0;
  const rt::Value consumes = rewards["consumes"];
  for (size_t i = 0; i < consumes.length(); ++i)
    if (consumes[i]["term"].toInt32() == term) sum += consumes[i]["amount"].toInt32();
  return sum;
}

// showKind and backDone both rely on this test: the first reads no result for such a kind, the
// second lists no rewards for it.
bool isRecordReplay(const std::string& kind) { return kind == FightType::RECORDS || kind == FightType::FIGHT_RECORDS; }

}  // namespace

FightResult::FightResult(orvel::IData* gameData, ControllerContainer* controllers, FightView* fightView)
    : data(gameData), controllerContainer(controllers), view(fightView) {}

FightResult::CoinExp FightResult::getCoinExp(const rt::Value& rewards) {
  CoinExp out;
  if (!rewards.isObject()) return out;
  out.exp = rewards["experience"].toInt32();
  out.coin = sumOfTerm(rewards, 1);
  return out;
}

int32_t FightResult::getIntegral(const rt::Value& rewards) { return sumOfTerm(rewards, 8); }

// Without game data or FightData this gives an empty Value, so callers test isObject before they
// read from it.
rt::Value FightResult::storedResult() const {
  auto* fight = data ? data->getSubData<FightData>() : nullptr;
  return fight ? fight->rewardsData : rt::Value();
}

void FightResult::showResult(Battle battle) {
  battle_ = std::move(battle);
  // A result that never says otherwise leaves the battle lost, not the previous battle's answer.
  _hasWin = false;
  // While the flag is set, battleClosed leaves the stored result alone. Without it, a close that
  // reaches battleClosed from here would wipe what showKind and backDone still have to read.
  showing_ = true;
  if (closeBattle) closeBattle();
  showing_ = false;

  auto& ui = view->result.show();
  ui.addEventListener(rt::MouseEvent::CLICK, view->result.life(), this, &FightResult::tapped);
  // The common starting state. showKind changes only what its kind needs, so a record replay,
  // which sets no figures, keeps the two zeros.
  ui.label_tip->setVisible(false);
  ui.box_coin->setVisible(true);
  ui.box_exp->setVisible(true);
  ui.box_integral->setVisible(false);
  ui.box_achievement->setVisible(false);
  ui.label_coin->setText("0");
  ui.label_exp->setText("0");
  showKind();
  place();
  controllerContainer->mainController->popUp(view->result.window());
}

// The arena, robber and devil-god kinds read the outcome from their own reply; kinds without a
// branch here go to showInteractive with the stored result.
void FightResult::showKind() {
  auto& ui = *view->result.ui();
  const std::string& kind = battle_.fightType;
  auto showWin = [&](bool win) {
    ui.image_win->setVisible(win);
    ui.image_lose->setVisible(!win);
  };
  auto showCoinExp = [&](const CoinExp& ce) {
    ui.label_coin->setText(std::to_string(ce.coin));
    ui.label_exp->setText(std::to_string(ce.exp));
  };
  auto resultMap = [](const rt::Value& reply) { return reply.isObject() ? reply["fightResultMap"] : rt::Value(); };

  if (isRecordReplay(kind)) {
    showWin(true);
    return;
  }
  if (kind == FightType::DEVIL_GOD) {
    const rt::Value result = resultMap(data->getSubData<DevilData>()->fightData);
    ui.box_achievement->setVisible(true);
    ui.label_achievement->setText(std::to_string(result["exploit"].toInt32()));
    ui.box_coin->setVisible(false);
    ui.box_exp->setVisible(false);
    ui.label_coin->setText("");
    ui.label_exp->setText("");
    _hasWin = result["rockyDied"].toBoolean();
    showWin(_hasWin);
    return;
  }
  if (kind == FightType::RANK_FIGHT) {
    const rt::Value result = resultMap(data->getSubData<RankFightData>()->challenge);
    showCoinExp(getCoinExp(result["rewards"]));
    _hasWin = result["fightResult"].toString() == "win";
    showWin(_hasWin);
    return;
  }
  if (kind == FightType::ROBBERS) {
    const rt::Value result = resultMap(data->getSubData<RobberData>()->fightInfo);
    CoinExp sum;
    // One robber fight can pay in three parts, shown as one total: coins of 10, 30 and 5 appear as
    // 45. backDone lists the same parts item by item.
    for (const char* list : {"fatalAttackRewards", "fightRewards", "firstAttackRewards"}) {
      CoinExp ce = getCoinExp(result[list]);
      sum.coin += ce.coin;
      sum.exp += ce.exp;
    }
    showCoinExp(sum);
    _hasWin = result["robberDied"].toBoolean();
    showWin(_hasWin);
    return;
  }
  showInteractive(storedResult());
}

// With no stored result, _hasWin keeps the false set in showResult, so place picks the lost layout
// to go with the lose image. The tip text is set for other kinds too, but only NORMAL makes the
// label visible.
void FightResult::showInteractive(const rt::Value& result) {
  auto& ui = *view->result.ui();
  const std::string& kind = battle_.fightType;
  if (kind == FightType::NORMAL) ui.label_tip->setVisible(true);
  if (!result.isObject()) {
    rt::trace("battle result: no result stored for the \"" + kind + "\" battle; shown as not won");
    ui.label_tip->setText("");
    ui.image_win->setVisible(false);
    ui.image_lose->setVisible(true);
    return;
  }
  // isPass and fightResult are read separately: a battle that was won but has isPass false shows
  // the win image with the TIP_LOSE text.
  ui.label_tip->setText(std::string(FightConfig::TIP_PASS_CONDITION) + battle_.condition +
                        (result["isPass"].toBoolean() ? FightConfig::TIP_WIN : FightConfig::TIP_LOSE));
  _hasWin = result["fightResult"].toString() == "win";
  ui.image_win->setVisible(_hasWin);
  ui.image_lose->setVisible(!_hasWin);
  const rt::Value rewards = result["rewards"];
  const CoinExp ce = getCoinExp(rewards);
  ui.label_coin->setText(std::to_string(ce.coin));
  ui.label_exp->setText(std::to_string(ce.exp));
  if (kind == FightType::LEARN_FIGHT) {
    ui.box_coin->setVisible(false);
    ui.box_integral->setVisible(true);
    ui.label_integral->setText(std::to_string(getIntegral(rewards)));
  }
}

// Both branches set both positions, so nothing depends on where the previous result left them. A
// loss moves box_result up from 423 to 160 and image_line down from 385 to 475, and shows
// box_fail_tip.
void FightResult::place() {
  auto& ui = *view->result.ui();
  ui.box_fail_tip->setVisible(!_hasWin);
  if (_hasWin) {
    ui.image_line->setPosition(106, 385);
    ui.box_result->setPosition(43, 423);
  } else {
    ui.image_line->setPosition(106, 475);
    ui.box_result->setPosition(43, 160);
  }
}

// The window is taken off its parent first, because it is reached through the view that backDone
// clears.
void FightResult::tapped() {
  if (auto window = view->result.window())
    if (auto* parent = window->parent()) parent->removeChild(window.get());
  backDone();
}

void FightResult::backDone() {
  view->clear();
  // Moved to a local and emptied in battle_ before it runs, so it runs once and stays intact even
  // if it leads to a new showResult that replaces battle_.
  rt::Handler fightEnd = std::move(battle_.fightEndHandler);
  battle_.fightEndHandler = {};
  fightEnd.execute();
  if (resultEnded) resultEnded();

  RewardsItemVoList list;
  // Read after both callbacks, so the rewards listed are those still stored once they have run.
  const rt::Value result = storedResult();
  // A record replay has no result of its own: whatever is stored belongs to another battle.
  if (result.isObject() && !isRecordReplay(battle_.fightType)) {
    auto* rewards = controllerContainer->rewardsController;
    rewards->setLeftRewards(result["otherRewards"]);
    for (const char* name : {"rewards", "fatalAttackRewards", "firstAttackRewards", "fightRewards"})
      for (auto& item : RewardsController::getList(result[name], false)) list.push_back(item);
    const bool tower = battle_.fightType == FightType::MAGIC_TOWER;
    for (auto& item : RewardsController::getList(result["passRewards"], true)) {
      if (tower) item->isPassRewards = true;
      list.push_back(item);
    }
    // accumulateRewards is a list of reward sets, unlike the single sets above, so each element is
    // turned into items on its own.
    const rt::Value accumulate = result["accumulateRewards"];
    for (size_t i = 0; i < accumulate.length(); ++i)
      for (auto& item : RewardsController::getList(accumulate[i], true)) list.push_back(item);
  }
  rt::Handler rewardsEnd = std::move(battle_.rewardsEndHandler);
  battle_.rewardsEndHandler = {};
  // Called with an empty list too, as after a record replay, so the rewards end handler is handed
  // over in each case.
  controllerContainer->rewardsController->showWindow(list, rewardsEnd);
  controllerContainer->soundController->soundGoBack();
}

// Drops the result when a battle closes outside showResult, so it can't be shown as the next
// battle's outcome.
void FightResult::battleClosed() {
  if (showing_) return;
  if (auto* fight = data ? data->getSubData<FightData>() : nullptr) fight->rewardsData = rt::Value();
}

}  // namespace tarvek
