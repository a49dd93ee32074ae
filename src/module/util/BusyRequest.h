#pragma once
// A request behind the busy overlay whose answer is sure to come: its reply, or, when none came by the time
// the overlay reached its limit and handed input back (and the request is as old as that limit), a null reply
// in its place, which reads as failed. What waits on it (a battle's next stretch, its turn) goes on either way
// instead of waiting for ever. One is out at a time: a new send, or drop(), leaves the last one's reply
// uncalled.
#include <functional>

#include "module/loader/LoaderController.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace orvel {
class ICommand;
}

namespace tarvek {

class BusyRequest {
public:
  using Answer = std::function<void(const rt::Value& reply)>;
  /// The least age of a request taken as failed.
  static constexpr double kGraceMs = LoaderController::kOverlayLimitMs;

  /// busy may be null (no overlay): the request is then taken as failed once it is kGraceMs old.
  explicit BusyRequest(LoaderController* busy) : busy_(busy) {}
  BusyRequest(const BusyRequest&) = delete;
  BusyRequest& operator=(const BusyRequest&) = delete;

  void send(orvel::ICommand* command, int code, const rt::Value& args, Answer answer);
  /// Its reply is dropped and its wait on the overlay released.
  void drop();

private:
  void answered(const rt::Value& reply, const Answer& answer);
  /// Answers the request out now as failed in `ms`, unless its reply or a new send comes first.
  void giveUpIn(double ms, int code, const Answer& answer);

  LoaderController* busy_;
  LoaderController::Wait wait_;
  rt::Lifetime request_;
};

}  // namespace tarvek
