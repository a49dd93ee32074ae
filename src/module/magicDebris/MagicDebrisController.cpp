/*
 * Opens the fragments page once the state request is through, shows owned fragments by their alpha
 * and answers taps with a tip. Because the nine pictures lie on each other, the event's target
 * cannot tell which fragment was meant; fragmentAt finds it by testing the pixel of each picture
 * in turn. Drawing and tapping both read their entries from the model.
 */
#include "module/magicDebris/MagicDebrisController.h"

#include <cmath>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "layouts/module/magicDebris/MagicDebrisUI.h"
#include "module/magicDebris/MagicDebrisConfig.h"
#include "module/util/Screen.h"
#include "runtime/display/BitmapData.h"

namespace tarvek {

using UI = MagicDebrisView::UI;

namespace {

/// The tap landed on one of the page's pictures.
bool onPicture(const rt::EventDispatcher* target, const UI* window) {
  // Climbs from the target towards the window, so a part inside a picture counts as the picture;
  // the window itself does not.
  for (auto* o = dynamic_cast<const rt::DisplayObject*>(target); o && o != window; o = o->parent())
    if (dynamic_cast<const ulvar::Image*>(o)) return true;
  return false;
}

}  // namespace

MagicDebrisController::MagicDebrisController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

void MagicDebrisController::showWindow() {
  // The page opens whatever 3301 answers: a failure shows the states last stored.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::FRAGMENT_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { opened(); });
}

void MagicDebrisController::opened() {
  controllerContainer->loaderController->hide();
  UI& ui = view_.window().show();
  ui.label_get_tip->setText(MagicDebrisConfig::DEFAULT_TIP);
  ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &MagicDebrisController::onTap);
  drawFragments();
  view_.window().push(controllerContainer->mainController, "PANEL",
                      rt::Handler(this, &MagicDebrisController::showWindow));
}

void MagicDebrisController::drawFragments() {
  auto pictures = view_.fragments();
  for (int i = 0; i < MagicDebrisConfig::kFragments; ++i) {
    if (!pictures[i]) continue;
    // Without an entry the fragment counts as not owned.
    auto entry = model_.entryOf(i);
    // Only the alpha changes. fragmentAt reads the bitmap, so a fragment not owned can still be
    // found and its tip shown.
    pictures[i]->setAlpha(entry && (*entry)["active"].toBoolean() ? 1 : 0);
  }
}

int MagicDebrisController::fragmentAt(double x, double y) const {
  auto pictures = view_.fragments();
  // Rounded down, not cut: -0.5 becomes -1, while a plain cast would make it 0 and hit the first
  // column.
  const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
  for (int i = 0; i < MagicDebrisConfig::kFragments; ++i) {
    if (!pictures[i]) continue;
    rt::BitmapDataPtr bitmap = pictures[i]->bitmapData();
    // A pixel of 0 is fully transparent, so the search goes on to the next picture. Where two
    // pictures overlap, the lower index wins.
    if (bitmap && bitmap->getPixel32(px, py) != 0) return i;
  }
  return -1;
}

void MagicDebrisController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  if (isWithin(t, ui->label_get_tip) || !onPicture(t, ui)) return;
  // The first fragment's coordinates serve for all nine, as they share one place; if one were
  // moved, its pixel test would be off.
  const rt::Point at = ui->image_debris_0->globalToLocal({e.stageX, e.stageY});
  const int index = fragmentAt(at.x, at.y);
  if (index < 0) return;
  // A fragment without an entry has no state to tell: the tip stays.
  auto entry = model_.entryOf(index);
  if (!entry) return;
  ui->label_get_tip->setText(MagicDebrisModel::tipOf(index, *entry));
}

}  // namespace tarvek
