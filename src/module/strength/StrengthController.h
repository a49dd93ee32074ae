#pragma once
// The card and rune strengthen pages: choose a main item and materials through the picker, read the preview,
// strengthen (204/302), watch the success animation and see the main item as the server left it.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/strength/StrengthModel.h"
#include "module/strength/StrengthView.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class MouseEvent;
}
namespace tarvek {

class StrengthController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_STRENGTH";

  StrengthController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                     ResourceContainer* resources, ControllerContainer* controllers);

  /// The card page, on the owned card of the item's instance id when one is given.
  virtual void showWindow(const CardItemVoPtr& vo = nullptr);
  /// The rune page, on the owned rune of the item's instance id when one is given.
  virtual void showRuneWindow(const CardItemVoPtr& vo = nullptr);
  void setShowItemVo(const CardItemVoPtr& vo) { view_.setShowItemVo(vo); }
  void setShowRuneItemVo(const CardItemVoPtr& vo) { view_.setShowRuneItemVo(vo); }

  StrengthView& view() { return view_; }
  const CardItemVoPtr& entryItem() const { return entry_; }

private:
  void openCard();
  void openRune();
  void cardLoaded();
  void runeLoaded();
  void prepare(bool runes);
  void onCardTap(rt::MouseEvent& e);
  void onRuneTap(rt::MouseEvent& e);
  void chooseMain(bool runes);
  void mainChosen(bool runes, const rt::Value& ids);
  void chooseMaterials(bool runes);
  void materialsChosen(bool runes, const rt::Value& ids);
  void preview(bool runes);
  void strengthen(bool runes);
  void strengthened(bool runes);
  void refetch(bool runes);
  void refetched(bool runes);
  void checkInfo(bool runes);
  void guide(const char* event);
  CardItemVoPtr fresh(bool runes, int32_t sId) const;
  CardItemVoPtr& selected(bool runes) { return runes ? view_.selectedRuneVo : view_.selectedVo; }
  CardItemVoArray& materials(bool runes) { return runes ? view_.runeMaterials : view_.materials; }
  PageLife& page(bool runes);

  StrengthModel model_;
  StrengthView view_;
  CardItemVoPtr entry_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
