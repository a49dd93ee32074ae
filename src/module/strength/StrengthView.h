#pragma once
// The card and rune strengthen pages: the main item, the material row and the preview. Each layout is built
// on first use and dropped by its page's hide, so the next show builds it afresh.
#include <functional>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace ulvar {
struct ListClickEvent;
}
namespace tarvek {

namespace module::strength {
class StrengthUI;
class StrengthRuneUI;
}  // namespace module::strength
namespace module::publicComponents {
class HeadItemRendererUI;
}

class StrengthView {
public:
  using UI = module::strength::StrengthUI;
  using RuneUI = module::strength::StrengthRuneUI;

  StrengthView();
  ~StrengthView();

  PageWindow<UI>& window() { return window_; }
  PageWindow<RuneUI>& runeWindow() { return runeWindow_; }
  void clearWindow() { window_.hide(); }
  void clearRuneWindow() { runeWindow_.hide(); }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;
  std::function<void(RuneUI&)> runeBuilt;

  /// No main item, empty slots and no preview; the materials go unless kept.
  void init(bool clearMaterials = true);
  void initRune(bool clearMaterials = true);
  void setShowItemVo(const CardItemVoPtr& vo);
  void setShowRuneItemVo(const CardItemVoPtr& vo);
  /// The preview of the main item; nothing without one.
  void setNewVo(const CardItemVoPtr& vo);
  void setNewRuneVo(const CardItemVoPtr& vo);
  /// The values after and the gold cost emptied, the row emptied (after a strengthen).
  void clearAfter(bool runes);

  CardItemVoPtr selectedVo;
  CardItemVoPtr selectedRuneVo;
  /// The material row of each page, in the order shown.
  CardItemVoArray materials;
  CardItemVoArray runeMaterials;
  /// Redraws a page's material row from its list, back on its first page.
  void showMaterials(bool runes);
  /// Called after a tap has removed a material.
  rt::Handler itemChangeHandler;
  rt::Handler runeItemChangeHandler;
  /// The plus animation: still on its sixteenth picture, or looping.
  void playAdd(bool runes, bool playing);

  static std::string expText(const CardItemVo& vo);

private:
  template <class Page>
  void wireRow(Page& ui, bool runes);
  void materialTapped(bool runes, ulvar::ListClickEvent* click);
  void renderMaterial(module::publicComponents::HeadItemRendererUI* item, const rt::Value& value);

  PageWindow<UI> window_;
  PageWindow<RuneUI> runeWindow_;
};

}  // namespace tarvek
