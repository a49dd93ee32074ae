#pragma once
// The tutorial engine: the login decision of how the game opens, the step lists played step by step with
// their overlays on the alert layer, the waits on named events, the battle-action counting that paces the
// prologue, and the "guide" record of the lists started.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/guide/GuideScripts.h"
#include "module/guide/GuideShade.h"
#include "module/guide/GuideTargets.h"
#include "module/util/PlayerRecord.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/Sprite.h"

namespace rt {
class EventDispatcher;
}

namespace tarvek {

class WindowContainer;
class ControllerContainer;
class GuideDiologue;
class GuideBubble;
class GuideMovie;

class GuideController : public orvel::Controller {
public:
  static constexpr const char* kRecordType = "guide";
  /// Loaded from the installed directory only: downloaded files never stand in for it.
  static constexpr const char* kPackage = "assets/guide.pkg";
  static constexpr double kBlockerSize = 108;
  static constexpr double kDialogueMargin = 74;
  static constexpr double kDialogueY = 576;  // 960 × 0.6
  static constexpr double kBubbleY = 435;
  /// Frames a step's screen may stay away after its event (the next page is still being pushed) before
  /// the list ends.
  static constexpr int kGoneFrames = 15;
  enum class Package { NotLoaded, Loading, Loaded, Failed };

  GuideController(orvel::ICommand* command, WindowContainer* windowContainer, ControllerContainer* controllerContainer);
  ~GuideController() override;

  /// Once per run: reads the "guide" record and opens the prologue battle or the main window. Returns at once.
  void judgeLoginGuide();
  /// Starts the named list; false when the done list is absent or holds the name (unless forced). A list
  /// whose first pointing step cannot be played here waits until its screen shows; its name is stored only
  /// once it plays.
  bool startGuide(const std::string& name, bool force = false);
  /// The done list exists and does not hold the name.
  bool judgeGuideExecute(const std::string& name) const;
  /// Plays the next step of the current list; at its end saves when the done list holds its name.
  void play();

  /// Sends the tutorial event on the alert layer inside this call: a step waiting for it reacts before the
  /// caller goes on; with nobody waiting nothing happens.
  void dispatchGuideEvent(const std::string& name);
  /// Takes the current step's overlays away; blockers, the armed wait and the counting stay.
  void endGuide();
  /// Shows the story panel's skip button, if one is on screen. The prologue has reached the player's first
  /// turn: a count reached before it pauses the battle now.
  void showMovieBtn();
  /// The alert module shows a text: the beauty question hands the tutorial over to the beauty screen.
  void alertShown(const std::string& text);

  /// False from a new player's login decision until the opening story text completes.
  bool guideMovieEnd = true;
  /// False from a new player's login decision until the prologue reaches the player's first turn.
  bool guideFightReady = true;
  /// Set once a battle screen has been prepared; then every play ends by sending "readyFight2".
  bool readyFightDispath = false;

  /// The battle is paused at its count and its step waits for the opening text.
  bool heldAtCount() const { return heldAtCount_; }
  /// The closing text's main window is up: "mapguide" starts.
  void startAfterPrologue();
  /// The prologue battle ended without its closing text (or never started): the main window opens.
  void prologueBattleEnded();
  /// The battle screen has closed. What the tutorial held of that battle goes with it (the count, the two-card
  /// check and its blockers, the step blocker); a list whose steps in it were not all played is taken up again
  /// as a restart would take it up.
  void battleClosed();

  // ---- What the engine holds now

  /// The list of tutorials started; undefined until the login decision has read it.
  const rt::Value& guideTypeList() const { return _guideTypeList; }
  const std::string& guideType() const { return _guideType; }
  /// The step played last (undefined before the first).
  const rt::Value& currentStep() const { return step_; }
  /// Steps played since the app started.
  int stepsPlayed() const { return stepsPlayed_; }
  /// Steps left in the current list.
  size_t stepsLeft() const;
  /// The steps of a list as they stand (the chapter step may have been put in front).
  const GuideScripts::Steps* steps(const std::string& name) const;
  bool waiting(const std::string& eventName) const { return waits_.count(eventName) > 0; }
  bool counting() const { return counting_; }
  int count() const { return _count; }
  int pauseCount() const { return _pauseCount; }
  Package package() const { return package_; }
  bool prologueStarted() const { return prologueStarted_; }
  /// The parent of the overlays and the target of their events.
  const std::shared_ptr<rt::Sprite>& layer() const { return layer_; }
  /// Overlays of the current step still shown (the blockers not counted).
  size_t stepOverlayCount() const;
  GuideShade* shade() const { return shade_.get(); }
  GuideDiologue* dialogue() const { return dialogue_.get(); }
  GuideBubble* bubble() const { return bubble_.get(); }
  GuideMovie* movie() const { return movie_.get(); }
  rt::DisplayObject* hand() const { return hand_.get(); }
  rt::DisplayObject* highlight() const { return light_.get(); }
  rt::DisplayObject* catcher() const { return catcher_.get(); }
  rt::DisplayObject* stepBlocker() const { return mask_.get(); }
  /// The two-card check's blocker over hand slot 1 or 2, when laid.
  rt::DisplayObject* cardBlocker(int slot) const;
  /// Lists asked for that wait for their screen, in the order asked.
  std::vector<std::string> waitingLists() const;
  /// The step at the front of the list waits for its target before it shades.
  bool stepHeld() const { return held_; }
  /// The step's overlays are lifted while a story, an alert or an announcement is up.
  bool lifted() const { return lifted_; }


private:
  void readRecord();
  void recordRead(const PlayerRecordRead& read);
  void newPlayer();
  void resume(const rt::Value& stored);
  void resumeWithChapter(const std::string& name);
  /// The stored list again from step `from` (0-based), the chapter step in front; its name stays as stored.
  void resumeFrom(const std::string& name, size_t from);
  /// Opens the main window; once the home page is up, opens the chapter map first when asked, then starts
  /// the list (its name appended unless it is stored already).
  void openMainThen(const std::string& name, bool withMap, bool append = true);

