#pragma once
#include <string>

#include "container/ModuleController.h"
#include "module/competition/CompetitionModel.h"
#include "module/competition/CompetitionView.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

/// The competition hub: a description of the arena, sparring or the territory war, its enter button and,
/// for the first two, the way to their exchange.
class CompetitionController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_COMPETITION";

  CompetitionController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                        ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the hub of the kind ("TYPE_RANK_FIGHT", "TYPE_LEARN_FIGHT", "TYPE_ARMY_BATTLE"); an empty kind
  /// shows the one kept, so the page stack's re-show brings the same mode back.
  virtual void showWindow(const std::string& type = "");

  const std::string& type() const { return _type; }
  CompetitionView& view() { return view_; }

private:
  void pushPage();
  void wire(CompetitionView::UI& ui);
  void showAgain();
  void enter();
  void exchangeCultive();
  void exchangeGeneral();
  bool unlocked(int feature);

  CompetitionModel model_;
  CompetitionView view_;
  std::string _type;
  rt::Lifetime alive_;
};

}  // namespace tarvek
