/*
 * Copies one robber's fields into the page's widgets, using nothing of the view's own state.
 */
#include "module/robbersTurnUp/RobbersTurnUpView.h"

#include <string>

#include "layouts/module/robbersTurnUp/RobbersTurnUpUI.h"

namespace tarvek {

RobbersTurnUpView::RobbersTurnUpView() = default;
RobbersTurnUpView::~RobbersTurnUpView() = default;

void RobbersTurnUpView::fill(module::robbersTurnUp::RobbersTurnUpUI& ui, const RobbersTurnUpVo& vo) {
  if (!vo.asset.empty()) ui.image_role->setUrl(vo.asset);
  ui.label_level->setText("Lv" + std::to_string(vo.level));
  ui.label_name->setText(vo.name);
  ui.label_fight->setText(std::to_string(vo.fightValue) + "/" + std::to_string(vo.fightMaxValue));
  // The cast keeps the fraction: 30 of 120 gives 0.25, where integer division would give 0. A
  // maximum of 0 or below shows an empty bar.
  ui.progress_fight->setValue(vo.fightMaxValue > 0 ? static_cast<double>(vo.fightValue) / vo.fightMaxValue : 0);
}

}  // namespace tarvek
