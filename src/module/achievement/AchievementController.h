#pragma once
// The achievements page: every achievement with its progress, reached ones first, and the count reached.
#include "container/ModuleController.h"
#include "module/achievement/AchievementModel.h"
#include "module/util/PageLife.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

namespace module::achievement {
class AchievementUI;
}

class AchievementController : public ModuleController {
public:
  AchievementController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                        ResourceContainer* resources, ControllerContainer* controllers);

  /// Asks for the progress (3201) and opens the page whatever the reply; also the page's re-show function.
  virtual void showWindow();

  AchievementModel& model() { return model_; }
  /// Built on first use, forgotten when the page hides.
  PageWindow<module::achievement::AchievementUI>& page() { return page_; }

private:
  void opened();

  AchievementModel model_;
  PageWindow<module::achievement::AchievementUI> page_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
