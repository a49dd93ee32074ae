#pragma once
// Alerts and error texts: the hook every decoded message passes through, and the queue of text alerts.
#include <deque>
#include <memory>
#include <string>

#include "container/ModuleController.h"
#include "module/achievement/AchievementVo.h"
#include "module/alert/AlertConfig.h"
#include "module/alert/AlertModel.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "module/util/RichText.h"

namespace rt {
class Event;
}
namespace ulvar {
class Component;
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
    /// The same text, form and callbacks: queued again it would only be tapped through twice.
    bool sameAs(const AlertRecord& o) const;
  };

  static constexpr const char* kExitText = AlertConfig::kExitText;
  /// The unlock ids the new-feature dialog announces with a text instead of an icon.
  static constexpr int kUnlockFriend = 5;
  static constexpr int kUnlockArmySystem = 9;
  /// The system notice's big type of reached achievements.
  static constexpr int kAchievementNotice = 2;

  explicit AlertController(orvel::ICommand* cmd = nullptr, orvel::IData* gameData = nullptr,
                           WindowContainer* windows = nullptr, ResourceContainer* resources = nullptr,
                           ControllerContainer* controllers = nullptr);
  ~AlertController() override;

  /// The error hook: queues the code's text as a plain alert; 0, 1000 and codes without a text show
  /// nothing, 502 starts the stamina purchase.
  virtual void showWindow(int errorNo);
  /// What 502 starts: the main window's stamina purchase.
  void setBuyMuscleHandler(const rt::Handler& handler) { buyMuscle_ = handler; }
  /// Queues a text alert: with a confirm or a cancel callback it shows both buttons, else none. An alert the
  /// same as one up or waiting is not queued again.
  void showAlert(const std::string& text, const rt::Handler& confirm = {}, const rt::Handler& cancel = {},
                 const rt::Handler& hide = {}, const std::string& align = "center", bool isTop = false);
  /// The same with text from outside in it (names, messages): only the builder's own markup is markup.
  void showAlert(const RichText& text, const rt::Handler& confirm = {}, const rt::Handler& cancel = {},
                 const rt::Handler& hide = {}, const std::string& align = "center", bool isTop = false);
  /// Takes every alert of this text off the queue: those waiting uncalled, the one up as a tap closes it.
  void closeAlerts(const std::string& text);
  /// Queues an alert closed only by its single confirm button.
  void showConfirmAlert(const std::string& text, const rt::Handler& confirm = {});
  /// Queues an alert that no tap closes; it holds back every later request.
  void showMaskAlert(const std::string& text);
  /// "确定退出游戏?" with confirm and cancel; confirm ends the app.
  void showExit();
  /// Replaces the message of the alert shown, whatever its form; with none shown only the window's text,
  /// which the next alert overwrites.
  void updateAlert(const std::string& text);
  /// The hint "点击返回" shows in this and every later alert.
  void showClickTips();
  bool clickTipsShown() const { return clickTips_; }
  /// The message sits 80 px lower, with no side margins, in this and every later alert.
  void setAlertTextMid();
  /// Registers the window's tap handling once; a mask alert undoes it, and the next alert does it again.
  void init();

  // ---- The dialogs: none is queued; each shows at once on top of the alert layer.

  /// A cost question: confirm and cancel both get params; the charge button runs neither and opens the
  /// events window's charge tab. A second call while it is open refills it and replaces both callbacks.
  void showChargeAlert(const std::string& content, const rt::Handler& confirmHandler = {},
                       const rt::Handler& cancelHandler = {}, const rt::Args& params = {});
  void showChargeAlert(const RichText& content, const rt::Handler& confirmHandler = {},
                       const rt::Handler& cancelHandler = {}, const rt::Args& params = {});
  /// Today's purchases are used up: count after "今日可用:", "/" maxCount, cost per use; check-VIP runs
  /// showVipHandler, then opens the VIP page.
  void showVipAlert(const std::string& text, int frame, int count, int maxCount, int cost,
                    const rt::Handler& showVipHandler = {});
  /// A text with a become-VIP and a cancel button.
  void showSimpleVipAlert(const std::string& text);
  /// A pick list; selectedHandler gets (the entry under the bar, the first visible row); index is the row
  /// scrolled to first.
  void showChooseAlert(const std::vector<ChooseAlertVoPtr>& selections, const rt::Handler& selectedHandler, int index);
  /// Takes the choice dialog off the screen, keeping it built.
  void closeChooseAlert();
  /// Announces a feature opened by a level-up: try-it runs connectFun (with connectParams), and either
  /// button takes the dialog off before closeHandler runs.
  void showNewActiveAlert(int unlockType, const rt::Handler& connectFun, const rt::Args& connectParams,
                          const rt::Handler& closeHandler);
  /// Observer of the system notice push: achievements reached (big type 2) wait for the achievements page.
  void showAchievementAlert(const rt::Value& rc, const rt::Value& ob);
  /// Shows the newest pending achievement, or takes the notice off when none is left; a tap shows the next.
  void checkAchievement();
  size_t pendingAchievements() const { return pendingAchievements_.size(); }

  /// A sort pop-up of a SortType kind; selectedHandler gets (entry, position, skin) of the button tapped.
  /// Any other kind shows nothing, though the callback is still replaced. selections is not used: the
  /// pop-up builds its own list when a choice is made.
  void showSort(const std::string& type, const std::vector<ChooseAlertVoPtr>& selections,
                const rt::Handler& selectedHandler);

  AlertModel& model() { return model_; }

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
  void addOnAlertLayer(const std::shared_ptr<ulvar::Component>& window);
  void chargeConfirm();
  void chargeCancel();
  void chargeToCharge();
  void vipCheck();
  void vipCancel();
  void vipSimpleCheck();
  void vipSimpleCancel();
  void chooseSelected();
  void newActiveClose();
  void newActiveTaste();
  void armSortPopups();
  void sortTapped(const std::string& type, rt::Event& e);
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
  /// Owns the deferred placing of the text, which may come after the controller is gone.
  rt::Lifetime life_;
  /// The front of the queue is on the screen.
  bool shown_ = false;
  bool closing_ = false;
  bool registered_ = false;
  bool clickTips_ = false;
  bool textMid_ = false;
  rt::Handler buyMuscle_;
  std::unique_ptr<AlertView> view_;
  AlertModel model_;

  rt::Handler chargeConfirm_;
  rt::Handler chargeCancel_;
  rt::Handler vipHandler_;
  /// The one pending choice: the choice dialog's and the sort pop-ups'.
  rt::Handler chooseHandler_;
  rt::Handler newActiveConnect_;
  rt::Handler newActiveClose_;
  int newActiveType_ = 0;
  /// The sort pop-ups whose taps are handled, by kind.
  std::vector<AchievementVoPtr> pendingAchievements_;
};

}  // namespace tarvek
