#pragma once
// Refreshes the server clock, the currencies or the hero behind the busy overlay, then runs the caller's action.
#include <map>

#include "core/GameCommand.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class UpdateController : public orvel::Controller {
public:
  UpdateController(orvel::ICommand* cmd, ControllerContainer* controllers)
      : orvel::Controller(cmd), controllerContainer(controllers) {}

  // An action replaces the one stored under its code; none leaves the stored one in place. The stored
  // action runs after the next successful reply of its code, and only then leaves the table.
  void updateTime(const rt::Handler& action = {}) { refresh(GameCommand::CLOCK_GET_TIME, action); }
  void updateBaseValues(const rt::Handler& action = {}) { refresh(GameCommand::CURRENCY_GET_INFO, action); }
  void updateHeroValues(const rt::Handler& action = {}) { refresh(GameCommand::HERO_GET_INFO, action); }

  /// The one reply callback of the three refreshes.
  void getInfoHandler(const rt::Value& reply, const rt::Value& param);

  const std::map<int, rt::Handler>& updateHandlerDic() const { return _updateHandlerDic; }

private:
  void refresh(int code, const rt::Handler& action);

  ControllerContainer* controllerContainer;
  std::map<int, rt::Handler> _updateHandlerDic;
};

}  // namespace tarvek
