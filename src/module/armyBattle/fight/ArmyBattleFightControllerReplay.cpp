// The replay of a finished corps battle on the battlefield's window: the record made into timed actions, each
// starting the next when its animation has ended, and the winner's alert at the end.
#include <algorithm>

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/ArmyBattleConfig.h"
#include "module/armyBattle/ArmyBattleUtil.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "runtime/tween/Tween.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UProgressBar.h"

namespace tarvek {

namespace {

// Distance between neighbouring places in a camp's waiting line: the third place lies 210 to the
// right of the first.
constexpr double kCampGap = 105;
// Distance between neighbouring fields of one row: the third field lies 328 to the right of the
// first.
constexpr double kFieldGap = 164;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

/// A bar's share: none of nothing.
double share(int64_t hp, int32_t max) { return max > 0 ? clamp01(static_cast<double>(hp) / max) : 0; }

}  // namespace

// ---- The record

void ArmyBattleFightController::fightDataHandler(const rt::Value& message, const rt::Value&) {
  // A record takes one of three ways: into the queue during a replay, into rc_ to wait during a
  // countdown, or straight into a replay. During a countdown a later record replaces the one
  // waiting.
  const rt::Value record = reply::contentOf(message);
  if (playFightingCartoon_) {
    // One replay at a time: the next waits for this one's alert to close.
    queued_.push_back(record);
    return;
  }
  rc_ = record;
  if (!isCountDown_) startReplay();
}

void ArmyBattleFightController::startReplay() {
  // Set before the resources load, so that a record arriving meanwhile is queued and does not
  // overwrite rc_.
  playFightingCartoon_ = true;
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] {
    replayLoaded();
  });
}

void ArmyBattleFightController::replayLoaded() {
  // With fewer than two camps or no action there is nothing to animate and the alert comes at
  // once. battleField_ is still null on this path, which replayOver allows for.
  if (rc_["init"]["corps"].length() < 2 || rc_["actionList"].length() == 0) return showWinner();
  auto& ui = view_.window();
  // The window may have been closed by leave or by the end of an earlier replay, so it is put up
  // again here.
  controllerContainer->mainController->popUp(view_.windowPtr());
  setMapMouse(false);
  battleField_ = std::make_unique<ArmyFightBattleField>(ArmyFightBattleField::build(rc_));
  battleField_->fighterGap = kCampGap;
  battleField_->fightFieldGap = kFieldGap;
  // The figures are placed by the positions of the window's own lists, so moving a list in the
  // layout moves the replay with it.
  battleField_->campAnchors = {{ui.list_role_up->x(), ui.list_role_up->y()}, {ui.list_role_down->x(), ui.list_role_down->y()}};
  battleField_->fieldAnchors = {{ui.list_battle_up->x(), ui.list_battle_up->y()},
                                {ui.list_battle_down->x(), ui.list_battle_down->y()}};
  // Needs the fighters that build has just made, and must come before the first action, which uses
  // their figures.
  buildViews();
  actions_ = ArmyFightBattleField::makeActions(rc_);
  winCorpsId_ = rc_["winCorpsId"];
  // The replay's figures stand where the lists are, so the lists are hidden until replayOver shows
  // them again.
  setListsVisible(false);
  actionIndex_ = 0;
  runAction(0);
}

// A fighter gets two figures, one for the waiting line and one with health bars for the field.
// Neither is on the stage yet: lineUp adds the first, and intoBattle swaps it for the second.
void ArmyBattleFightController::buildViews() {
  for (auto& [id, f] : battleField_->fighters) {
    f.inCampView = ulvar::make<module::armyBattle::fight::ArmyBattleFightWatchItemRendererUI>();
    f.inCampView->label_name->setText(f.name);
    f.inCampView->clip_role->setFrame(f.militaryRankType);
    f.inFightView = ulvar::make<module::armyBattle::fight::ArmyBattleFightItemRendererUI>();
    f.inFightView->label_name->setText(f.name);
    f.inFightView->clip_role->setFrame(f.militaryRankType);
    // The bars take a share from 0 to 1, and both start full.
    f.inFightView->progress_red->setValue(1);
    f.inFightView->progress_blue->setValue(1);
    f.inFightView->label_win_count->setVisible(false);
    f.inFightView->frame_attack->setVisible(false);
  }
}

