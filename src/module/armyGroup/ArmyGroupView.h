#pragma once
#include <memory>
#include <string>
#include <vector>

#include "layouts/module/armyGroup/ArmyAplyUI.h"
#include "layouts/module/armyGroup/ArmyGoupMyGroupUI.h"
#include "layouts/module/armyGroup/ArmyGroupApplyItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupChangeEmblemUI.h"
#include "layouts/module/armyGroup/ArmyGroupDonationUI.h"
#include "layouts/module/armyGroup/ArmyGroupEmblemUpgradeUI.h"
#include "layouts/module/armyGroup/ArmyGroupMemberItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupMembersUI.h"
#include "layouts/module/armyGroup/ArmyGroupShopItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupShopUI.h"
#include "layouts/module/armyGroup/ArmyGroupTechDonateItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupTechUI.h"
#include "layouts/module/armyGroup/ArmyGroupTryTributaryUI.h"
#include "layouts/module/armyGroup/ArmyGroupCreateUI.h"
#include "layouts/module/armyGroup/ArmyGroupListItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupListUI.h"
#include "layouts/module/armyGroup/ArmyGroupMyGroupIntroductionUI.h"
#include "layouts/module/armyGroup/ArmyGroupUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/armyGroup/ArmyGroupEmblemVo.h"
#include "module/armyGroup/ArmyGroupItemVo.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
#include "module/armyGroup/ArmyGroupShopItemVo.h"
#include "module/armyGroup/ArmyGroupTechDonateItemVo.h"
#include "module/armyGroup/ArmyGroupTechItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// The corps page and its sub-windows, built on first use and dropped with the page, and their drawing.
class ArmyGroupView {
public:
  using UI = module::armyGroup::ArmyGroupUI;
  using Row = module::armyGroup::ArmyGroupListItemRendererUI;
  using CreateUI = module::armyGroup::ArmyGroupCreateUI;
  using IntroductionUI = module::armyGroup::ArmyGroupMyGroupIntroductionUI;
  using MemberRow = module::armyGroup::ArmyGroupMemberItemRendererUI;
  using ApplyRow = module::armyGroup::ArmyGroupApplyItemRendererUI;
  using TechUI = module::armyGroup::ArmyGroupTechUI;
  using TributaryUI = module::armyGroup::ArmyGroupTryTributaryUI;
  using DonateRow = module::armyGroup::ArmyGroupTechDonateItemRendererUI;
  using ShopUI = module::armyGroup::ArmyGroupShopUI;
  using ShopRow = module::armyGroup::ArmyGroupShopItemRendererUI;
  using EmblemUpgradeUI = module::armyGroup::ArmyGroupEmblemUpgradeUI;
  using ChangeEmblemUI = module::armyGroup::ArmyGroupChangeEmblemUI;
  /// A tech head, an emblem cell.
  using HeadCell = module::publicComponents::HeadItemRendererUI;
  static constexpr int kTabs = 5;

  PageWindow<UI> page;
  /// Runs after a tap on a tab button has selected its tab.
  rt::Handler selectionChangeHandler;

  /// Wires the tab buttons of a new window.
  void wireTabs(UI& ui);
  /// Marks tab button index + 1 selected and shows panel index alone.
  void setSelectedIndex(int index);
  int getSelectedIndex() const { return selectedIndex_; }

  /// The create window, built on first use; `built` is true when it was built by this call.
  const std::shared_ptr<CreateUI>& createWindow(bool& built);
  /// Null until createWindow().
  const std::shared_ptr<CreateUI>& createWindowIfBuilt() const { return create_; }
  /// A new introduction pop-up; forgetIntroduction() drops it.
  IntroductionUI& newIntroduction();
  const std::shared_ptr<IntroductionUI>& introduction() const { return introduction_; }
  void forgetIntroduction() { introduction_.reset(); }
  /// The tribute, shop and change-emblem windows: built on first use, kept until forgotten.
  const std::shared_ptr<TributaryUI>& tributaryWindow(bool& built);
  const std::shared_ptr<TributaryUI>& tributaryWindowIfBuilt() const { return tributary_; }
  /// Takes the window off its layer and forgets it.
  void forgetTributary();
  const std::shared_ptr<ShopUI>& shopWindow(bool& built);
  const std::shared_ptr<ShopUI>& shopWindowIfBuilt() const { return shop_; }
  void forgetShop();
  const std::shared_ptr<ChangeEmblemUI>& changeEmblemWindow(bool& built);
  const std::shared_ptr<ChangeEmblemUI>& changeEmblemWindowIfBuilt() const { return changeEmblem_; }
  void forgetChangeEmblem();
  /// Forgets the page and its sub-windows: the next opening builds them anew.
  void clearWindow();

  /// The names of the selected member rows, in list order.
  std::vector<std::string> getMembersSelectionNames() const;

  /// A member or request row from its ArmyGroupMemberVo.
  static void renderMember(MemberRow& row, const rt::Value& data);
  static void renderMemberSelection(MemberRow& row);
  static void renderApply(ApplyRow& row, const rt::Value& data);
  /// A tech head from its ArmyGroupTechItemVo; marked when selected.
  static void renderTechHead(HeadCell& cell, const rt::Value& data);
  static void showTechHeader(TechUI& tab, const ArmyGroupItemVo& corps);
  static void showTechDetail(TechUI& tab, const ArmyGroupTechItemVo& tech);
  static void renderDonate(DonateRow& row, const rt::Value& data);
  static void renderShop(ShopRow& row, const rt::Value& data);
  /// An emblem cell; one not enabled is grey and takes no tap.
  static void renderEmblemCell(HeadCell& cell, const rt::Value& data);
  static void showEmblemUpgrade(EmblemUpgradeUI& panel, const ArmyGroupEmblemVo& vo);
  /// A head cell showing a picture alone.
  static void showHeadPicture(HeadCell& cell, const std::string& icon);

  /// A corps row from its list data (an ArmyGroupItemVo's fields).
  static void render(Row& row, const rt::Value& data);
  static void renderSelection(Row& row);
  /// The my-corps panel from the corps and the player.
  static void showMyGroup(module::armyGroup::ArmyGoupMyGroupUI& panel, const ArmyGroupItemVo& corps,
                          const ArmyGroupMemberVo& me, int sloganMaxLen);

private:
  int selectedIndex_ = 0;
  std::shared_ptr<CreateUI> create_;
  std::shared_ptr<IntroductionUI> introduction_;
  std::shared_ptr<TributaryUI> tributary_;
  std::shared_ptr<ShopUI> shop_;
  std::shared_ptr<ChangeEmblemUI> changeEmblem_;
};

}  // namespace tarvek
