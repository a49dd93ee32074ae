// The emblem panels of the my-corps tab: the upgrade panel and the change window.
#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/armyGroup/ArmyGroupTaps.h"
#include "module/util/Screen.h"

namespace tarvek {

using armyGroup::onTap;

// Shows the corps' emblem upgrade panel and the window for changing the emblem, and sends the
// request of each. Both take over the my-corps tab: opening either hides box_back and the main
// back button, and leaving it brings the two back. In the change window a picked emblem only sets
// chosenEmblem_ and the preview, until confirmEmblem sends it. Replies are not read here; after a
// request the tab is drawn again from the model.
void ArmyGroupController::showEmblemUpgrade() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& mine = *ui->box_my_group;
  ArmyGroupView::showEmblemUpgrade(*mine.box_upgrade, model_.getEmblemVo());
  mine.box_back->setVisible(false);
  mine.box_upgrade->setVisible(true);
  controllerContainer->mainController->setBackVisible(false);
}

// The panel is redrawn from the model, so the corps detail and the own role are loaded again
// before showEmblemUpgrade runs. Both reloads pass false, so an errno in them does not hold back
// the redraw.
void ArmyGroupController::upgradeEmblem() {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_UPGRADE_EMBLEM)
      .then(GameCommand::CROPS_GET_DETAIL, [this] { return groupIdArgument(); }, {}, false)
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this] { return ownNames(); }, {}, false)
      .run([this] { showEmblemUpgrade(); });
}

void ArmyGroupController::leaveEmblemUpgrade() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  ui->box_my_group->box_upgrade->setVisible(false);
  ui->box_my_group->box_back->setVisible(true);
  controllerContainer->mainController->setBackVisible(true);
  showMyGroup();
}

void ArmyGroupController::showChangeEmblem() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  bool built = false;
  auto window = view_.changeEmblemWindow(built);
  // Handlers go only on a window just built. One kept by confirmEmblem still has them, and wiring
  // it again would add the taps a second time.
  if (built) {
    const auto& life = view_.page.life();
    window->list_emblems->renderHandler = rt::Handler(this, &ArmyGroupController::renderEmblemRow);
    window->list_emblems->selectHandler = rt::Handler(this, &ArmyGroupController::emblemSelected);
    onTap(window->btn_back, life, [this] { closeChangeEmblem(true); });
    onTap(window->btn_confirm, life, [this] { confirmEmblem(); });
  }
  rt::Value cells = rt::Value::array();
  for (const auto& cell : model_.getChangeEmblemList()) cells.push(rt::Value(std::make_shared<ArmyGroupEmblemCell>(cell)));
  window->list_emblems->setArray(cells);
  const ArmyGroupItemVo corps = model_.getMyGroupVo();
  // The choice starts at the emblem in use, so a pick left from an earlier opening is dropped, and
  // confirming without a pick sends the present modelId.
  chosenEmblem_ = corps.modelId;
  window->item_emblem->data = corps.toValue();
  ArmyGroupView::showHeadPicture(*window->item_emblem, corps.icon);
  auto& mine = *ui->box_my_group;
  mine.box_back->setVisible(false);
  if (!window->parent()) mine.addChild(window);
  controllerContainer->mainController->setBackVisible(false);
}

void ArmyGroupController::renderEmblemRow(ArmyGroupView::HeadCell* cell, const rt::Value& item) {
  if (cell) ArmyGroupView::renderEmblemCell(*cell, item);
}

void ArmyGroupController::emblemSelected(ArmyGroupView::HeadCell* cell, const rt::Value& item) {
  auto window = view_.changeEmblemWindowIfBuilt();
  if (!cell || !window) return;
  ArmyGroupView::renderEmblemCell(*cell, item);
  auto vo = item.as<ArmyGroupEmblemCell>();
  // A row that is not selected, or an emblem that is not enabled, is redrawn above but leaves the
  // choice and the preview as they were.
  if (!cell->selected() || !vo || !vo->isEnable) return;
  chosenEmblem_ = vo->modelId;
  window->item_emblem->data = item;
  ArmyGroupView::showHeadPicture(*window->item_emblem, vo->icon);
}

// The back button passes true to drop the window, confirmEmblem passes false to keep it.
void ArmyGroupController::closeChangeEmblem(bool forgetWindow) {
  auto window = view_.changeEmblemWindowIfBuilt();
  if (window && window->parent()) window->parent()->removeChild(window.get());
  if (forgetWindow) view_.forgetChangeEmblem();
  if (auto* ui = view_.page.ui()) ui->box_my_group->box_back->setVisible(true);
  controllerContainer->mainController->setBackVisible(true);
}

void ArmyGroupController::confirmEmblem() {
  closeChangeEmblem(false);
  // A modelId of 0 means that there is no emblem to set, so nothing is sent.
  if (chosenEmblem_ == 0) return;
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CORPS_SET_EMBLEM, rt::Value::object({{"modelId", chosenEmblem_}}))
      .run([this] { updateGetList(); });
}

}  // namespace tarvek
