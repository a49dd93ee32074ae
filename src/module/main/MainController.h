#pragma once
// The main window: its header (hero header, values bar, notice bar, back button), the page back stack,
// the pop-up helpers, the header values with the level tracking, and the stamina purchase.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainModel.h"
#include "module/main/MainView.h"
#include "module/main/WindowData.h"
#include "module/rewards/RewardsItemVo.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"

namespace tarvek {

namespace module::publicComponents {
class ValueItemRendererUI;
}

class MainController : public ModuleController {
public:
  /// The stack is cut back to its last kTrimTo records when it reaches kTrimAt.
  static constexpr size_t kTrimAt = 101;
  static constexpr size_t kTrimTo = 81;
  static constexpr double kPageWidth = 640;
  static constexpr double kPageHeight = 720;
  /// The page area lies under the header, at the bottom of the 640 × 960 frame.
  static constexpr double kPageTop = 960 - kPageHeight;
  /// A failed hero or currency refresh of showWindow is sent again this often before the window opens
  /// with what the stores hold.
  static constexpr int kShowRetries = 3;

  MainController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);
  ~MainController() override;

  // ---- The window and the page stack

  /// Opens the main window and the home page after sign-in: loads "TYPE_MAIN", refreshes the hero (901)
  /// and the currencies (500), then sends 201, 102 and 3601, fills the header and opens the home page, which
  /// runs guideCallback at the end of its show.
  void showWindow(const rt::Handler& guideCallback = {});
  /// showWindow was called.
  bool windowShown() const { return windowShown_; }
  /// The main window is on the system layer.
  bool hasInit() const { return _hasInit; }

  /// Pushes a page. Pushed again over itself (the same re-show function) it only takes the new style and
  /// hide function: nothing on screen changes. The same window under another re-show function (a tab
  /// switch) is a new record over its old one, the window left where it is.
  void addPageWindow(ulvar::ComponentPtr window, const std::string& style = "", const rt::Handler& showFun = {},
                     const rt::Handler& hideFun = {}, bool isShowBackButton = true);
  /// addPageWindow with the record's tag and drop function (what PageLife::push sends).
  void pushPage(WindowData page, bool isShowBackButton = true);
  /// True only while a hide function runs for a page that stays on the stack under the new one (covered),
  /// false for a page popped off it.
  bool hidingCovered() const { return hidingCovered_; }
  /// The window being pushed while a hide function runs.
  const ulvar::Component* coveringWindow() const { return covering_; }
  /// Pops the shown page and runs the re-show function of the page below, skipping records that have none
  /// (down to the home page). True when the page re-shown is the home page.
  bool goBack(bool isForce = false);
  /// Back from that page, however many pages were pushed over it since: they go with it and the page it
  /// came from shows again (an end handler's back). A page no longer on the stack: one step back.
  bool goBackTo(const WindowDataPtr& page);
  /// Empties the stack and re-shows the home page.
  void goToTop();
  /// The device back key: the back button's tap where a player could tap it now. False on the home page,
  /// where the key is the application's (the exit dialog); true, doing nothing, while something covers the
  /// back button (a pop-up, an alert, the busy overlay).
  bool backKey();

  /// Puts the view on the pop-up layer; while any is up the pages beneath take no taps.
  void popUp(const ulvar::ComponentPtr& view);
  void addOnTopLayer(const ulvar::ComponentPtr& view) { popUp(view); }
  /// Takes the view off its parent; with no pop-up of popUp() left up, the back button is put back as the
  /// page under them had it when the first opened (left alone when another page was pushed meanwhile).
  void removePopUp(const ulvar::ComponentPtr& view);
  bool backVisible();
  void setEnableGoBack(bool b) { setBackVisible(b); }
  void setBackVisible(bool b);
  /// Pointer input of the whole window container, for itself and its children.
  void setMouseEnable(bool on);
  void removeLowerLayers();
  void recoverLowerLayers();
  /// Input on, back button hidden.
  void reset();

  // ---- Header values and level tracking

  /// Refreshes the currencies (500), fills the values bar, then runs doneHandler once, on that refresh's own
  /// reply (calls made meanwhile each run theirs).
  void updateBaseValues(const rt::Handler& doneHandler = {});
  /// Refreshes the hero (901), redraws the hero header, then runs doneHandler once.
  void updateHeroData(const rt::Handler& doneHandler = {});
  void updateHeroTextData();
  /// Observer of the value push -2600.
  void updateHandler(const rt::Value& message, const rt::Value& param);
  void setCurrentGroupName(const std::string& name);
  void setMagicVisible(bool b);
  bool getIsLevelChange() const { return _oldLevel != _newLevel; }
  int getOldLevel() const { return _oldLevel; }
  int getNowLevel() const { return _newLevel; }
  void clearLevel() { _oldLevel = _newLevel; }
  /// The latest level-up item, forgotten on reading.
  RewardsItemVoPtr getLevelUpVo();
  /// The stamina purchase: price, VIP gate, charge dialog, then 930 and a hero refresh.
  void showBuyMuscle();

  // ---- For the screens and tests that look in

  /// Null when the window could not be built.
  module::main::MainWindowUI* window() { return view_.window(); }
  const std::vector<WindowDataPtr>& windowList() const { return _windowList; }
  const WindowDataPtr& homeRecord() const { return _menuVo; }
  const WindowDataPtr& shownRecord() const { return _hideVo; }
  const WindowDataPtr& belowRecord() const { return _showVo; }

private:
  void mainGroupLoaded();
  void refreshForShow(int code);
  void showRefreshReplied(const rt::Value& reply, const rt::Value& param);
  void mainDataReady();
  void openMain();
  void wireOnce();
  void onBackClick();
  /// The tutorial's steps for the page the back button takes off, by its kind.
  void leavingByBack(const WindowData& shown);
  /// Tells records that left the stack without being shown (emptied, trimmed, passed over).
  void dropRecords(const std::vector<WindowDataPtr>& records);
  void onAddMuscleClick();
  /// Forgets pop-ups taken off by other means.
  void prunePopUps();
  /// The last pop-up went: page input and the back button come back as the page had them.
  void popUpsGone();
  void holdPageInput(bool hold);
  void watchPopUps();

  void fillBaseValues();
  void setValueItem(module::publicComponents::ValueItemRendererUI* item, const std::string& text);
  void setExperience(int32_t experience, int32_t maxExp);
  void buyMuscleConfirmed();
  void buyMuscleReplied(const rt::Value& reply, const rt::Value& param);

  MainView view_;
  MainModel model_;

  std::vector<WindowDataPtr> _windowList;
  WindowDataPtr _menuVo;
  WindowDataPtr _hideVo;
  WindowDataPtr _showVo;
  bool _hasInit = false;
  bool hidingCovered_ = false;
  const ulvar::Component* covering_ = nullptr;
  bool windowShown_ = false;
  /// The pop-ups of popUp() still up, the back button and the page shown when the first opened.
  std::vector<std::weak_ptr<ulvar::Component>> popUps_;
  bool backUnderPopUps_ = false;
  std::weak_ptr<WindowData> pageUnderPopUps_;
  rt::ListenerId popUpWatch_ = 0;
  rt::Handler guideCallback_;
  int showRetries_ = 0;
  LoaderController::Wait openWait_;
  /// The opening's refreshes, ended when the window opens.
  rt::Lifetime opening_;

  int _oldLevel = INT_MAX;
  int _newLevel = INT_MAX;
  RewardsItemVoPtr _updateVo;
};

}  // namespace tarvek
