/*
 * Builds the home page's layout once and hands out the same object from then on. window() is the
 * plain-pointer form of windowPtr(), which does the building on its first call and keeps the page
 * only if every control in its list exists.
 */
#include "module/menu/MenuView.h"

#include "layouts/module/menu/MenuUI.h"
#include "runtime/core/Trace.h"
#include "ulvar/core/components/FrameClip.h"

namespace tarvek {

using module::menu::MenuUI;

MenuUI* MenuView::window() { return windowPtr().get(); }

std::shared_ptr<MenuUI> MenuView::windowPtr() {
  if (tried_) return window_;
  // Set before the build, so a failed attempt is neither repeated nor traced a second time.
  tried_ = true;
  auto ui = ulvar::make<MenuUI>();
  // Without the kit's tags the layout builds boxes in their place and binds nothing.
  for (const void* c : std::initializer_list<const void*>{
           ui->btn_beauty, ui->box_top_cloud, ui->box_bottom_big_cloud, ui->image_cloud_bottom_small, ui->frame_birds,
           ui->frame_bird, ui->box_box, ui->box_thief, ui->frame_thieves, ui->box_devil_god, ui->frame_devil_god,
           ui->btn_msg, ui->btn_lucky_table, ui->btn_menu, ui->btn_competition, ui->btn_learn_fight, ui->btn_fight,
           ui->btn_magic_tower, ui->btn_army_battle, ui->btn_sign, ui->btn_charge, ui->btn_welfare,
           ui->image_welfare_alert, ui->box_buttons1, ui->btn_general, ui->btn_strength, ui->btn_shop, ui->btn_temple,
           ui->btn_society, ui->image_friend_alert, ui->image_general_red_point, ui->image_shop_red_point,
           ui->frame_general_glow, ui->frame_shop_glow, ui->item_chat, ui->box_news, ui->frame_news, ui->btn_vip_1,
           ui->btn_vip_2, ui->clip_vip_num_1_1, ui->clip_vip_num_2_1, ui->clip_vip_num_2_2})
    if (!c) {
      rt::trace("menu: the home page could not be built");
      // window_ is still null here, so this call and all later ones return null; the incomplete
      // page is dropped with ui.
      return window_;
    }
  window_ = std::move(ui);
  return window_;
}

}  // namespace tarvek
