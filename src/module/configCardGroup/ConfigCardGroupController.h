#pragma once
// The deck editor: fills the card or rune slots of one group from the owned items under the slot, cost and
// same-rune rules, then saves the group whole, refreshes the deck record and makes the group current.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/configCardGroup/ConfigCardGroupModel.h"
#include "module/configCardGroup/ConfigCardGroupView.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class MouseEvent;
}
namespace ulvar {
struct ListClickEvent;
}
namespace tarvek {

class ChooseAlertVo;

class ConfigCardGroupController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_CONFIG_CARD_GROUP";

  ConfigCardGroupController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                            ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the editor on the cards (or the runes) of group index; a negative index keeps the group edited
  /// last, the form in which the page stack shows it again.
  virtual void showWindow(int index = -1);
  virtual void showRuneWindow(int index = -1);
  /// No dragging of the carousel until the editor is opened again.
  void setCardListDisDrag();

  /// Puts the owned item in the first free open slot; takes it out of its slot.
  void putIn(int32_t sId, int32_t configId);
  void takeOut(int32_t sId);

  ConfigCardGroupView& view() { return view_; }
  ConfigCardGroupModel& model() { return model_; }

private:
  void open(int index, int state);
  void build();
  void filterPass();
  void onTap(rt::MouseEvent& e);
  void showSort(int which);
  void sortChosen(ChooseAlertVo* item, int index, const std::string& skin);
  void showFilterButtons();
  void entryTapped(ulvar::ListClickEvent* click);
  void slotTapped(ulvar::ListClickEvent* click);
  void checkInfoTapped();
  void goInto(int32_t sId);
  void runeGoInto(int32_t sId);
  void save();
  void saved();
  void guide(const char* event);

  ConfigCardGroupModel model_;
  ConfigCardGroupView view_;
  /// The filter button the sort pop-up was opened from: 2 type, 3 stars, 4 order.
  int sortSlot_ = 0;
  /// The pages of a slot's detail pop-up, kept while it shows.
  CardItemVoList slotPages_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
