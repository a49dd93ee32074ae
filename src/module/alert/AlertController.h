#pragma once
// Alerts and error texts: the hook every decoded message passes through, and the queue of text alerts.
#include <deque>
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class AlertController : public ModuleController {
public:
  /// One queued text alert; alerts show one at a time, in call order.
  struct AlertRecord {
    std::string text;
    rt::Handler confirm;
    rt::Handler cancel;
    bool withCancel = false;
  };

  static constexpr const char* kExitText = "确定退出游戏?";

  explicit AlertController(orvel::ICommand* command = nullptr, orvel::IData* data = nullptr,
                           WindowContainer* windowContainer = nullptr, ResourceContainer* resourceContainer = nullptr,
                           ControllerContainer* controllerContainer = nullptr)
      : ModuleController(command, data, windowContainer, resourceContainer, controllerContainer) {}

  /// Shows the text of an error code; 0 shows nothing.
  virtual void showWindow(int errorNo);
  /// Queues a text alert; confirm (and cancel, when given) run when the player answers.
  void showAlert(const std::string& text, const rt::Handler& confirm = {}, const rt::Handler& cancel = {});
  /// "确定退出游戏?" with confirm and cancel; confirm ends the app.
  void showExit();

  /// The alerts waiting, the one shown first.
  const std::deque<AlertRecord>& queue() const { return queue_; }
  /// The player answers the alert shown: it goes and its handler runs.
  void confirm();
  void cancel();

private:
  void exitGame();
  std::deque<AlertRecord> queue_;
};

}  // namespace tarvek
