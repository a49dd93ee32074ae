/*
 * Plays a battle through three states: prepare loads the packages and builds a screen and player,
 * init fills both camps, and close takes everything down so that prepare can run again. Between
 * init and close, play walks a list of actions: start hook, preloading for the two skill types,
 * the player, end hook, then the next action. After either hook the walk can park until the halt
 * flag is cleared. Hooks, loads and parked steps can outlast the battle, so what continues after
 * them checks inactive_, battleLife_ or both first.
 */
#include "module/fight/player/FightPlayerController.h"

#include <deque>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/fight/player/BattlePlayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/constant/ActionType.h"
#include "module/fight/player/battle/soldier/Soldier.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/util/UrlManager.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {
constexpr int kBladeLightSkill = 71;

// A missing or non-string field becomes an empty path, which the preloads read as nothing to load.
std::string assetOf(const rt::Value& row, const char* field) {
  rt::Value v = row[field];
  return v.isString() ? v.str() : "";
}
}  // namespace

// What is left of one play call; the pending continuations share it, so it lives on after play
// returns.
struct FightPlayerController::Sequence {
  std::deque<rt::Value> actions;
  std::function<void()> callback;
};

FightPlayerController::FightPlayerController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model(gameData) {}

FightPlayerController::~FightPlayerController() {
  // The life ends before the player goes, so a callback set off by its teardown finds the life
  // expired.
  battleLife_.end();
  battlePlayer.reset();
}

void FightPlayerController::prepare(std::function<void(BattleUI*)> callback, bool autoShow) {
  if (state_ != "close") return;
  autoShow_ = autoShow;
  auto paths = LoadType::getResURlByType("TYPE_FIGHT");
  rt::LifetimeRef alive = battleLife_;
  auto opened = [this, alive, callback](rt::ClassDomain::PictureHold pictures) {
    // The state is tested again because two prepare calls can both pass the first test while
    // loading. The first to finish opens the battle; the other is dropped and its callback does
    // not run.
    if (alive.expired() || state_ != "close") return;
    inactive_ = false;
    state_ = "prepare";
    battleUI = ulvar::make<BattleUI>(controllerContainer);
    battleUI->keepPictures(std::move(pictures));
    battlePlayer = std::make_unique<BattlePlayer>(battleUI.get(), controllerContainer);
    if (callback) callback(battleUI.get());
  };
  auto loaded = [alive, opened] {
    if (alive.expired()) return;
    // The run keeps the effect classes of earlier battles but not their pictures: they are decoded again
    // before this battle opens, so no effect's first show in it decodes on the frame.
    std::vector<std::string> effects;
    for (const auto& [path, effect] : BattleUI::classCache()) effects.push_back(effect->v.name);
    rt::ClassDomain::program().decodeAhead(effects, opened);
  };
  LoaderController* loader = controllerContainer ? controllerContainer->loaderController : nullptr;
  if (!loader) return loaded();
  loader->loadUrlList(paths, rt::Handler([loaded](const rt::Args&) { loaded(); }));
}

void FightPlayerController::init(const rt::Value& init) {
  // Goes once between prepare and play: a second call finds the state already "init" and throws.
  if (state_ != "prepare") throw orvel::IllegalStateException();
  state_ = "init";
  battlePlayer->initBattlefield(rt::Value::object({{"round", 0}}));
  battlePlayer->initCamp1(model.initCamp(init["m1"]));
  battlePlayer->initCamp2(model.initCamp(init["m2"]));
  if (autoShow_) show();
}

// Clears the lower layers before adding the screen; close brings them back with
// recoverLowerLayers.
void FightPlayerController::show() {
  if (!battleUI || !windowContainer) return;
  windowContainer->removeLowerLayers();
  windowContainer->addOnTopLayer(battleUI);
}

bool FightPlayerController::prepared(const char* what) const {
  if (battlePlayer) return true;
  rt::trace(std::string("battle: ") + what + " with no battle prepared; nothing to do");
  return false;
}

void FightPlayerController::pause() {
  if (prepared("pause")) battlePlayer->pause();
}

void FightPlayerController::resume() {
  if (prepared("resume")) battlePlayer->resume();
}

bool FightPlayerController::paused() const { return battlePlayer && battlePlayer->paused(); }

double FightPlayerController::accelerateRatio() const { return battlePlayer ? battlePlayer->accelerateRatio() : 1; }

void FightPlayerController::setAccelerateRatio(double r) {
  if (prepared("a speed change")) battlePlayer->setAccelerateRatio(r);
}

void FightPlayerController::setActionInterrupted(bool v) {
  if (v == actionInterrupted_) return;
  actionInterrupted_ = v;
  if (v || !parkedStep_) return;
  // The slot is emptied before the step runs, because that step can reach a hook that sets the
  // flag again and parks the next one. Clearing it afterwards would lose that new step and stall
  // the battle.
  auto parked = std::move(parkedStep_);
  parkedStep_ = nullptr;
  parked();
}

// One slot is enough for a running sequence, which has one step outstanding at a time.
void FightPlayerController::runOrPark(std::function<void()> next) {
  if (actionInterrupted_) parkedStep_ = std::move(next);
  else next();
}

void FightPlayerController::close() {
  if (state_ == "close") throw orvel::IllegalStateException();
  // State and inactive_ change before the player stops, so whatever stopping sets off already sees
  // a closed battle.
  state_ = "close";
  inactive_ = true;
  if (battlePlayer) battlePlayer->stop();
  if (battleUI && battleUI->parent()) battleUI->parent()->removeChild(battleUI.get());
  if (windowContainer) windowContainer->recoverLowerLayers();
  // Whatever the old battle still has pending names this life, and is dropped with it.
  battleLife_.end();
  // The player was built on a bare pointer to the screen, so it goes first.
  battlePlayer.reset();
  battleUI.reset();
  actionCallback = nullptr;
  parkedStep_ = nullptr;
}

