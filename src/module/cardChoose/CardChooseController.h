#pragma once
// The card and rune picker: a pop-up in which the player chooses owned cards or runes for another screen,
// narrowed by check boxes and by the filter and sort choices that set 1 of the filter sets keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/cardChoose/CardChooseModel.h"
#include "module/cardChoose/CardChooseType.h"
#include "module/cardChoose/CardChooseView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "util/ModelManager.h"

namespace rt {
class MouseEvent;
}
namespace ulvar {
struct ListClickEvent;
class UItemRenderer;
}
namespace tarvek {

class ChooseAlertVo;

class CardChooseController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_CARD_GROUP";

  CardChooseController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                       ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the picker. On confirm the handler gets one value, the array of the chosen instance ids (at most
  /// one for a single kind). No filter keeps every owned item; the preselected ids are only read.
  void showWindow(const std::string& kind = CardChooseType::CARD_SINGLE, const rt::Handler& handler = {},
                  const ModelManager::CardFilter& filter = {}, const std::vector<int32_t>& preselected = {});
  /// The list follows no drag until the window is dropped.
  void setCardListDisDrag();

  CardChooseView& view() { return view_; }
  /// The chosen ids: what the confirm hands over, the count and what every redraw keeps.
  std::vector<int32_t> chosenIds() const;

private:
  bool runes() const { return CardChooseType::isRune(kind_); }
  bool multy() const { return CardChooseType::isMulty(kind_); }
  void opened();
  void showFilterButtons();
  void applyCheckBoxes();
  void redraw(bool dropHidden);
  void selectionChanged(ulvar::UItemRenderer* item, rt::Value value);
  void selectAll();
  void showSort(int slot);
  void sortChosen(ChooseAlertVo* item, int index, const std::string& skin);
  void confirm();
  void itemTapped(ulvar::ListClickEvent* click);
  void onTap(rt::MouseEvent& e);
  void guide(const char* event);
  void showCount();

  CardChooseModel model_;
  CardChooseView view_;
  std::string kind_ = CardChooseType::CARD_SINGLE;
  rt::Handler handler_;
  ModelManager::CardFilter filter_;
  CardItemVoList items_;
  /// Instance ids in the order they were chosen, each once.
  std::vector<int32_t> chosen_;
  /// The filter button the sort panel was opened from: 2 country or type, 3 stars, 4 order.
  int sortSlot_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
