#pragma once
#include <functional>
#include <string>

#include "module/loader/LoaderController.h"
#include "module/util/BusyRequest.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"

namespace orvel {
class ICommand;
}

namespace tarvek {

class ControllerContainer;

/// The round poll of one interactive battle: asks for the next stretch with 1900 on a 1 ms interval, plays it,
/// and rests while the player's turn is open or the battle is over. A failed 1900 is sent again after a pause,
/// a few times, before the battle is given up; so is a skip the server keeps answering with "not finished".
class DirectFight {
public:
  using Callback = std::function<void()>;
  static constexpr double kPollMs = 1;
  static constexpr double kRetryMs = 500;
  static constexpr int kMaxRetries = 3;
  /// Replies after a skip that still say the battle goes on, before the battle is given up.
  static constexpr int kMaxUnfinished = 20;

  DirectFight(orvel::ICommand* command, ControllerContainer* controllers, std::string fightId, Callback waitCallback,
              Callback finishCallback);
  ~DirectFight();
  DirectFight(const DirectFight&) = delete;
  DirectFight& operator=(const DirectFight&) = delete;

  void launch();
  void stop();
  /// Asks for the end now (skip): the callback runs once a reply has said the battle is finished.
  void finish(Callback callback);

  /// What runs when the poll gives up after its retries (the battle is then over without its last stretch).
  Callback failCallback;

  bool directing = false;
  bool autoFight = false;
  bool finishd = false;
  bool stopd = false;
  Callback stopdCallback;

private:
  void halt();
  void tick();
  void poll();
  void onPoll(const rt::Value& reply);
  void played(bool finished);
  void askFinish();
  void onFinishReply(const rt::Value& reply);
  /// Counts a failed 1900; true when it is sent again (after the pause), false once the battle is given up.
  bool retry(void (DirectFight::*send)());
  void sendLater(void (DirectFight::*send)(), double ms);
  void runStopd();
  orvel::ICommand* command_;
  ControllerContainer* controllers_;
  // A reply the overlay gave up on counts as a failed one: the battle asks again or is given up, never frozen.
  BusyRequest poll_;
  BusyRequest finishAsk_;
  std::string fightId;
  Callback waitCallback;
  Callback finishCallback;
  rt::TimerId loopId = 0;
  rt::TimerId retryId_ = 0;
  bool looping = false;
  int failures_ = 0;
  int unfinished_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
