#pragma once
// The devil-god invasion: the boss page with its fight and cool-down, the live hit points, the rank and the
// trophies.
#include "container/ModuleController.h"
#include "module/devilGod/DevilGodModel.h"
#include "module/devilGod/DevilGodView.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

class DevilGodController : public ModuleController {
public:
  DevilGodController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                     ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the boss page from fresh replies; also its re-show and the end of its battle.
  virtual void showWindow();
  /// Observer of the hit-point push: the message is ignored; the boss is fetched again.
  void updateHandler(const rt::Value& message, const rt::Value& param);
  /// The rank page (2404, then the role infos of its names).
  void showRank();
  /// The trophies page.
  void showTrophies();

  DevilGodView& view() { return view_; }
  DevilGodModel& model() { return model_; }

private:
  void reload();
  void pushPage();
  void leavePage(double showing);
  void listHandler(const rt::Value& reply, const rt::Value& param);
  void reduceTapped();
  void reduceConfirmed();
  void fightTapped();
  void fightReplied();
  void cardTapped(rt::Event& e);
  void showCardGroup();
  void showStore();
  void pushRank();
  void pushTrophies();
  void rankMoved();
  void renderRank(module::devilGod::DevilRankItemRendererUI* row, const rt::Value& data);
  void renderTrophy(module::devilGod::DevilWarTrophiesItemRendererUI* row, const rt::Value& data);
  void trophyTapped(ulvar::ListClickEvent* click);

  DevilGodModel model_;
  DevilGodView view_;
  bool rolesCame_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
