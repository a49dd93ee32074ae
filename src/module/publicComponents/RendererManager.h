#pragma once
// Holder of the render functions of the shared item views and of the card-click action.
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class WindowContainer;
class ControllerContainer;

class RendererManager : public orvel::Controller {
public:
  /// Binds the card detail's show operation; the card detail controller must already be built.
  RendererManager(orvel::ICommand* command, WindowContainer* windowContainer, ControllerContainer* controllerContainer);

  /// The one instance the static render functions use.
  static void setInstance(RendererManager* instance) { instance_ = instance; }
  static RendererManager* getInstance() { return instance_; }

  /// What a tap on a shared card view runs with its view object.
  rt::Handler cardCheckInfoClickHandler;

private:
  static inline RendererManager* instance_ = nullptr;
  WindowContainer* windowContainer;
  ControllerContainer* controllerContainer;
};

}  // namespace tarvek
