#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "container/ModuleController.h"
#include "module/armyBattle/ArmyBattleChooseModel.h"
#include "module/armyBattle/ArmyBattleChooseView.h"
#include "module/armyBattle/ArmyBattleFieldVo.h"
#include "module/util/RichText.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

/// The territory war map: the territories in their states, the battle times, what a tap on a territory
/// leads to (notices, the join window, the occupation countdown) and the bidding.
class ArmyBattleChooseController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_ARMY_BATTLE";
  static constexpr double kRefreshMs = 60000;

  ArmyBattleChooseController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                             ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the map: the resource group, then 2901, 3001 and, in a corps, 2918; also the page's re-show.
  virtual void showWindow();
  /// Switches the map's taps on or off (the battlefield's window covers the map).
  void setViewMouseEnable(bool on);

  ArmyBattleChooseView& view() { return view_; }
  ArmyBattleChooseModel& model() { return model_; }
  /// The territory of the last tap; none after a press on no territory.
  const std::optional<ArmyBattleFieldVo>& handled() const { return handled_; }
  /// The price the bid window shows and its start price.
  int64_t price() const { return price_; }
  int64_t startPrice() const { return startPrice_; }

private:
  // The map.
  void fetch(const rt::LifetimeRef& owner, bool busy);
  void fetchDetail(const rt::LifetimeRef& owner, bool busy);
  void drawMap();
  void refresh();
  void itemClick(int slot);
  /// A text alert with taps off until it closes.
  void notice(const RichText& text);
  void noticeClosed();
  void showOccupation();
  void occupationTick();
  void occupationClosed();
  RichText occupationText() const;
  void openJoinWindow();
  void joinOrWatch(bool join);
  void closeJoinWindow();

  // The bidding.
  void openApplyList();
  void renderApplyRow(ArmyBattleChooseView::ApplyRow* row, const rt::Value& item);
  void closeApplyList();
  void applyFromList();
  void addPrice();
  void reducePrice();
  void setPrice(int64_t price);
  void openPriceInput();
  void confirmPriceInput();
  void closePriceInput();
  void sendBid();
  void closeApplyWindow();

  ArmyBattleChooseModel model_;
  ArmyBattleChooseView view_;
  std::optional<ArmyBattleFieldVo> handled_;
  int64_t price_ = 0;
  int64_t startPrice_ = 0;
  int64_t topBid_ = 0;
  bool hasBid_ = false;
  PageLife::Showing refreshShowing_ = 0;
  rt::Lifetime alive_;
  rt::Lifetime occupation_;
};

}  // namespace tarvek
