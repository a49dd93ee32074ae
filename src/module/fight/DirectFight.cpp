#include "module/fight/DirectFight.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/loader/LoaderController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "orvel/core/interfaces/ICommand.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

// Runs a copy, so a callback that ends the battle (and this poll with it) never runs out of freed storage.
void run(const DirectFight::Callback& f) {
  if (auto copy = f) copy();
}

}  // namespace

DirectFight::DirectFight(orvel::ICommand* command, ControllerContainer* controllers, std::string id, Callback wait,
                         Callback finish)
    : command_(command),
      controllers_(controllers),
      poll_(controllers ? controllers->loaderController : nullptr),
      finishAsk_(controllers ? controllers->loaderController : nullptr),
      fightId(std::move(id)),
      waitCallback(std::move(wait)),
      finishCallback(std::move(finish)) {}

DirectFight::~DirectFight() {
  // The overlay may be gone already (the app's end): only the timers go, and the replies with this.
  halt();
}

void DirectFight::launch() {
  if (loopId) return;
  rt::LifetimeRef alive = alive_;
  loopId = rt::Loop::current().setInterval(kPollMs, [this, alive] {
    if (!alive.expired()) tick();
  });
}

void DirectFight::stop() {
  halt();
  poll_.drop();
  finishAsk_.drop();
}

void DirectFight::halt() {
  auto& loop = rt::Loop::current();
  if (loopId) loop.clearTimer(loopId);
  if (retryId_) loop.clearTimer(retryId_);
  loopId = retryId_ = 0;
  // Replies still outstanding are dropped uncalled when they come.
  alive_.end();
}

void DirectFight::tick() {
  if (looping) return;
  looping = true;
  if (directing) {
    looping = false;
    return;
  }
  poll();
}

void DirectFight::poll() {
  poll_.send(command_, GameCommand::FIGHT_FIGHT, rt::Value::object({{"fightId", fightId}}),
             [this](const rt::Value& reply) { onPoll(reply); });
}

bool DirectFight::retry(void (DirectFight::*send)()) {
  if (++failures_ > kMaxRetries) {
    rt::trace("battle " + fightId + ": 1900 failed " + std::to_string(failures_) + " times; the battle is given up");
    return false;
  }
  rt::trace("battle " + fightId + ": 1900 failed; sent again in 500 ms");
  sendLater(send, kRetryMs);
  return true;
}

void DirectFight::sendLater(void (DirectFight::*send)(), double ms) {
  rt::LifetimeRef alive = alive_;
  retryId_ = rt::Loop::current().setTimeout(ms, [this, alive, send] {
    if (alive.expired()) return;
    retryId_ = 0;
    (this->*send)();
  });
}

void DirectFight::onPoll(const rt::Value& reply) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) {
    if (retry(&DirectFight::poll)) return;
    directing = true;
    looping = false;
    return run(failCallback);
  }
  failures_ = 0;
  const rt::Value content = rc->content;
  const bool finished = content["finish"].toBoolean();
  if (finished) {
    finishd = true;
    if (stopd) return runStopd();
  }
  // A skip waits: nothing more is played, the skip ends the battle.
  if (stopd) return;
  FightPlayerController* playback = controllers_->fightPlayerController;
  const std::string what = "battle " + fightId + ": a 1900 reply";
  // A second init is only logged: the battle stands as the first one built it and its stretch goes on.
  if (content.has("init") && !content["init"].isNullish())
    rt::guarded(what + " with a second init", [&] { playback->init(content["init"]); });
  if (playback->state() != "init") {
    // The opening that builds the battle never came (its reply was lost): nothing after it can be played.
    rt::trace(what + " before the battle was built; the battle is given up");
    directing = true;
    looping = false;
    return run(failCallback);
  }
  rt::LifetimeRef alive = alive_;
  const bool started = rt::guarded(what + " that could not be played", [&] {
    playback->play(content["actionList"], [this, alive, finished] {
      if (!alive.expired()) played(finished);
    });
  });
  if (started || alive.expired()) return;
  // Nothing can be played on (a battle never built, a broken stretch): the battle ends instead of freezing.
  directing = true;
  looping = false;
  run(failCallback);
}

void DirectFight::played(bool finished) {
  if (stopd && !finished) return;
  if (finished) {
    directing = true;
    looping = false;
    return run(finishCallback);
  }
  if (autoFight) return poll();
  directing = true;
  looping = false;
  run(waitCallback);
}

void DirectFight::finish(Callback callback) {
  stopd = true;
  stopdCallback = std::move(callback);
  if (finishd) return runStopd();
  askFinish();
}

void DirectFight::askFinish() {
  finishAsk_.send(command_, GameCommand::FIGHT_FIGHT, rt::Value::object({{"fightId", fightId}}),
                  [this](const rt::Value& reply) { onFinishReply(reply); });
}

void DirectFight::onFinishReply(const rt::Value& reply) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) {
    if (retry(&DirectFight::askFinish)) return;
    return run(failCallback);
  }
  failures_ = 0;
  if (!rc->content["finish"].toBoolean()) {
    // Asked again on the poll's beat, not at once, and not for ever.
    if (++unfinished_ > kMaxUnfinished) {
      rt::trace("battle " + fightId + ": still not finished after " + std::to_string(kMaxUnfinished) +
                " asks since the skip; the battle is given up");
      return run(failCallback);
    }
    return sendLater(&DirectFight::askFinish, kPollMs);
  }
  finishd = true;
  runStopd();
}

void DirectFight::runStopd() {
  // The end runs once, whichever reply said finish first.
  auto callback = std::move(stopdCallback);
  stopdCallback = nullptr;
  if (callback) callback();
}

}  // namespace tarvek
