#include "module/help/HelpView.h"

#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/help/HelpDetailUI.h"
#include "layouts/module/help/HelpTitleItemRendererUI.h"
#include "layouts/module/help/HelpUI.h"
#include "module/help/HelpItemVo.h"

namespace tarvek {

HelpView::HelpView() {
  // Under a topic the list keeps its rows and scroll for the way back.
  list_.keepUnder(detail_);
}

HelpView::~HelpView() = default;

void HelpView::showDetail(const HelpItemVo& item) {
  auto& ui = detail_.show();
  ui.item_title->clip_text->setFrame(item.frame);
  ui.label_content->clear();
  ui.label_content->appendText(item.content, true);
}

}  // namespace tarvek