// Reached from replayOver even when no window was built, so it asks for the window without
// building one.
void ArmyBattleFightController::setListsVisible(bool on) {
  auto* ui = view_.windowIfBuilt();
  if (!ui) return;
  for (ulvar::Component* list : std::initializer_list<ulvar::Component*>{ui->list_role_up, ui->list_role_down,
                                                                         ui->list_battle_up, ui->list_battle_down})
    list->setVisible(on);
}

// ---- Timing, all owned by the replay

void ArmyBattleFightController::move(const std::shared_ptr<rt::DisplayObject>& view, rt::Point to, double seconds,
                                     double delay) {
  // kPlaySpeed multiplies durations and delays, so a larger value makes the replay slower: at 2, a
  // move of 0.5 s would take 1 s.
  rt::TweenVars vars;
  vars.to = {{"x", to.x}, {"y", to.y}};
  vars.delay = delay * kPlaySpeed;
  vars.ease = rt::Ease::Linear;
  vars.owner = replay_;
  rt::Tween::to(rt::tweenTarget(view), seconds * kPlaySpeed, std::move(vars));
}

void ArmyBattleFightController::fade(const std::shared_ptr<rt::DisplayObject>& view, double alpha, double seconds,
                                     double delay) {
  rt::TweenVars vars;
  vars.to = {{"alpha", alpha}};
  vars.delay = delay * kPlaySpeed;
  vars.ease = rt::Ease::Linear;
  vars.owner = replay_;
  rt::Tween::to(rt::tweenTarget(view), seconds * kPlaySpeed, std::move(vars));
}

// The pending call belongs to replay_, so ending that lifetime in replayOver also stops the chain
// of actions.
void ArmyBattleFightController::after(double seconds, std::function<void()> fn) {
  rt::Tween::delayedCall(seconds * kPlaySpeed, rt::Handler(std::move(fn)).ownedBy(replay_), replay_);
}

// The place k gaps to the right of the camp's anchor: k = 2 adds 210. lineUp may pass -1, which
// lies one gap to the left of the first place.
rt::Point ArmyBattleFightController::campSlot(int corpsIndex, double k) const {
  const rt::Point a = battleField_->campAnchors[static_cast<size_t>(corpsIndex)];
  return {a.x + k * battleField_->fighterGap, a.y};
}

// Ids below 4 form the upper row and the others the lower one. Field 6 is in the lower row at 6 %
// 4 = 2, so 328 to the right of its anchor.
rt::Point ArmyBattleFightController::fieldSlot(const ArmyFightField& field) const {
  const rt::Point a = battleField_->fieldAnchors[field.id < 4 ? 0 : 1];
  return {a.x + (field.id % 4) * battleField_->fightFieldGap, a.y};
}

// ---- The actions

void ArmyBattleFightController::runAction(size_t index) {
  // A step that comes after replayOver has dropped the battlefield ends here.
  if (!battleField_) return;
  actionIndex_ = index;
  if (index >= actions_.size()) return showWinner();
  const ArmyFightAction& a = actions_[index];
  if (a.type == ArmyFightAction::LINE_UP) lineUp(a.args);
  else if (a.type == ArmyFightAction::INTO_BATTLE) intoBattle(a.args.toString());
  else if (a.type == ArmyFightAction::TIDY) tidy();
  else if (a.type == ArmyFightAction::FIGHT_PROCESS) fightProcess(a.args);
  else if (a.type == ArmyFightAction::FIGHT_RESULT) fightResult(a.args);
  else if (a.type == ArmyFightAction::OUT_BATTLE) outBattle(a.args.toString());
  else next();
}

// An action must come here exactly once. A second call would skip an action, and with none the
// replay would stand still, playFightingCartoon_ would stay set and later records would pile up in
// the queue.
void ArmyBattleFightController::next() { runAction(actionIndex_ + 1); }

