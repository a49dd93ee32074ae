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
  ModuleController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                   ResourceContainer* resources, ControllerContainer* controllers)
      : orvel::Controller(cmd),
        data(gameData),
        windowContainer(windows),
        resourceContainer(resources),
        controllerContainer(controllers) {}

protected:
  orvel::IData* data;
  WindowContainer* windowContainer;
  ResourceContainer* resourceContainer;
  ControllerContainer* controllerContainer;
};

}  // namespace tarvek
