#pragma once
#include <map>
#include <memory>
#include <vector>

#include "layouts/module/armyBattle/ArmyBattleApplyListItemRendererUI.h"
#include "layouts/module/armyBattle/ArmyBattleApplyListUI.h"
#include "layouts/module/armyBattle/ArmyBattleApplyUI.h"
#include "layouts/module/armyBattle/ArmyBattleChooseUI.h"
#include "layouts/module/armyBattle/ArmyBattleIconItemUI.h"
#include "layouts/module/armyBattle/ArmyBattleJoinUI.h"
#include "layouts/module/armyBattle/ArmyBattleTimeRendererUI.h"
#include "layouts/module/input/InputUI.h"
#include "module/armyBattle/ArmyBattleFieldVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"
#include "runtime/display/Geometry.h"

namespace rt {
class Event;
}
namespace ulvar {
class Image;
}

namespace tarvek {

/// The territory map and its pop-ups: the map is built on first use and dropped with the page, the pop-ups
/// are built when they open and dropped when they close.
class ArmyBattleChooseView {
public:
  using UI = module::armyBattle::ArmyBattleChooseUI;
  using TimeRow = module::armyBattle::ArmyBattleTimeRendererUI;
  using Badge = module::armyBattle::ArmyBattleIconItemUI;
  using JoinUI = module::armyBattle::ArmyBattleJoinUI;
  using ApplyListUI = module::armyBattle::ArmyBattleApplyListUI;
  using ApplyRow = module::armyBattle::ArmyBattleApplyListItemRendererUI;
  using ApplyUI = module::armyBattle::ArmyBattleApplyUI;
  using PriceInputUI = module::input::InputUI;
  static constexpr int kSlots = 12;

  ArmyBattleChooseView();

  PageWindow<UI> page;
  /// Called with the slot number of every tap; -1 for a press on no territory.
  rt::Handler itemClickHandler;

  /// Draws the records: pictures of enabled territories, badges of occupied ones.
  void setFieldList(const std::vector<ArmyBattleFieldVo>& list);
  /// The record drawn in a slot; null for any other value.
  const ArmyBattleFieldVo* getFieldVo(int slot) const;
  /// Starts or stops watching presses on the map and releases on the whole screen.
  void setMouseEnable(bool on);
  bool mouseEnabled() const { return mouse_; }
  /// The slot of the territory under a stage point: the first picture with a set pixel there decides, and a
  /// hidden one hits nothing. 0 when nothing is hit.
  int hitTest(rt::Point stagePoint) const;

  /// The pop-ups: built when asked for after they were dropped; null while dropped.
  JoinUI& joinWindow();
  JoinUI* joinWindowIfBuilt() const { return join_.get(); }
  void clearJoinWindow();
  ApplyListUI& applyListWindow();
  ApplyListUI* applyListWindowIfBuilt() const { return applyList_.get(); }
  void clearApplyListWindow();
  ApplyUI& applyWindow();
  ApplyUI* applyWindowIfBuilt() const { return apply_.get(); }
  void clearApplyWindow();
  PriceInputUI& priceInput();
  PriceInputUI* priceInputIfBuilt() const { return priceInput_.get(); }
  void clearPirceInput();
  /// Drops the map and every pop-up.
  void clearWindow();

  const std::shared_ptr<JoinUI>& joinPtr() const { return join_; }
  const std::shared_ptr<ApplyListUI>& applyListPtr() const { return applyList_; }
  const std::shared_ptr<ApplyUI>& applyPtr() const { return apply_; }
  const std::shared_ptr<PriceInputUI>& priceInputPtr() const { return priceInput_; }

  static ulvar::Image* picture(UI& ui, int slot);
  static Badge* badge(UI& ui, int slot);

private:
  void build(UI& ui);
  void onPress(rt::Event& e);
  void onRelease(rt::Event& e);
  void renderTime(TimeRow* row, const rt::Value& item);
  void clearGlow();

  std::map<int, ArmyBattleFieldVo> fields_;
  int pressed_ = 0;
  bool mouse_ = false;
  std::shared_ptr<JoinUI> join_;
  std::shared_ptr<ApplyListUI> applyList_;
  std::shared_ptr<ApplyUI> apply_;
  std::shared_ptr<PriceInputUI> priceInput_;
};

}  // namespace tarvek