// The argument holds one list of member ids for each camp. Members are set down in the order held
// so far and slide to their places in that list. With both camps filled, the first slides from 0
// to 0.8 s and the second from 1.2 to 2.0 s, and the next action starts at 2.0 s.
void ArmyBattleFightController::lineUp(const rt::Value& args) {
  auto& ui = view_.window();
  double ends = 0;
  double start = 0;
  for (size_t i = 0; i < battleField_->corpsInfos.size(); ++i) {
    auto& camp = battleField_->corpsInfos[i];
    const rt::Value order = args[i];
    // The second camp sets off 0.4 s after the first has arrived.
    if (i == 1) start = ends + 0.4;
    for (size_t j = 0; j < camp.fighterIds.size(); ++j) {
      ArmyFightFighter& f = battleField_->fighters[camp.fighterIds[j]];
      const rt::Point from = campSlot(static_cast<int>(i), static_cast<double>(j));
      f.inCampView->setX(from.x);
      f.inCampView->setY(from.y);
      ui.addChild(f.inCampView);
      // A member missing from the list keeps -1 and slides to the left of the first place; the new
      // order below no longer holds him.
      double k = -1;
      for (size_t n = 0; n < order.length(); ++n)
        if (order[n].toString() == f.id) k = static_cast<double>(n);
      move(f.inCampView, campSlot(static_cast<int>(i), k), 0.8, start);
    }
    // An empty camp takes no time: if the first one is empty, the second sets off at 0.4 s.
    if (!camp.fighterIds.empty()) ends = start + 0.8;
  }
  // The new order is stored when the slides have ended, before next(), because intoBattle works on
  // this waiting line.
  after(ends, [this, args] {
    for (size_t i = 0; i < battleField_->corpsInfos.size(); ++i) {
      auto& ids = battleField_->corpsInfos[i].fighterIds;
      ids.clear();
      for (size_t n = 0; n < args[i].length(); ++n) ids.push_back(args[i][n].toString());
    }
    next();
  });
}

void ArmyBattleFightController::intoBattle(const std::string& id) {
  ArmyFightFighter* f = battleField_->fighter(id);
  // An unknown id and a camp without a free field both leave this null, and the action is passed
  // over.
  ArmyFightField* field = f ? battleField_->freeField(f->corpsIndex) : nullptr;
  if (!field) {
    rt::trace("army battle: " + id + " is sent onto a field while all four of its camp's hold a member; it stays");
    return next();
  }
  auto& ui = view_.window();
  // The field figure takes over the exact place of the waiting one, so the swap shows no jump
  // before the move begins.
  f->inFightView->setX(f->inCampView->x());
  f->inFightView->setY(f->inCampView->y());
  ui.addChild(f->inFightView);
  if (f->inCampView->parent()) f->inCampView->parent()->removeChild(f->inCampView.get());
  move(f->inFightView, fieldSlot(*field), 0.5);
  // Taken out of the line first, so that the loop below moves only those who still wait.
  auto& waiting = battleField_->corpsInfos[static_cast<size_t>(f->corpsIndex)].fighterIds;
  waiting.erase(std::remove(waiting.begin(), waiting.end(), id), waiting.end());
  // The remaining figures step one gap left from where they stand now. This counts on the leaving
  // member having been first in line and on earlier moves having ended, which the 0.5 s before
  // next() ensures.
  for (const auto& other : waiting) {
    auto& view = battleField_->fighters[other].inCampView;
    move(view, {view->x() - battleField_->fighterGap, view->y()}, 0.5);
  }
  field->fighterId = id;
  after(0.5, [this] { next(); });
}

// Closes the gaps in a camp's fields while keeping the order. With A, none, B, C the count of
// empty fields is 1 from the second on, so B goes from the third to the second and C from the
// fourth to the third.
void ArmyBattleFightController::tidy() {
  bool moved = false;
  for (auto& camp : battleField_->corpsInfos) {
    int empty = 0;
    for (size_t p = 0; p < camp.fieldIds.size(); ++p) {
      ArmyFightField& field = battleField_->fightFields[camp.fieldIds[p]];
      if (field.fighterId.empty()) {
        ++empty;
        continue;
      }
      if (empty == 0) continue;
      ArmyFightField& to = battleField_->fightFields[camp.fieldIds[p - static_cast<size_t>(empty)]];
      ArmyFightFighter& f = battleField_->fighters[field.fighterId];
      move(f.inFightView, fieldSlot(to), 0.5);
      // The id is copied before its old field is cleared; the other way round it would be lost
      // from both.
      to.fighterId = field.fighterId;
      field.fighterId.clear();
      moved = true;
    }
  }
  // With no gap to close the next action starts without the half-second wait.
  if (!moved) return next();
  after(0.5, [this] { next(); });
}

