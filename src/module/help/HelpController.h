#pragma once
// The help pages: the list of topics and a topic's text; the list keeps its rows and scroll under a topic.
#include <memory>

#include "container/ModuleController.h"
#include "module/help/HelpModel.h"
#include "module/help/HelpView.h"
#include "runtime/core/Handler.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::help {
class HelpItemRendererUI;
}

class HelpController : public ModuleController {
public:
  HelpController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);

  /// Opens the help list behind the busy overlay while its pictures load.
  void showWindow();
  HelpView& view() { return view_; }

private:
  void reShowList();
  void pushList();
  void renderRow(module::help::HelpItemRendererUI* row, const rt::Value& data);
  void rowTapped(ulvar::ListClickEvent* click);

  HelpModel model_;
  HelpView view_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
