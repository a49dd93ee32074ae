#pragma once
#include "orvel/core/interfaces/ICommand.h"

namespace orvel {

/// Base of every feature controller; its requests go through command.
class Controller {
public:
  explicit Controller(ICommand* cmd) : command(cmd) {}
  virtual ~Controller() = default;

protected:
  ICommand* command;
};

}  // namespace orvel
