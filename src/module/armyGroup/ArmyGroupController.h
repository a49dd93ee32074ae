#pragma once
#include <optional>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/armyGroup/ArmyGroupModel.h"
#include "module/armyGroup/ArmyGroupView.h"
#include "module/util/PageOpening.h"
#include "module/util/CountdownText.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

/// The corps page: the corps list with search, creation and joining, and the player's own corps with the
/// slogan, the rank-up, quitting and the introduction.
class ArmyGroupController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_ARMY_GROUP";

  ArmyGroupController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the page on the corps list; also the page's re-show.
  virtual void showWindow();

  /// The members, tech and join-request tabs; the shop pop-up, opened or reloaded in place.
  void showMembers();
  void showApplies();
  /// Draws the tech tab from the stores as they are; sends nothing.
  void showTech();
  void showShop();

  ArmyGroupView& view() { return view_; }
  ArmyGroupModel& model() { return model_; }
  bool isSearch() const { return _isSearch; }
  int pageNum() const { return pageNum_; }

private:
  void fetchInfo(const rt::LifetimeRef& owner);
  void infoFetched(const rt::LifetimeRef& owner);
  /// A chain of the opening goes on only while the player is where it began; the page's own refetch always.
  bool stillOpening(const rt::LifetimeRef& owner);
  void openPage();
  void wire(ArmyGroupView::UI& ui);
  void tabSelected();

  // The list tab.
  void showGroupList();
  void updateState();
  void getMyGroupInfo();
  void updateGetList();
  void listReplied();
  void updatePageChangeButtons();
  void groupListDone();
  void showRedDot();
  void turnPage(int by);
  void showSearch();
  void search();
  void leaveSearch();
  void showCreate();
  void confirmCreate();
  void cancelCreate();
  void created();
  void apply();
  void renderRow(ArmyGroupView::Row* row, const rt::Value& item);
  void renderSelection(ArmyGroupView::Row* row, const rt::Value& item);

  // The my-corps tab.
  void showMyGroup();
  void showMyGroupDone();
  void rankUp();
  void askQuit();
  void quit();
  void changeSlogan();
  void sendSlogan();
  void showIntroduction();

  // The members tab.
  using NamesOf = std::vector<std::string> (ArmyGroupModel::*)() const;
  /// The names list of code for the corps, then the role rows of its names, then done.
  void fetchNamesAndRoles(int code, NamesOf names, void (ArmyGroupController::*done)());
  void wireMembers(ArmyGroupView::UI& ui);
  void membersLoaded();
  void renderMemberRow(ArmyGroupView::MemberRow* row, const rt::Value& item);
  void memberSelected(ArmyGroupView::MemberRow* row, const rt::Value& item);
  void askExpel();
  void askTransfer();
  void addFriend();
  void memberAction(int code, const rt::Value& args);

  // The join-requests tab.
  void appliesLoaded();
  void renderApplyRow(ArmyGroupView::ApplyRow* row, const rt::Value& item);
  void applyRowTapped(ulvar::ListClickEvent* click);
  void answerApply(int code, const std::string& name);

  // The tech tab and the tribute window.
  void wireTech(ArmyGroupView::UI& ui);
  void renderTechRow(ArmyGroupView::HeadCell* cell, const rt::Value& item);
  void techSelected(ArmyGroupView::HeadCell* cell, const rt::Value& item);
  void selectTech(size_t index);
  /// The type of the tech shown, none before one is.
  std::optional<int32_t> shownTech() const;
  void showDonate();
  void wireTributary(ArmyGroupView::TributaryUI& window);
  void renderDonateRow(ArmyGroupView::DonateRow* row, const rt::Value& item);
  void donateRowTapped(ulvar::ListClickEvent* click);
  void chooseOption(const ArmyGroupTechDonateItemVo& option);
  void openAmountBox();
  void addAmount();
  void maxAmount();
  void confirmAmount();
  void cancelAmount();
  /// The fund path closes the whole window; the option path only the amount box.
  void leaveAmountBox();
  void closeDonate();
  void donate(int code, const rt::Value& args);
  void donateRefused(int errorNo);

  // The shop.
  void drawShop();
  void wireShop(ArmyGroupView::ShopUI& shop);
  void renderShopRow(ArmyGroupView::ShopRow* row, const rt::Value& item);
  void shopRowTapped(ulvar::ListClickEvent* click);
  void askClearCd();
  void shopAction(int code, const rt::Value& args);
  void refreshOver();
  void closeShop();
  void stopShopCountdowns();

  // The emblem panels.
  void showEmblemUpgrade();
  void upgradeEmblem();
  void leaveEmblemUpgrade();
  void showChangeEmblem();
  void renderEmblemRow(ArmyGroupView::HeadCell* cell, const rt::Value& item);
  void emblemSelected(ArmyGroupView::HeadCell* cell, const rt::Value& item);
  void closeChangeEmblem(bool forgetWindow);
  void confirmEmblem();

  void hidePage();
  rt::Value ownNames() const;
  rt::Value groupIdArgument() const;

  ArmyGroupModel model_;
  ArmyGroupView view_;
  bool _isSearch = false;
  // The tribute option the amount box is bound to, and whether the box serves the fund tech.
  std::optional<ArmyGroupTechDonateItemVo> boundOption_;
  bool fundPath_ = false;
  CountdownText exchangeCountdown_;
  CountdownText refreshCountdown_;
  int32_t chosenEmblem_ = 0;
  int pageNum_ = 1;
  // The page's opening from the hub or a re-show: a late reply after the player left shows nothing.
  PageOpening opening_;
};

}  // namespace tarvek
