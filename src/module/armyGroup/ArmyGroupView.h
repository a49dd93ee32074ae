#pragma once
#include <memory>

#include "layouts/module/armyGroup/ArmyGoupMyGroupUI.h"
#include "layouts/module/armyGroup/ArmyGroupCreateUI.h"
#include "layouts/module/armyGroup/ArmyGroupListItemRendererUI.h"
#include "layouts/module/armyGroup/ArmyGroupListUI.h"
#include "layouts/module/armyGroup/ArmyGroupMyGroupIntroductionUI.h"
#include "layouts/module/armyGroup/ArmyGroupUI.h"
#include "module/armyGroup/ArmyGroupItemVo.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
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
  /// Forgets the page and its sub-windows: the next opening builds them anew.
  void clearWindow();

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
};

}  // namespace tarvek
