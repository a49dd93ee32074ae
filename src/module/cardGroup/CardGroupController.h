#pragma once
// The deck overview: one group of the deck record at a time with its tabs, slots and beauty, the read-only
// lineup pop-up of another player, and the deck's level-up bookkeeping and alerts.
#include <cstdint>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/cardGroup/CardGroupModel.h"
#include "module/cardGroup/CardGroupView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "ulvar/core/components/Component.h"

namespace rt {
class MouseEvent;
}
namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

class CardGroupController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_CARD_GROUP";

  CardGroupController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the overview page after its loads; also the page's re-show function.
  virtual void showWindow();
  /// Another player's lineup as a read-only pop-up that any tap closes.
  void showBattleArray(const std::string& name, int level, const std::string& icon, const rt::Value& cards,
                       const rt::Value& runes, const rt::Value& beautys);
  /// After a hero level-up push: keeps the shell's levels and lights the keys of what opened between them.
  void recordLevels();
  /// At the end of the reward pop-ups: the alerts of what the level-up opened, then done. A call while
  /// earlier alerts still show waits for them: every done runs once, in call order.
  void checkLevelChange(const rt::Handler& doneHandler = {});
  /// Shows group index; a group with cards also becomes the current one (402, then 401 and a rebuild).
  void setGroup(int groupIndex);

  CardGroupView& view() { return view_; }
  CardGroupModel& model() { return model_; }
  bool isPop() const { return _isPop; }
  /// The holder the lineup pop-up sits in while it shows.
  const ulvar::ComponentPtr& popHolder() const { return holder_; }
  int recordedOldLevel() const { return _oldLevel; }
  int recordedNewLevel() const { return _newLevel; }
  const std::vector<std::string>& alertQueue() const { return _unlockAlertQueue; }

private:
  void buildPage();
  void setRings();
  void onTap(rt::MouseEvent& e);
  void tabChanged(int index);
  void slotTapped(ulvar::ListClickEvent* click);
  void showPopUp();
  void closePopUp();
  void fillGroup(int index);
  void showQueue();
  /// The alert shown for the queue ended: by its close, or (checked a tick after the alert window left the
  /// stage) by being taken away another way, which runs no close callback.
  void alertEnded(uint64_t token);
  void alertWindowLeft();
  bool alertAlive() const;
  void guide(const char* event);
  /// The indices opened between the recorded levels: card slots, groups, rune slots.
  std::vector<int32_t> openedCards() const;
  std::vector<int32_t> openedGroups() const;
  std::vector<int32_t> openedRunes() const;

  CardGroupModel model_;
  CardGroupView view_;
  bool _isPop = false;
  rt::Value _lineup;
  ulvar::ComponentPtr holder_;
  int _newLevel = 0;
  int _oldLevel = 0;
  std::vector<rt::Handler> _doneHandlers;
  std::vector<std::string> _unlockAlertQueue;
  bool _alerting = false;
  // Names the alert shown for the queue: a later end of an alert already given up runs nothing.
  uint64_t _alertToken = 0;
  rt::Handler _alertHide;
  bool _watchingAlerts = false;
  bool _levelChanged = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
