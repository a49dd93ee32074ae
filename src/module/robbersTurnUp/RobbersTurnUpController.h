#pragma once
// The robber screen shown after a robber appeared while exploring: its strength, the time until it escapes
// and the player's kill cool-down, with the fight, the cool-down's end for crystals and the friend search.
#include "container/ModuleController.h"
#include "module/robbersTurnUp/RobbersTurnUpModel.h"
#include "module/robbersTurnUp/RobbersTurnUpView.h"
#include "module/util/CountdownText.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

class RobbersTurnUpController : public ModuleController {
public:
  RobbersTurnUpController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                          ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the robber screen; it fetches the robber itself.
  virtual void showWindow();

  RobbersTurnUpView& view() { return view_; }
  /// The robber shown; null before the first filling.
  const RobbersTurnUpVoPtr& robber() const { return vo_; }
  /// The price the clearing offer names now.
  int64_t clearPrice() const;
  bool fightStarted() const { return fightStarted_; }

private:
  /// 2302 then 2303, whatever their errno, then the screen filled and pushed; the resource group first when
  /// asked.
  void load(bool withResources);
  void reload();
  void fill();
  /// The page stack comes back to the screen: after a fight it leaves to the page below.
  void reShow();
  void leave();
  void reduceTapped();
  void clearCoolDown();
  void fightTapped();
  void startFight();
  void fightEnded();
  void addFriendTapped();

  RobbersTurnUpModel model_;
  RobbersTurnUpView view_;
  RobbersTurnUpVoPtr vo_;
  CountdownText escape_;
  CountdownText coolDown_;
  bool fightStarted_ = false;
  /// A clear spends crystals: no other goes until its reply or the next showing.
  SpendGuard clearing_;
  bool hasRecord_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
