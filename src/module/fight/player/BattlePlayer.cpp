/*
 * Plays a battle's actions one after another: play queues them, step takes the next one, and
 * dispatch runs it with a completion that leads back to step. The running action is known by its
 * index, type and pending completion; an exception or a battlefield fault goes to fail, which uses
 * that completion so the sequence moves on. Actions name their units by id, so the init calls have
 * to fill the battlefield and camps before play.
 */
#include "module/fight/player/BattlePlayer.h"

#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/constant/ActionType.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "runtime/core/Trace.h"

namespace tarvek {

BattlePlayer::BattlePlayer(BattleUI* ui, ControllerContainer* cc) : clock_(1) {
  // The timer takes its time from the virtual clock and is shared with the BattleUI, so a new
  // accelerate ratio also reaches the animations made there.
  timer_ = std::make_shared<kadu::AnimationTimer>([this] { return clock_.read(); });
  timer_->start();
  ui->timer = timer_;
  battlefield = std::make_unique<Battlefield>(ui, cc);
  battlefield->accelerateRatio = accelerateRatio_;
  battlefield->onFault = [this](int action, const std::string& why) {
    // A fault ends an action only if that action is running and not yet completed: a fault of
    // action 4 while 5 runs is just traced.
    if (action == currentIndex_ && currentDone_) return fail(why);
    // A step that outlived its action (a fade, a blade light) fails alone.
    rt::trace("battle action " + std::to_string(action) + ": a step after its end failed: " + why);
  };
}

BattlePlayer::~BattlePlayer() {
  // Expiring the lifetime first keeps completions called during the teardown from stepping on. The
  // timer is stopped because the BattleUI shares it, while its closure reads this object's clock.
  alive_.end();
  timer_->stop();
  battlefield.reset();
}

// The ratio lives in three places that have to agree: the clock, the battlefield, and the copy
// setRound passes to the list scrolling.
void BattlePlayer::setAccelerateRatio(double r) {
  accelerateRatio_ = r;
  clock_.setAccelerateRatio(r);
  battlefield->accelerateRatio = r;
}

void BattlePlayer::initBattlefield(const rt::Value& record) { battlefield->init(record); }
void BattlePlayer::initCamp1(const rt::Value& camp) { initCamp(*battlefield->camp1, camp); }
void BattlePlayer::initCamp2(const rt::Value& camp) { initCamp(*battlefield->camp2, camp); }

void BattlePlayer::initCamp(Camp& camp, const rt::Value& record) {
  camp.hero->init(record["hero"]);
  camp.cardContainer->init(record["card"]);
  camp.runeContainer->init(record["rune"]);
  camp.beauty->init(record["beauty"]);
}

void BattlePlayer::play(const rt::Value& actions, Callback callback) {
  auto sequence = std::make_shared<Sequence>();
  for (size_t i = 0; i < actions.length(); ++i) sequence->actions.push_back(actions[i]);
  sequence->callback = std::move(callback);
  if (!firstPlay_) return step(sequence);
  firstPlay_ = false;
  battlefield->start(battlefield->safe([this, sequence] { step(sequence); }));
}

void BattlePlayer::step(const std::shared_ptr<Sequence>& sequence) {
  // After stop the rest of the sequence is dropped and its callback does not run.
  if (inactive_) return;
  if (sequence->actions.empty()) {
    if (sequence->callback) sequence->callback();
    return;
  }
  rt::Value action = sequence->actions.front();
  sequence->actions.pop_front();
  rt::LifetimeRef alive = alive_;
  // The closure keeps the sequence alive between actions, as no member refers to it.
  dispatch(action, [this, alive, sequence] {
    if (!alive.expired()) step(sequence);
  });
}

void BattlePlayer::fail(const std::string& why) {
  if (!currentDone_) return;
  rt::trace("battle action " + std::to_string(currentIndex_) + " (" + currentType_ + "): " + why +
            "; played without its show");
  // Moved out before the call because done clears currentDone_ and may start the next action at
  // once, which stores a new completion there. Clearing it afterwards would lose that one.
  auto done = std::move(currentDone_);
  currentDone_ = nullptr;
  done();
}

// A show may complete within its own play call, so the next action can be dispatched inside this
// one. The index tells the two apart.
void BattlePlayer::dispatch(const rt::Value& action, Callback next) {
  const int index = played_++;
  const std::string type = action["type"].toString();
  // Once only: a show that fails after it has called back, or calls back after it failed, is not counted twice.
  auto once = std::make_shared<bool>(false);
  rt::LifetimeRef alive = alive_;
  Callback done = [this, alive, once, index, next] {
    if (*once || alive.expired()) return;
    *once = true;
    if (currentIndex_ == index) currentDone_ = nullptr;
    next();
  };
  // Set before play, since the show may complete or report a fault before that call returns.
  currentIndex_ = index;
  currentType_ = type;
  currentDone_ = done;
  battlefield->actionIndex = index;
  try {
    play(type, action, done, index);
  } catch (const std::exception& e) {
    // If action 3 has completed and started 4 before throwing, the current index is 4, and the
    // exception must not end 4.
    if (currentIndex_ == index) fail(e.what());
  }
}

void BattlePlayer::play(const std::string& type, const rt::Value& action, const Callback& done, int index) {
  Battlefield& bf = *battlefield;
  // Throws for an unknown id, so the branches below can use the unit without a null check;
  // dispatch catches it and ends the action.
  auto unit = [&](const char* field) -> Soldier* {
    Soldier* s = bf.getSoldier(action[field].toString());
    if (!s) throw std::runtime_error("no unit carries the id \"" + action[field].toString() + "\" of " + field);
    return s;
  };
  if (type == ActionType::MOVE_CARD) {
    Soldier* s = unit("cardId");
    // The static_cast below relies on this check.
    if (s->type != SoldierType::CARD) throw std::runtime_error("\"" + s->id + "\" is a " + s->type + ", not a card");
    static_cast<Card*>(s)->move(action["to"].toString(), done);
  } else if (type == ActionType::SET_ATTRIBUTE) {
    unit("soldierId")->modifyAttribute(action["attribute"].toString(), action["value"].toInt32(), done);
  } else if (type == ActionType::SET_ROUND) {
    setRound(action["round"].toInt32(), done);
  } else if (type == ActionType::TIDY) {
    bf.tidy(done);
  } else if (type == ActionType::USE_SKILL) {
    Soldier* s = unit("sponsorId");
    // Unknown targets are left out; the others are still hit.
    rt::Value targets = rt::Value::array();
    rt::Value given = action["targetList"];
    for (size_t i = 0; i < given.length(); ++i) {
      if (bf.getSoldier(given[i].toString())) targets.push(given[i]);
      else
        rt::trace("battle action " + std::to_string(index) + " (useSkill): no unit carries the target id \"" +
                  given[i].toString() + "\"; left out");
    }
    // An action without an animation or sound passes null for it.
    auto animation = action["animation"].as<AnimationRef>();
    auto sound = action["sound"].as<SoundRef>();
    s->useSkill(targets, animation ? animation->animation : nullptr, sound ? sound->sound : nullptr, done, action);
  } else if (type == ActionType::MODIFY_SKILL) {
    Soldier* s = unit("soldierId");
    auto animation = action["animation"].as<AnimationRef>();
    s->modifySkill(action["skillConfigId"].toInt32(), action["operate"].toString(),
                   animation ? animation->animation : nullptr, nullptr, done, action);
  } else if (type == ActionType::COUNTER_SUPPRESS) {
    unit("sponsorId")->counterSuppress(done, action);
  } else {
    // Also caught by dispatch, so an unknown type costs only its own action.
    throw std::runtime_error("the type is none of the seven");
  }
}

void BattlePlayer::setRound(int round, Callback done) {
  Battlefield& bf = *battlefield;
  // The 2 stands for the two fight lists moved below. They share one arrival callback, so the
  // round changes and runes go dark only after both have reported.
  auto scrolled = std::make_shared<MulitCallback>(bf.safe([this, round, done] {
    battlefield->setRound(round, {});
    // A rune expires exactly two rounds after its fireRound: with fireRound 3 it goes dark when
    // round 5 is set. Runes without that field stay as they are.
    std::vector<Rune*> expiring;
    for (Camp* camp : {battlefield->camp1.get(), battlefield->camp2.get()})
      for (auto& rune : camp->runeContainer->runes())
        if (rune->data.has("fireRound") && rune->data["fireRound"].toInt32() + 2 == round) expiring.push_back(rune.get());
    // Counted before the first goes dark.
    auto dark = std::make_shared<MulitCallback>(done, static_cast<int>(expiring.size()));
    for (Rune* rune : expiring) rune->light(false, [dark] { dark->trigger(); });
    dark->invoke();
  }), 2);
  auto arrived = bf.safe([scrolled] { scrolled->trigger(); });
  bf.fightList1->moveToIndex(0, arrived, accelerateRatio_);
  bf.fightList2->moveToIndex(0, arrived, accelerateRatio_);
}

// The casts bring four different part types to their common Record base, so one callable serves
// them all.
template <class F>
void BattlePlayer::eachPart(F f) {
  for (Camp* camp : {battlefield->camp1.get(), battlefield->camp2.get()}) {
    f(static_cast<Record&>(*camp->cardContainer));
    f(static_cast<Record&>(*camp->runeContainer));
    f(static_cast<Record&>(*camp->beauty));
    f(static_cast<Record&>(*camp->hero));
  }
}

void BattlePlayer::pause() {
  paused_ = true;
  battlefield->pause();
  eachPart([](Record& r) { r.pause(); });
}

void BattlePlayer::resume() {
  paused_ = false;
  battlefield->resume();
  eachPart([](Record& r) { r.resume(); });
}

// The flag is set first, so a completion that fires while the parts are stopping finds step
// closed. Nothing here clears it again: a stopped player stays stopped.
void BattlePlayer::stop() {
  inactive_ = true;
  timer_->stop();
  battlefield->stop();
  eachPart([](Record& r) { r.stop(); });
}

}  // namespace tarvek
