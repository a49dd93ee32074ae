#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/fight/DirectFight.h"
#include "module/fight/FightEve.h"
#include "module/fight/FightModel.h"
#include "module/fight/FightResult.h"
#include "module/fight/FightStrategy.h"
#include "module/fight/FightTipVo.h"
#include "module/fight/FightView.h"
#include "module/util/BusyRequest.h"
#include "runtime/core/Handler.h"
#include "module/loader/LoaderController.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace rt {
class MouseEvent;
class DisplayObject;
}  // namespace rt

namespace tarvek {

class BattleUI;
class FightHeadItemRendererUI_1;

/// The battle control: the one door through which every feature starts a battle, interactive or replayed;
/// it also runs the player's turns, auto fight, speed and skip on the battle screen.
class FightController : public ModuleController {
public:
  using Callback = std::function<void()>;

  FightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                  ResourceContainer* resources, ControllerContainer* controllers);
  ~FightController() override;

  /// Starts a battle of the kind: loads the battle packages, sets up the screen and runs it by kind.
  virtual void showView(const std::string& fightType, const std::string& fightId = "",
                        const rt::Handler& fightEndHandler = {}, const rt::Handler& rewardsEndHandler = {});
  bool getHasWin() const { return result_.getHasWin(); }
  void setIds(int32_t chapterId, int32_t stageId, int32_t clashIndex);
  void setResultCondition(const std::string& condition) { _condition = condition; }
  /// The strategy replays of the stage at these wire positions.
  void showStrategy(int32_t chapterIndex, int32_t stageIndex) { strategy_.showStrategy(chapterIndex, stageIndex); }
  /// Disables (true) or enables the open screen's auto-fight button; a disabled one also offers no turn.
  void setAutoFightBtnState(bool disable = false);
  /// Ends the open battle screen; nothing with none open. Late replies of the battle are dropped.
  void close();

  /// Has the playback set up a screen; the callback starts the battle on it.
  void prepare(Callback callback, bool autoShow = true);
  void showTip();
  /// An interactive battle on the prepared screen; without a wait callback the player's turn opens.
  void fight(const std::string& fightId, Callback callback, bool automatic, bool skippable,
             Callback waitCallback = nullptr);
  /// A replay of a whole record on the prepared screen.
  void play(const rt::Value& record, Callback callback);
  /// The prologue battle of a new player.
  void eveFightShow() { eve_.eveFightShow(); }
  /// The end of every battle started by showView: the battle screen closes and the kind's result window opens.
  virtual void showResult();

  const std::string& fightType() const { return _fightType; }
  const std::string& fightId() const { return _fightId; }
  const rt::Handler& fightEndHandler() const { return _fightEndHandler; }
  const rt::Handler& rewardsEndHandler() const { return _rewardsEndHandler; }
  FightModel& model() { return model_; }
  FightView& view() { return view_; }
  FightResult& result() { return result_; }
  FightEve& eve() { return eve_; }

  std::string currentFightId;
  Callback finishCallback;
  BattleUI* battleUI = nullptr;
  std::unique_ptr<DirectFight> directFight;
  std::vector<std::string> enterFieldIds;
  int32_t ap = 0;

protected:
  std::string _fightType;
  std::string _fightId;
  rt::Handler _fightEndHandler;
  rt::Handler _rewardsEndHandler;
  int32_t _chapterId = 0;
  int32_t _stageId = 0;
  int32_t _clashIndex = 0;
  std::string _condition;
  std::unique_ptr<FightTipVo> _clickTipVo;
  rt::TimerId _tipTimer = 0;

  /// The opening tip's timer and the tap tips go after a result window, with the stage context.
  void dropTips();

private:
  void startByKind();
  /// The music becomes the battle track.
  void battleTrack();
  void playerTurn();
  void updateCanEnterField();
  void directEnterField(FightHeadItemRendererUI_1& item);
  void scrollFieldRows();
  void updateAttackButtons();
  void clearHand();
  std::vector<std::shared_ptr<FightHeadItemRendererUI_1>> handItems() const;

  void onScreenTap(rt::MouseEvent& e);
  void onHandTap(double x, double y);
  bool onFieldTap(double x, double y);
  void startFight();
  void roundOver();
  void autoFight();
  void skip();
  void speed(bool fast);
  void showSoldier(const rt::Value& soldier, bool rune);
  void tipTapped();
  void actionPressed();
  void showTipText(const std::string& text);
  void hideTip();
  void sendTurn(const rt::Value& ids);
  /// The poll gave up: the battle ends as if finished, and the screen goes when the end left it open.
  void pollFailed();
  void turnSent();
  void autoSent(const rt::Value& reply);

  FightModel model_;
  FightView view_;
  FightResult result_;
  FightEve eve_;
  FightStrategy strategy_;
  bool skippable_ = false;
  int32_t turnAp_ = 0;
  // The tip box, held while it is off the screen.
  std::shared_ptr<rt::DisplayObject> tipBox_;  // the action points the turn opened with
  rt::Lifetime battleLife_;
  // The turn's cards and the switch to auto fight; their replies go with the battle.
  BusyRequest turnAsk_;
  BusyRequest autoAsk_;
};

}  // namespace tarvek
