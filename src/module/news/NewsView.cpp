/*
 * Switches the page between its four tabs and tells the hooks about it, keeping contents, buttons
 * and the recorded index in step.
 */
#include "module/news/NewsView.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/news/NewsActivesUI.h"
#include "layouts/module/news/NewsChargeUI.h"
#include "layouts/module/news/NewsSignUI.h"
#include "layouts/module/news/NewsUI.h"
#include "layouts/module/news/NewsWelfareUI.h"
#include "module/news/NewsConfig.h"

namespace tarvek {

void NewsView::setSelectedIndex(int index) {
  auto* ui = page_.ui();
  // Before the page is built, or with an index outside 0 to 3, nothing changes and no hook runs.
  if (!ui || index < 0 || index > 3) return;
  ulvar::Component* contents[] = {ui->item_sign, ui->item_actives, ui->item_welfare, ui->item_charge};
  ulvar::UMenuButton* buttons[] = {ui->btn_sign, ui->btn_actives, ui->btn_welfare, ui->btn_charge};
  for (int i = 0; i < 4; ++i) {
    contents[i]->setVisible(i == index);
    buttons[i]->setSelected(i == index);
  }
  // Recorded before the hooks run, so a handler that reads selectedIndex() sees the new tab.
  index_ = index;
  if (index == NewsConfig::TAB_SIGN) ui->item_sign->list_signs->setPageIndex(0);
  if (index == NewsConfig::TAB_WELFARE) showWelfareHandler.execute();
  // One value rather than a braced list: over the list GCC 12 warns falsely of an uninitialised read.
  selectChangeHandler.executeWith(rt::Args(1, rt::Value(index)));
}

}  // namespace tarvek