// The callback runs once the list is used up, inside this call for an empty list, and not at all
// if the battle closes first.
void FightPlayerController::play(const rt::Value& actions, std::function<void()> callback) {
  if (state_ != "init") throw orvel::IllegalStateException();
  auto sequence = std::make_shared<Sequence>();
  for (size_t i = 0; i < actions.length(); ++i) sequence->actions.push_back(actions[i]);
  sequence->callback = std::move(callback);
  step(sequence);
}

void FightPlayerController::step(const std::shared_ptr<Sequence>& sequence) {
  if (inactive_) return;
  // A nullish entry ends the list early: from [a, null, b], a is played, b is dropped and the
  // callback runs.
  if (sequence->actions.empty() || sequence->actions.front().isNullish()) {
    sequence->actions.clear();
    if (auto done = std::move(sequence->callback)) done();
    return;
  }
  rt::Value action = sequence->actions.front();
  sequence->actions.pop_front();
  if (actionCallback) rt::guarded("the battle's action hook", [&] { actionCallback("start", action); });
  // The hook may have closed the battle.
  if (inactive_) return;
  rt::LifetimeRef alive = battleLife_;
  runOrPark([this, alive, sequence, action] {
    // Both tests are needed: after a close and a new prepare inactive_ is false again, and the
    // expired life alone marks this step as the old battle's. The life comes first because the
    // controller itself may be gone.
    if (alive.expired() || inactive_) return;
    playAction(action, [this, alive, sequence, action] {
      if (!alive.expired() && !inactive_) afterAction(sequence, action);
    });
  });
}

void FightPlayerController::afterAction(const std::shared_ptr<Sequence>& sequence, const rt::Value& action) {
  if (actionCallback) rt::guarded("the battle's action hook", [&] { actionCallback("end", action); });
  if (inactive_) return;
  rt::LifetimeRef alive = battleLife_;
  // Parking here holds back the next action's start hook too, since step calls it.
  runOrPark([this, alive, sequence] {
    if (!alive.expired()) step(sequence);
  });
}

// Skill actions are rebuilt with their loaded effects before they reach the player; other types go
// to it as they came. The player takes a list, so the action is wrapped in an array of one.
void FightPlayerController::playAction(const rt::Value& action, std::function<void()> played) {
  auto toPlayer = [this, played](rt::Value prepared) {
    if (inactive_ || !battlePlayer) return;
    battlePlayer->play(rt::Value::array({prepared}), played);
  };
  const std::string type = action["type"].toString();
  if (type == ActionType::USE_SKILL) return preloadSkill(action, toPlayer);
  if (type == ActionType::MODIFY_SKILL) return preloadStanding(action, toPlayer);
  toPlayer(action);
}

void FightPlayerController::preloadSkill(const rt::Value& action, std::function<void(rt::Value)> ready) {
  // Copies of a Value share one object, so the load callbacks below all fill this record.
  rt::Value prepared = rt::Value::object();
  for (const char* k : {"sponsorId", "targetList", "type", "skillConfigId"}) prepared.set(k, action[k]);
  prepared.set("useDaoGuang", action["skillConfigId"].toInt32() == kBladeLightSkill);
  rt::Value row = model.getSkillVo(action["skillConfigId"].toInt32());
  // Three assets, three triggers: an empty path triggers at once, a finished or failed load when
  // it answers. A row with just a sound triggers twice inside this call and once when the sound
  // arrives. Another asset needs a higher count.
  auto all = std::make_shared<MulitCallback>([prepared, ready] { ready(prepared); }, 3);
  BattleUI* ui = battleUI.get();
  // Capturing by reference is fine here because request runs within this method; the inner
  // callback copies what it needs, and key points to a literal.
  auto request = [&](const char* field, const char* key) {
    const std::string path = assetOf(row, field);
    if (path.empty()) return all->trigger();
    ui->getAnimation(
        UrlManager::getUrl(path),
        [prepared, all, key](std::shared_ptr<kadu::Animation> a) {
          if (a) prepared.set(key, rt::Value(std::make_shared<AnimationRef>(a)));
          all->trigger();
        },
        true);
  };
  request("useSkillEffect", "animation");
  if (const std::string sound = assetOf(row, "useSkillSound"); sound.empty()) {
    all->trigger();
  } else {
    ui->getSound(UrlManager::getUrl(sound), [prepared, all](std::shared_ptr<SoundEffect> s) {
      if (s) prepared.set("sound", rt::Value(std::make_shared<SoundRef>(s)));
      all->trigger();
    });
  }
  request("prepareUseSkillEffect", "prepareUseSkillAnimation");
}

// One asset needs no join. With no path ready runs inside the call, and after a failed load the
// action goes on without "animation".
void FightPlayerController::preloadStanding(const rt::Value& action, std::function<void(rt::Value)> ready) {
  rt::Value prepared = rt::Value::object();
  for (const char* k : {"soldierId", "operate", "type", "skillConfigId"}) prepared.set(k, action[k]);
  const std::string path = assetOf(model.getSkillVo(action["skillConfigId"].toInt32()), "ownSkillEffect");
  if (path.empty()) return ready(prepared);
  battleUI->getAnimation(
      UrlManager::getUrl(path),
      [prepared, ready](std::shared_ptr<kadu::Animation> a) {
        if (a) prepared.set("animation", rt::Value(std::make_shared<AnimationRef>(a)));
        ready(prepared);
      },
      false);
}

}  // namespace tarvek
