#pragma once
// Registers the ten standing observers of server pushes, once, for the life of the app.
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class ControllerContainer;

class ObserverController : public orvel::Controller {
public:
  ObserverController(orvel::ICommand* cmd, ControllerContainer* controllers)
      : orvel::Controller(cmd), controllerContainer(controllers) {}

  /// A second call does nothing, so the channel never sees a handler twice.
  void registerObservers();
  bool hasRegisted() const { return _hasRegisted; }

private:
  void registerObserver(int code, const rt::Handler& handler) { command->addObserver(code, handler); }

  ControllerContainer* controllerContainer;
  bool _hasRegisted = false;
};

}  // namespace tarvek
