#pragma once
// The live territory battlefield: the two camps of a joined or watched battle, kept current by the member
// pushes, the countdown to the battle, leaving, and the replay of the finished battle's record.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/armyBattle/fight/ArmyBattleFightModel.h"
#include "module/armyBattle/fight/ArmyBattleFightView.h"
#include "module/armyBattle/fight/ArmyFightAction.h"
#include "module/armyBattle/fight/ArmyFightBattleField.h"
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
class FrameClip;
}

namespace tarvek {

class ControllerContainer;

class ArmyBattleFightController : public orvel::Controller {
public:
  static constexpr const char* kResourceType = "TYPE_ARMY_BATTLE";
  /// Seconds of the replay's steps are multiplied by this.
  static constexpr double kPlaySpeed = 1;

  /// One member of a camp as the join and watch replies list it.
  struct Member {
    std::string name;
    int32_t militaryRankType = 0;
  };
  struct Camp {
    std::string corpsName;
    std::vector<Member> members;
  };

  ArmyBattleFightController(orvel::ICommand* cmd, orvel::IData* gameData, ControllerContainer* controllers);
  ~ArmyBattleFightController() override;

  /// Opens the battlefield of a territory: joining (true, 3003) or watching (false, 3004).
  void showWindow(int32_t configId, bool joinFight);
  /// Observer of the camp push: a member joins or leaves a camp of the battle joined or watched.
  void onCampFighterChange(const rt::Value& message, const rt::Value& param);
  /// Observer of the battle push: the record is replayed once no countdown runs.
  void fightDataHandler(const rt::Value& message, const rt::Value& param);

  ArmyBattleFightView& view() { return view_; }
  const std::vector<Camp>& warInfo() const { return warInfo_; }
  bool isCountDown() const { return isCountDown_; }
  int32_t lastTime() const { return lastTime_; }
  bool playFightingCartoon() const { return playFightingCartoon_; }
  /// The record waiting for its replay, or being replayed; undefined when none.
  const rt::Value& record() const { return rc_; }
  /// The replay's members and fields while it plays; null otherwise.
  const ArmyFightBattleField* battleField() const { return battleField_.get(); }
  const std::vector<ArmyFightAction>& actions() const { return actions_; }
  /// The action running.
  size_t actionIndex() const { return actionIndex_; }
  /// The replay's own tweens and delayed calls are owned by this.
  const rt::Lifetime& replayLife() const { return replay_; }

private:
  void campsReplied(const rt::Value& content);
  void drawCamps();
  void renderMember(module::armyBattle::fight::ArmyBattleFightWatchItemRendererUI* row, const rt::Value& item);
  void startCountDown();
  void countDownTick();
  void countDownPlayed(double generation);
  void leave();
  void setMapMouse(bool on);

  // The replay.
  void startReplay();
  void replayLoaded();
  void buildViews();
  void setListsVisible(bool on);
  void runAction(size_t index);
  void next();
  void lineUp(const rt::Value& args);
  void intoBattle(const std::string& id);
  void tidy();
  void fightProcess(const rt::Value& args);
  void fightResult(const rt::Value& args);
  void outBattle(const std::string& id);
  /// Shows text on the member's field figure: in over 0.1 s, kept 0.6 s, out over 0.1 s, from `delay`.
  void flashText(ArmyFightFighter& f, const std::string& text, double delay);
  void showWinner();
  void replayOver();
  rt::Point campSlot(int corpsIndex, double k) const;
  rt::Point fieldSlot(const ArmyFightField& field) const;
  void move(const std::shared_ptr<rt::DisplayObject>& view, rt::Point to, double seconds, double delay = 0);
  void fade(const std::shared_ptr<rt::DisplayObject>& view, double alpha, double seconds, double delay = 0);
  void after(double seconds, std::function<void()> fn);
  /// How long a clip played from its first frame to its last takes on the loop's frames.
  static double playSeconds(const ulvar::FrameClip& clip);

  orvel::IData* data;
  ControllerContainer* controllerContainer;
  ArmyBattleFightModel model_;
  ArmyBattleFightView view_;

  int32_t configId_ = 0;
  bool joinFight_ = false;
  std::vector<Camp> warInfo_;
  bool hasWarInfo_ = false;
  bool wired_ = false;
  bool isCountDown_ = false;
  int32_t lastTime_ = 0;
  double countDownGeneration_ = 0;
  bool playFightingCartoon_ = false;

  rt::Value rc_;
  std::deque<rt::Value> queued_;
  std::unique_ptr<ArmyFightBattleField> battleField_;
  std::vector<ArmyFightAction> actions_;
  size_t actionIndex_ = 0;
  rt::Value winCorpsId_;

  rt::Lifetime alive_;
  rt::Lifetime replay_;
};

}  // namespace tarvek
