#pragma once
// The base of the feature controllers built with the full argument list: it keeps what they were built with.
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"

namespace tarvek {

class WindowContainer;
class ResourceContainer;
class ControllerContainer;

class ModuleController : public orvel::Controller {
public:
  ModuleController(orvel::ICommand* command, orvel::IData* data, WindowContainer* windowContainer,
                   ResourceContainer* resourceContainer, ControllerContainer* controllerContainer)
      : orvel::Controller(command),
        data(data),
        windowContainer(windowContainer),
        resourceContainer(resourceContainer),
        controllerContainer(controllerContainer) {}

protected:
  orvel::IData* data;
  WindowContainer* windowContainer;
  ResourceContainer* resourceContainer;
  ControllerContainer* controllerContainer;
};

}  // namespace tarvek
