#pragma once
// Cultivation (roll a card's base attack and hp with pills, keep or discard the roll) and the evolve and
// refresh pages (a material card of the same configuration consumed into the main card).
#include <cstdint>
#include <vector>

#include "container/ModuleController.h"
#include "module/evolution/EvolutionModel.h"
#include "module/evolution/EvolutionView.h"
#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class MouseEvent;
}
namespace tarvek {

class EvolutionController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_STRENGTH";

  EvolutionController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// The cultivate page, on a fresh view object of the item's instance id when one is given.
  virtual void showCultivateWindow(const CardItemVoPtr& vo);
  /// The evolve or refresh page, on a fresh view object of the item's instance id when one is given.
  virtual void showEvolutionWindow(const CardItemVoPtr& vo);
  virtual void showRefreshWindow(const CardItemVoPtr& vo);

  EvolutionView& view() { return view_; }
  EvolutionModel& model() { return model_; }
  /// The card each page was last given (on opening or by the picker), shown again on re-show.
  const CardItemVoPtr& cultivateCard() const { return cultivateCard_; }
  const CardItemVoPtr& evolutionCard() const { return evolutionCard_; }
  bool isRefreshMode() const { return refreshMode_; }

private:
  // Cultivation
  void loadCultivate();
  void buildCultivate();
  void onCultivateTap(rt::MouseEvent& e);
  void chooseCultivateCard();
  void cultivateCardChosen(const rt::Value& ids);
  void cultivate();
  void rolled(const rt::Value& content);
  void refreshPills();
  void showPills();
  void confirmRoll();
  void kept();
  void keptCardRead(const rt::Value& content);
  // Evolution and refresh
  void open(bool refreshMode, const CardItemVoPtr& vo);
  void buildEvolution();
  void onEvolutionTap(rt::MouseEvent& e);
  void chooseMain();
  void mainChosen(const rt::Value& ids);
  void chooseMaterial();
  void materialChosen(const rt::Value& ids);
  void act();
  void acted();
  const std::vector<int32_t>& modeList();

  void checkInfo(const CardItemVoPtr& vo);
  static std::vector<int32_t> idsOf(const rt::Value& ids);

  EvolutionModel model_;
  EvolutionView view_;
  CardItemVoPtr cultivateCard_;
  CardItemVoPtr evolutionCard_;
  bool refreshMode_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
