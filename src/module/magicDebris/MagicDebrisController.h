#pragma once
// The fragments page: which of the nine jade-token fragments the player owns (3301), and where each is won.
#include "container/ModuleController.h"
#include "module/magicDebris/MagicDebrisModel.h"
#include "module/magicDebris/MagicDebrisView.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class MouseEvent;
}
namespace tarvek {

class MagicDebrisController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_MAGIC_DEBRIS";

  MagicDebrisController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                        ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the page; going back to it opens it again (3301 again).
  virtual void showWindow();

  MagicDebrisView& view() { return view_; }
  MagicDebrisModel& model() { return model_; }
  /// The first fragment (0 to 8) whose picture is drawn at the point relative to the pictures' top-left
  /// corner; -1 for none.
  int fragmentAt(double x, double y) const;

private:
  void opened();
  void drawFragments();
  void onTap(rt::MouseEvent& e);

  MagicDebrisModel model_;
  MagicDebrisView view_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
