#pragma once
// Refreshes the server clock, the currencies or the hero behind the busy overlay, then runs the caller's action.
#include <cstdint>
#include <map>
#include <vector>

#include "core/GameCommand.h"
#include "module/loader/LoaderController.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class UpdateController : public orvel::Controller {
public:
  UpdateController(orvel::ICommand* cmd, ControllerContainer* controllers)
      : orvel::Controller(cmd), controllerContainer(controllers) {}

  // Each refresh is a request of its own behind its own wait on the overlay, and its action runs once, on
  // that request's successful reply. A failed reply keeps the action for the next successful reply of its
  // code; a reply after the overlay's limit runs nothing.
  void updateTime(const rt::Handler& action = {}) { refresh(GameCommand::CLOCK_GET_TIME, action); }
  void updateBaseValues(const rt::Handler& action = {}) { refresh(GameCommand::CURRENCY_GET_INFO, action); }
  void updateHeroValues(const rt::Handler& action = {}) { refresh(GameCommand::HERO_GET_INFO, action); }

  /// The codes with actions still to run, by how many wait.
  std::map<int, size_t> waitingActions() const;

private:
  struct Sent {
    int code = 0;
    rt::Handler action;
    LoaderController::Wait wait;
    rt::LifetimeRef overlay;
  };
  void refresh(int code, const rt::Handler& action);
  void replied(uint64_t id, const rt::Value& reply);
  LoaderController* loader() const;

  ControllerContainer* controllerContainer;
  /// The requests out, by the order they went in.
  std::map<uint64_t, Sent> sent_;
  uint64_t nextId_ = 1;
  /// The actions of failed replies, run at the next successful reply of their code.
  std::map<int, std::vector<rt::Handler>> kept_;
};

}  // namespace tarvek
