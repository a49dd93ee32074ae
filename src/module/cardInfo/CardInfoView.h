#pragma once
// The card and rune detail windows: their paged lists, the pages, the information box under them, and the
// arrows and per-page deck buttons kept in step with the page shown.
#include <functional>
#include <string>

#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/cardInfo/RuneInfoUI.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace tarvek {

namespace module::cardInfo {
class CardInfoItemRendererUI;
class RuneInfoItemRendererUI;
}  // namespace module::cardInfo

class CardInfoView {
public:
  using CardUI = module::cardInfo::CardInfoUI;
  using RuneUI = module::cardInfo::RuneInfoUI;
  using CardPage = module::cardInfo::CardInfoItemRendererUI;
  using RunePage = module::cardInfo::RuneInfoItemRendererUI;

  CardInfoView();

  /// The card and rune windows: built with their list handlers on first show, dropped by clear.
  PageWindow<CardUI>& window() { return window_; }
  PageWindow<RuneUI>& runeWindow() { return runeWindow_; }
  void clearWindow() { window_.hide(); }
  void clearRuneWindow() { runeWindow_.hide(); }
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(CardUI&)> cardBuilt;
  std::function<void(RuneUI&)> runeBuilt;

  /// The state of the current display (a CardInfoState value) and the window in use (TYPE_CARD, TYPE_RUNE).
  std::string state;
  std::string type;

  /// Loads the pages for an item: its parentArray from the entry with its sId when isList, else the item alone.
  void showList(const CardItemVoPtr& vo, bool isList);
  /// The item on the current page of the window in use; null when there is no page there.
  CardItemVoPtr getSelectedVo() const;
  /// Fills the information box and the arrows from an item.
  void show(const CardItemVoPtr& vo);
  /// The arrows' moves: one page, never past either end.
  void previousPage();
  void nextPage();

  /// The paged list of the window in use, null when that window is not built.
  ulvar::URepeatScaleScrollList* pageList() const;

  static void renderCardPage(CardPage* page, const rt::Value& data);
  static void initCardPage(CardPage* page, const rt::Value& data);
  static void renderRunePage(RunePage* page, const rt::Value& data);
  static void initRunePage(RunePage* page, const rt::Value& data);

private:
  void wire(ulvar::URepeatScaleScrollList* pages, ulvar::URepeatTouchScrollList* describe, const rt::Handler& render,
            const rt::Handler& init);
  bool isCardType() const;
  void pageChanged(int index);
  void moveEnd();
  void showArrows(int index);

  PageWindow<CardUI> window_;
  PageWindow<RuneUI> runeWindow_;
};

}  // namespace tarvek
