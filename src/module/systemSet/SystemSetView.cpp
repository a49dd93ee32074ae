/*
 * Shows each setting as a pair of buttons and reads it back from them, so the buttons themselves
 * hold the state; while the page has no ui, setting does nothing and both switches read as off.
 */
#include "module/systemSet/SystemSetView.h"

#include "layouts/module/systemSet/SystemSetUI.h"

namespace tarvek {

SystemSetView::SystemSetView() = default;

SystemSetView::~SystemSetView() = default;

void SystemSetView::setSwitches(bool isSound, bool isEffect) {
  auto* ui = page_.ui();
  if (!ui) return;
  ui->btn_sound_open->setDisabled(isSound);
  ui->btn_sound_close->setDisabled(!isSound);
  ui->btn_effect_open->setDisabled(isEffect);
  ui->btn_effect_close->setDisabled(!isEffect);
}

bool SystemSetView::isSound() const {
  auto* ui = page_.ui();
  return ui && ui->btn_sound_open->disabled();
}

bool SystemSetView::isEffect() const {
  auto* ui = page_.ui();
  return ui && ui->btn_effect_open->disabled();
}

}  // namespace tarvek
