#pragma once
// The picker's window and how its items are drawn. The window is built on first read (the tutorial may
// read it before an opening) and kept until the confirm drops it.
#include <cstdint>
#include <functional>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"

namespace ulvar {
class URepeatTouchScrollList;
}

namespace tarvek {

namespace module::cardChoose {
class CardChooseUI;
}
namespace module::publicComponents {
class CardItemRendererUI;
}

class CardChooseView {
public:
  using UI = module::cardChoose::CardChooseUI;

  CardChooseView();
  ~CardChooseView();

  /// The window, built when there is none.
  UI& window();
  PageWindow<UI>& page() { return page_; }
  /// Null while no window is built.
  ulvar::URepeatTouchScrollList* list() const;
  /// Wiring of the controller, run once per window after the view's own.
  std::function<void(UI&)> built;

  /// Shows the items from the first page, those of the marked ids selected (records and view objects).
  void showItems(const CardItemVoList& items, const std::vector<int32_t>& marked);
  /// Copies each record's mark into its view object and draws the list again.
  void syncSelection();
  void showCount(size_t count);

  static void renderItem(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);
  static void selectItem(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);
  static void initItem(module::publicComponents::CardItemRendererUI* item, const rt::Value& value);

private:
  PageWindow<UI> page_;
};

}  // namespace tarvek
