/*
 * Lists the pictures so that the array place is the fragment's index; without a window all nine
 * pointers are null and callers must skip them.
 */
#include "module/magicDebris/MagicDebrisView.h"

#include "layouts/module/magicDebris/MagicDebrisUI.h"

namespace tarvek {

std::array<ulvar::Image*, 9> MagicDebrisView::fragments() const {
  UI* ui = window_.ui();
  if (!ui) return {};
  return {ui->image_debris_0, ui->image_debris_1, ui->image_debris_2, ui->image_debris_3, ui->image_debris_4,
          ui->image_debris_5, ui->image_debris_6, ui->image_debris_7, ui->image_debris_8};
}

}  // namespace tarvek