// One blow: the attacker steps forward, the hit effect starts at 0.3 s, and once it has played the
// attacker goes back while the red bar and then the blue one move. An unknown attacker or victim
// skips the blow.
void ArmyBattleFightController::fightProcess(const rt::Value& args) {
  ArmyFightFighter* attacker = battleField_->fighter(args["attackerId"].toString());
  ArmyFightFighter* hurt = battleField_->fighter(args["hurtId"].toString());
  if (!attacker || !hurt) return next();
  auto view = attacker->inFightView;
  const rt::Point home{view->x(), view->y()};
  // Towards the other side: down for the upper camp, up for the lower one.
  const double towards = attacker->corpsIndex == 0 ? 20 : -20;
  move(view, {home.x, home.y + towards}, 0.1);
  // The delayed steps keep the id and look the fighter up again, since replayOver destroys the
  // battlefield that a pointer would lead into.
  const std::string hurtId = hurt->id;
  // These amounts are added to the health below, so a loss has to be a negative number.
  const double heroBlood = args["heroBlood"].toNumber(), cardBlood = args["cardBlood"].toNumber();
  after(0.3, [this, view, home, hurtId, heroBlood, cardBlood] {
    ArmyFightFighter* h = battleField_ ? battleField_->fighter(hurtId) : nullptr;
    if (!h) return;
    auto effect = h->inFightView->frame_attack;
    effect->setVisible(true);
    // The clip runs at the loop's frame rate whatever kPlaySpeed is, so the wait below divides by
    // it to cancel the factor that after() applies.
    effect->playFromTo();
    // The duel goes on when the hit has played, on the clock: the clip stops if the window leaves the stage.
    after(playSeconds(*effect) / kPlaySpeed, [this, view, home, hurtId, heroBlood, cardBlood] {
                                 ArmyFightFighter* hit = battleField_ ? battleField_->fighter(hurtId) : nullptr;
                                 if (!hit) return;
                                 hit->inFightView->frame_attack->setVisible(false);
                                 move(view, home, 0.2, 0.3);
                                 // Health of 300 with a change of -120 and a maximum of 400 gives
                                 // 180, so the bar goes to 0.45. A sum below zero draws an empty
                                 // bar but is stored as it is.
                                 const int64_t hero = hit->hero_hp + static_cast<int64_t>(heroBlood);
                                 const int64_t card = hit->card_hp + static_cast<int64_t>(cardBlood);
                                 auto bar = [this](ulvar::UProgressBar* b, double to, double delay) {
                                   // The tween works on a raw pointer, so this weak one tells
                                   // whether the bar still exists; once it is gone, reads give 0
                                   // and writes do nothing.
                                   std::weak_ptr<rt::DisplayObject> weak = b->self();
                                   rt::TweenVars vars;
                                   vars.to = {{"value", to}};
                                   vars.delay = delay * kPlaySpeed;
                                   vars.ease = rt::Ease::Linear;
                                   vars.owner = replay_;
                                   rt::Tween::to(rt::tweenTarget([b, weak] { return weak.expired() ? 0 : b->value(); },
                                                                 [b, weak](double v) {
                                                                   if (!weak.expired()) b->setValue(v);
                                                                 },
                                                                 b),
                                                 0.5 * kPlaySpeed, std::move(vars));
                                 };
                                 bar(hit->inFightView->progress_red, share(hero, hit->hero_max_hp), 0.5);
                                 bar(hit->inFightView->progress_blue, share(card, hit->card_max_hp), 1.0);
                                 // Stored at once, while the bars are still to move, so the next
                                 // blow starts from the new amounts.
                                 hit->hero_hp = armyBattle::clampToInt32(hero);
                                 hit->card_hp = armyBattle::clampToInt32(card);
                                 // The blue bar starts at 1.0 s and takes 0.5 s, so the next
                                 // action begins when it has stopped.
                                 after(1.5, [this] { next(); });
                               });
  });
}

void ArmyBattleFightController::flashText(ArmyFightFighter& f, const std::string& text, double delay) {
  auto* label = f.inFightView->label_win_count;
  label->setText(text);
  // Made transparent before it is made visible, or the text would show during the delay.
  label->setAlpha(0);
  label->setVisible(true);
  fade(label->self(), 1, 0.1, delay);
  // Starts 0.7 s after the fade in: 0.1 s to appear and 0.6 s to be read.
  fade(label->self(), 0, 0.1, delay + 0.7);
}

