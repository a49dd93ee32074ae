#pragma once
// Alerts and error texts: the hook every decoded message passes through, and the queue of text alerts.
#include <deque>
#include <string>

#include "container/ModuleController.h"
#include "module/alert/AlertConfig.h"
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

  static constexpr const char* kExitText = AlertConfig::kExitText;

  explicit AlertController(orvel::ICommand* cmd = nullptr, orvel::IData* gameData = nullptr,
                           WindowContainer* windows = nullptr, ResourceContainer* resources = nullptr,
                           ControllerContainer* controllers = nullptr)
      : ModuleController(cmd, gameData, windows, resources, controllers) {}

  /// The error hook: queues the code's text as a plain alert; 0, 1000 and codes without a text show
  /// nothing, 502 starts the stamina purchase.
  virtual void showWindow(int errorNo);
  /// What 502 starts: the main window's stamina purchase.
  void setBuyMuscleHandler(const rt::Handler& handler) { buyMuscle_ = handler; }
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
  rt::Handler buyMuscle_;
};

}  // namespace tarvek
