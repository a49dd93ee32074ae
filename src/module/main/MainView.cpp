/*
 * Builds the main window on the first request and switches its header parts from a table with one
 * row per style. The window is kept only when every control checked here exists, which lets
 * setStyle use its parts without testing them one by one. A style change touches visibility alone,
 * so values filled in earlier stay in the controls.
 */
#include "module/main/MainView.h"

#include <optional>

#include "layouts/module/main/MainWindowUI.h"
#include "module/main/MainWindowStyle.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::main::MainWindowUI;

MainWindowUI* MainView::window() { return windowPtr().get(); }

std::shared_ptr<MainWindowUI> MainView::windowPtr() {
  if (tried_) return window_;
  // Set before building, so a failed first try is final: later calls return null at once and log
  // nothing more.
  tried_ = true;
  auto ui = ulvar::make<MainWindowUI>();
  // Without the kit's tags the layout builds boxes in their place and binds nothing.
  auto* head = ui->item_head;
  if (!ui->box_info || !head || !head->image_head || !ui->label_name || !ui->label_level || !ui->box_info_detail ||
      !ui->progress_experience_left || !ui->label_exprience_left || !ui->label_hp || !ui->label_current_group ||
      !ui->label_priority_card || !ui->label_cost || !ui->box_panel || !ui->box_base_values || !ui->btn_add_muscle ||
      !ui->image_back_cloud || !ui->btn_back || !ui->item_notice) {
    rt::trace("main window: its window could not be built");
    return window_;
  }
  for (auto* item : {ui->item_1, ui->item_2, ui->item_3, ui->item_4})
    if (!item || !item->clip_coins || !item->label_value) {
      rt::trace("main window: its value items could not be built");
      return window_;
    }
  // Reached only after both checks, so a non-null window_ means that each tested control is there.
  window_ = std::move(ui);
  return window_;
}

void MainView::setStyle(const std::string& style) {
  if (!window()) return;
  MainWindowUI& ui = *window();
  ui.btn_back->setVisible(true);
  // Shown, hidden, or left as it is (item_4 only in "MAIN").
  struct Parts {
    const char* style;
    bool panel, info, infoDetail, baseValues, cloud, notice;
    std::optional<bool> item4;
    bool back;
  };
  // The columns follow the order of Parts: HERO_INFO shows info, its detail, the notice and the
  // back button, hides panel, values and cloud, and leaves item_4 untouched.
  static const Parts table[] = {
      {MainWindowStyle::MAIN, false, true, false, true, false, true, false, false},
      {MainWindowStyle::HERO_INFO, false, true, true, false, false, true, std::nullopt, true},
      {MainWindowStyle::PANEL, true, false, false, true, false, true, std::nullopt, true},
      {MainWindowStyle::PANEL_NONE, true, false, false, false, false, false, std::nullopt, true},
      {MainWindowStyle::PANEL_CLOUD, false, false, false, false, true, false, std::nullopt, true},
      {MainWindowStyle::PANEL_CLOUD_WITH_BUTTONS, false, false, false, false, true, false, std::nullopt, true},
  };
  for (const Parts& p : table) {
    // The string's content is compared, so callers may pass their own text instead of the
    // MainWindowStyle constant.
    if (style != p.style) continue;
    ui.box_panel->setVisible(p.panel);
    ui.box_info->setVisible(p.info);
    ui.box_info_detail->setVisible(p.infoDetail);
    ui.box_base_values->setVisible(p.baseValues);
    ui.image_back_cloud->setVisible(p.cloud);
    ui.item_notice->setVisible(p.notice);
    if (p.item4) ui.item_4->setVisible(*p.item4);
    ui.btn_back->setVisible(p.back);
    return;
  }
}

}  // namespace tarvek
