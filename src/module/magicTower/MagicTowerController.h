#pragma once
// The tower: the list of towers with their resets, one tower's layer page with its stair of chests and
// guards, the turntable that spins for a chest's reward, and the guard battles.
#include <cstdint>
#include <set>
#include <string>

#include "container/ModuleController.h"
#include "module/magicTower/MagicTowerModel.h"
#include "module/magicTower/MagicTowerView.h"
#include "module/util/PageOpening.h"
#include "module/util/TapGuard.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::magicTower {
class MagicTowerItemRendererUI;
class MagicTowerPageItemRendererUI;
}  // namespace module::magicTower

class MagicTowerController : public ModuleController {
public:
  MagicTowerController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                       ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the tower list (also its re-show function).
  virtual void showWindow();

  MagicTowerModel& model() { return model_; }
  MagicTowerView& view() { return view_; }
  int32_t towerId() const { return _towerId; }
  bool itemClicked() const { return _itemClicked; }
  bool rewardsDone() const { return _rewardsDone; }
  /// The pointer's end angle for a reply's turntable sector.
  static double pointerAngle(const rt::Value& rewardIndex);

private:
  // ---- The tower list
  void refillList();
  void listReplied();
  void renderTower(module::magicTower::MagicTowerItemRendererUI* row, const rt::Value& item);
  void towerTapped(ulvar::ListClickEvent* click);
  void levelAlert(const MagicTowerItemRendererVo& vo);
  void paidReset(const MagicTowerItemRendererVo& vo);
  void sendReset(int32_t towerId);

  // ---- The layer page
  void openLayer();
  void fillLayer();
  void renderCell(module::magicTower::MagicTowerPageItemRendererUI* cell, const rt::Value& item);
  void wireCell(module::magicTower::MagicTowerPageItemRendererUI* cell);
  void layerRefresh();
  void chestTapped(module::magicTower::MagicTowerPageItemRendererUI* cell);
  void guardTapped(module::magicTower::MagicTowerPageItemRendererUI* cell);
  void startGuardBattle();
  void shopTapped();
  void deckTapped();

  // ---- The turntable
  void spin();
  void showChestRewards();
  void rewardsShown();
  void turnplateTapped();

  MagicTowerModel model_;
  MagicTowerView view_;
  int32_t _towerId = 0;
  bool _itemClicked = false;
  bool _rewardsDone = false;
  rt::Value chestReply_;
  std::string fightId_;
  // Cell views of the layer window whose taps are wired.
  std::set<const void*> wired_;
  // The list's and the layer page's openings: a late reply after the player left pushes nothing.
  PageOpening opening_;
  TapGuard layerAsked_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
