#pragma once
// The handbook: every configured card or rune, by country or rune type, those the player has ever owned
// opening their detail, the others locked.
#include <string>

#include "container/ModuleController.h"
#include "module/handbook/HandbookModel.h"
#include "module/handbook/HandbookType.h"
#include "module/handbook/HandbookView.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
struct ListClickEvent;
}
namespace tarvek {

class HandbookController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_HANDBOOK";

  HandbookController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                     ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the card page.
  virtual void showWindow();
  /// Opens the rune page.
  virtual void showRuneWindow();

  HandbookView& view() { return view_; }
  const std::string& kind() const { return kind_; }

private:
  void open(const char* kind);
  void build();
  void showList();
  void tabTapped(ulvar::ListClickEvent* click);
  void entryTapped(ulvar::ListClickEvent* click);

  HandbookModel model_;
  HandbookView view_;
  std::string kind_ = HandbookType::CARD;
  rt::Lifetime alive_;
};

}  // namespace tarvek
