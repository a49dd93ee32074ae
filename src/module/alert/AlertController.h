#pragma once
// Alerts and error texts: the hook every decoded message passes through, and the queue of text alerts.
#include <deque>
#include <memory>
#include <string>

#include "container/ModuleController.h"
#include "module/alert/AlertConfig.h"
#include "runtime/core/Handler.h"

namespace rt {
class Event;
}

namespace tarvek {

class AlertView;

class AlertController : public ModuleController {
public:
  /// One queued text alert; alerts show one at a time, in call order.
  struct AlertRecord {
    std::string text;
    rt::Handler confirm;  // bound to its arguments
    rt::Handler cancel;
    rt::Handler hide;  // after the alert has closed, whichever way
    std::string align = "center";
    bool isTop = false;      // on the pop-up layer instead of the alert layer
    bool isConfirm = false;  // one confirm button, no cancel
    bool isMask = false;     // no buttons, and no tap closes it
    /// Either callback given: the confirm and cancel pair, and only a button closes it.
    bool withButtons() const { return !isConfirm && !isMask && (confirm || cancel); }
    /// Without buttons a tap anywhere closes it.
    bool closesOnTap() const { return !isConfirm && !isMask && !withButtons(); }
  };

  static constexpr const char* kExitText = AlertConfig::kExitText;

  explicit AlertController(orvel::ICommand* cmd = nullptr, orvel::IData* gameData = nullptr,
                           WindowContainer* windows = nullptr, ResourceContainer* resources = nullptr,
                           ControllerContainer* controllers = nullptr)
      ;
  ~AlertController() override;

  /// The error hook: queues the code's text as a plain alert; 0, 1000 and codes without a text show
  /// nothing, 502 starts the stamina purchase.
  virtual void showWindow(int errorNo);
  /// What 502 starts: the main window's stamina purchase.
  void setBuyMuscleHandler(const rt::Handler& handler) { buyMuscle_ = handler; }
  /// Queues a text alert: with a confirm or a cancel callback it shows both buttons, else none.
  void showAlert(const std::string& text, const rt::Handler& confirm = {}, const rt::Handler& cancel = {},
                 const rt::Handler& hide = {}, const std::string& align = "center", bool isTop = false);
  /// Queues an alert closed only by its single confirm button.
  void showConfirmAlert(const std::string& text, const rt::Handler& confirm = {});
  /// Queues an alert that no tap closes; it holds back every later request.
  void showMaskAlert(const std::string& text);
  /// "确定退出游戏?" with confirm and cancel; confirm ends the app.
  void showExit();
  /// Replaces the message of the alert shown, whatever its form; nothing when none shows.
  void updateAlert(const std::string& text);
  /// The hint "点击返回" shows in this and every later alert.
  void showClickTips();
  bool clickTipsShown() const { return clickTips_; }
  /// The message sits 80 px lower, with no side margins, in this and every later alert.
  void setAlertTextMid();
  /// Registers the window's tap handling once; a mask alert undoes it, and the next alert does it again.
  void init();

  /// The alert shown first (while one shows), then those waiting.
  const std::deque<AlertRecord>& queue() const { return queue_; }
  /// An alert is up: its window is on a layer and visible (without a window container, one is taken off
  /// the queue and not yet closed).
  bool alertShowing() const;
  AlertView& view() { return *view_; }
  /// The player taps the confirm (or the single confirm) button: confirm runs, the alert goes, then hide.
  void confirm();
  /// The cancel button of a pair: cancel runs, the alert goes, then hide.
  void cancel();
  /// A tap on the window outside the buttons: closes a button-less alert only.
  void tap();

private:
  void exitGame();
  void request(AlertRecord record);
  /// Shows the oldest request unless an alert is up.
  void showNext();
  /// Alerts show in a window; without one (no window container, no kit) they only queue.
  bool hasWindow() const;
  void present(const AlertRecord& record);
  void unregisterTaps();
  void onWindowClick(rt::Event& e);
  /// The message in the middle of the panel's 300 px band, however many lines it has.
  void centreText();
  void placeText();
  void takeWindowOff();
  /// An alert of the form is up and not already closing.
  bool upFor(bool (*form)(const AlertRecord&)) const;
  /// first runs while the window is still up; then the window goes, then hide runs and the queue moves on.
  void close(rt::Handler AlertRecord::*first);
  std::deque<AlertRecord> queue_;
  /// The front of the queue is on the screen.
  bool shown_ = false;
  bool closing_ = false;
  bool registered_ = false;
  bool clickTips_ = false;
  bool textMid_ = false;
  rt::Handler buyMuscle_;
  std::unique_ptr<AlertView> view_;
};

}  // namespace tarvek
