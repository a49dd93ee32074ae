#pragma once
// The upgrade hub: the entries to card and rune strengthening, cultivation, fragments and selling.
#include "container/ModuleController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryView.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
struct ListClickEvent;
}
namespace tarvek {

class StrengthenLaboratoryController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_STRENGTHEN_LABORATORY";
  /// The entry ids in list order; each shows the title picture of its id and opens one page.
  static constexpr int kEntries[] = {2, 3, 5, 7, 8};

  StrengthenLaboratoryController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                 ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the hub with its list at the top.
  virtual void showWindow();
  /// The list follows no drag (and scrolls past no end) until the window is dropped.
  void setListDisDrag();

  StrengthenLaboratoryView& view() { return view_; }
  int savedPosition() const { return savedPosition_; }

private:
  void open(bool restore);
  void reshow() { open(true); }
  void build(bool restore);
  void hidden(double showing);
  void entryTapped(ulvar::ListClickEvent* click);

  StrengthenLaboratoryView view_;
  /// The top row when the hub was last hidden.
  int savedPosition_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
