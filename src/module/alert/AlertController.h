#pragma once
// Alerts and error texts. For now only the hook that every decoded message passes through.
#include "orvel/game/Controller.h"

namespace tarvek {

class AlertController : public orvel::Controller {
public:
  explicit AlertController(orvel::ICommand* command = nullptr) : orvel::Controller(command) {}

  /// Shows the text of an error code; 0 shows nothing.
  virtual void showWindow(int errorNo);
};

}  // namespace tarvek
