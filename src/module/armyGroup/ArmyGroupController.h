#pragma once
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/armyGroup/ArmyGroupModel.h"
#include "module/armyGroup/ArmyGroupView.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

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

  ArmyGroupView& view() { return view_; }
  ArmyGroupModel& model() { return model_; }
  bool isSearch() const { return _isSearch; }
  int pageNum() const { return pageNum_; }

private:
  void fetchInfo(const rt::LifetimeRef& owner);
  void infoFetched(const rt::LifetimeRef& owner);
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

  void hidePage();
  rt::Value ownNames() const;

  ArmyGroupModel model_;
  ArmyGroupView view_;
  bool _isSearch = false;
  int pageNum_ = 1;
  rt::Lifetime alive_;
};

}  // namespace tarvek