void ArmyBattleFightController::fightResult(const rt::Value& args) {
  ArmyFightFighter* winner = battleField_->fighter(args["winner"].toString());
  ArmyFightFighter* loser = battleField_->fighter(args["loser"].toString());
  if (!winner || !loser) return next();
  fade(loser->inFightView, 0, 0.2);
  double takes = 0.2;
  // win_count does not yet hold this win. A first win shows no text; with one win before, it reads
  // "2连胜".
  if (winner->win_count + 1 > 1) {
    std::string streak = std::to_string(winner->win_count + 1);
    streak += ArmyBattleConfig::MULI_WIN;
    flashText(*winner, streak, 0.2);
    // The text starts at 0.2 s, begins to fade 0.7 s later and is gone 0.1 s after that, at 1.0 s.
    takes = 1.0;
  }
  // Frees the loser's field so that tidy can close the gap.
  for (auto& [id, field] : battleField_->fightFields)
    if (field.fighterId == loser->id) field.fighterId.clear();
  ++winner->win_count;
  auto view = loser->inFightView;
  after(takes, [this, view] {
    if (view->parent()) view->parent()->removeChild(view.get());
    next();
  });
}

void ArmyBattleFightController::outBattle(const std::string& id) {
  ArmyFightFighter* f = battleField_->fighter(id);
  if (!f) return next();
  flashText(*f, ArmyBattleConfig::WIN_BACK, 0);
  // Begins when the text has gone, at 0.7 + 0.1 s, and ends at 1.0 s, when the figure is taken off
  // the stage.
  fade(f->inFightView, 0, 0.2, 0.8);
  for (auto& [fid, field] : battleField_->fightFields)
    if (field.fighterId == id) field.fighterId.clear();
  auto view = f->inFightView;
  after(1.0, [this, view] {
    if (view->parent()) view->parent()->removeChild(view.get());
    next();
  });
}

// ---- The end

void ArmyBattleFightController::showWinner() {
  const rt::Value camps = rc_["init"]["corps"];
  rt::Value winner;
  // Only the first camp's id is compared; with any other winner id the second camp is named, if
  // there is one.
  if (camps.length() > 0 && camps[0]["corpsId"] == rc_["winCorpsId"]) winner = camps[0];
  else if (camps.length() > 1) winner = camps[1];
  if (!winner.isObject()) {
    rt::trace("army battle: the battle's only camp is not its winner; no winner shown");
    // No alert opens on this path to call replayOver when it closes, so it is called directly.
    return replayOver();
  }
  const std::string name = winner["corpsName"].isNullish() ? std::string() : winner["corpsName"].toString();
  // The replay counts as running until the alert closes, so records that arrive while it is open
  // are queued.
  controllerContainer->alertController->showAlert(RichText().text(name).text(ArmyBattleConfig::GET_WIN), {}, {},
                                                  rt::Handler(this, &ArmyBattleFightController::replayOver));
}

void ArmyBattleFightController::replayOver() {
  // Only the replay's own tweens and calls stop: animations of other screens run on.
  replay_.end();
  if (battleField_) {
    // The window holds the figures as children, so dropping the battlefield alone would leave them
    // on the stage.
    for (auto& [id, f] : battleField_->fighters) {
      for (rt::DisplayObject* v : {static_cast<rt::DisplayObject*>(f.inCampView.get()),
                                   static_cast<rt::DisplayObject*>(f.inFightView.get())})
        if (v && v->parent()) v->parent()->removeChild(v);
    }
  }
  // Back to undefined, which tells countDownPlayed that no record is waiting.
  rc_ = rt::Value();
  battleField_.reset();
  actions_.clear();
  actionIndex_ = 0;
  if (view_.windowIfBuilt()) controllerContainer->mainController->removePopUp(view_.windowPtr());
  setMapMouse(true);
  setListsVisible(true);
  // Cleared before the queue is looked at, because startReplay sets it again for the next record.
  playFightingCartoon_ = false;
  if (!queued_.empty()) {
    // The oldest queued record comes next, one for each replay that ends. If a countdown is
    // running it waits in rc_, and countDownPlayed starts it.
    rc_ = queued_.front();
    queued_.pop_front();
    if (!isCountDown_) startReplay();
  }
}

}  // namespace tarvek
