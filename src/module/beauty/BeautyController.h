#pragma once
// The beauty screen: a pager of the listed beauties for one deck group, buying one, the favor roll that
// trains an owned one, her skills, and putting her into the group or taking her out.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/beauty/BeautyModel.h"
#include "module/beauty/BeautyView.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace rt {
class MouseEvent;
}

namespace tarvek {

class BeautyController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_BEAUTY";
  static constexpr const char* kStyle = "PANEL_CLOUD_WITH_BUTTONS";

  BeautyController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                   ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the screen on the current deck group.
  virtual void showWindow();
  /// Opens the screen on deck group index.
  virtual void showConfigWindow(int index);

  BeautyView& view() { return view_; }
  BeautyModel& model() { return model_; }
  int targetGroup() const { return group_; }
  /// The beauty a VIP refusal left the screen on, -1 for none.
  int32_t lastId() const { return _lastId; }

private:
  void open();
  /// Also the page's re-show function.
  void showPage();
  void stackHidden(double showing);
  void onTap(rt::MouseEvent& e);
  void panelFilled(const BeautyItemVoPtr& vo);
  void showValues();
  /// The header and the page's flowers and crystals from a 500 refresh; nothing waits on it.
  void refreshValues();
  void guide(const char* event);
  void endGuide();

  void buy();
  void showOffers();
  void buyOffer(int index);
  void closeOffers();

  void favor(bool again);
  void favorReplied(const BeautyItemVoPtr& favoured);
  void showRoll(const rt::Value& roll, bool plus);
  void rest();
  void rested();

  void save(bool putOn);
  void showSkills();
  void closeSkills();

  BeautyModel model_;
  BeautyView view_;
  int group_ = 0;
  int32_t _lastId = -1;
  /// The target group had a beauty when last noted (on show and after each save).
  bool groupHasBeauty_ = false;
  /// The beauty last put on or taken off: the pager opens on her after the save.
  int32_t savedId_ = 0;
  bool again_ = false;
  /// An exchange of the offers spends crystals: no other goes until its reply.
  SpendGuard exchanging_;
  /// The roll the favor box shows.
  rt::Value roll_;
  BeautyItemVoPtr skillBeauty_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