  struct Pending {
    std::string name;
    bool append;  // the name goes into the done list when the list plays
  };
  void queue(const std::string& name, bool append);
  void tryStart();
  void begin(const Pending& p);
  /// Where a step stands with its target (a step without one can always play).
  GuideTargets::Reach reachOf(const rt::Value& step, GuideTargets::Found* found);
  bool underPopUp(const rt::Value& step) const;
  void hold();
  void endList(const rt::Value& step);
  /// The current list ends unplayed: its name leaves the done list if it went in at this start; with `again`
  /// the list waits, whole, for its own screen.
  void dropList(bool again);
  void watch();
  void unwatch();
  void onFrame();
  void lift(bool on);

  void loadPackage();
  void packageLoaded(bool ok, const std::string& error);
  void applyStep(const rt::Value& step);
  static std::shared_ptr<GuideShade> shadeOf(const rt::Value& step);
  void refit();
  void addOverlay(const rt::DisplayObjectPtr& overlay);
  rt::DisplayObjectPtr art(const std::string& className) const;
  void onDialogueTap();
  void lock(const std::string& which);

  void arm(const std::string& name);
  void disarm(const std::string& name);
  void waitFired(const std::string& name);
  void armTwoCardCheck();
  void twoCardSeen(int slot);
  void dropTwoCardCheck();

  void startCounting();
  void stopCounting();
  void onActionReport();
  void resumeBattle();
  void save();

  ControllerContainer* controllerContainer;
  std::shared_ptr<rt::Sprite> layer_;
  std::optional<PlayerRecordReader> reader_;  // made at the first read: the stores are up by then
  std::optional<GuideScripts> scripts_;
  std::map<std::string, GuideScripts::Steps> lists_;
  GuideScripts::Steps* _data = nullptr;
  std::string _guideType;
  std::string _event;
  rt::Value _guideTypeList;
  rt::Value step_;
  int stepsPlayed_ = 0;
  int _index = 0;
  bool saveBlocked_ = false;
  bool prologueStarted_ = false;

  int _count = 0;
  int _pauseCount = 0;
  bool counting_ = false;
  int inReport_ = 0;
  bool heldAtCount_ = false;
  bool _clickCancel = false, _clickCount = false, _clickDispath = false;

  // Held weakly: the picker's and the deck editor's windows are dropped when their pages go, and a wait
  // on a window gone can neither fire nor be taken off it.
  struct Wait {
    std::weak_ptr<rt::EventDispatcher> target;
    uint64_t id;
  };
  /// Where a wait for the name listens: the picker's or the deck editor's window for their own two names,
  /// the layer for every other.
  std::shared_ptr<rt::EventDispatcher> waitTarget(const std::string& name) const;
  std::map<std::string, Wait> waits_;
  std::vector<std::pair<std::string, uint64_t>> twoCardListeners_;
  bool seen_[2] = {false, false};
  std::shared_ptr<GuideMask> blockers_[2];

  std::shared_ptr<GuideShade> shade_;
  std::shared_ptr<GuideUnclickShape> catcher_;
  std::shared_ptr<GuideDiologue> dialogue_;
  rt::DisplayObjectPtr hand_, light_;
  std::shared_ptr<GuideBubble> bubble_;
  std::shared_ptr<GuideMovie> movie_;
  std::shared_ptr<GuideMask> mask_;

  GuideTargets targets_;
  std::vector<Pending> pending_;
  bool appended_ = false;  // the current list's name went into the done list when it started
  int stepOfList_ = 0;
  bool held_ = false;
  int goneFrames_ = 0;
  bool lifted_ = false;
  bool watching_ = false;
  bool countBeforeTurn_ = false;
  bool inBattle_ = false;  // the current list's steps are paced by the battle on screen
  bool twoCardDue_ = false;  // "firstRoundEnd" came: the two-card check listens once the count is reached

  Package package_ = Package::NotLoaded;
  rt::Lifetime alive_;
};

}  // namespace tarvek
