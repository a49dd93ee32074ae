/*
 * Builds a grid of nine buttons and opens the screen that belongs to the one tapped. showWindow
 * loads the resources and the mailbox list, then buildPage fills the grid with the indices 0 to 8.
 * That index ties the page together: renderItem takes it as the icon frame, the mark loop finds
 * the mailbox by it, and openItem switches on it. The mail request must come before buildPage, the
 * one place where the unread mark is set.
 */
#include "module/setting/SettingController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "module/achievement/AchievementController.h"
#include "module/fightRecord/FightRecordController.h"
#include "module/handbook/HandbookController.h"
#include "module/help/HelpController.h"
#include "module/mail/MailController.h"
#include "module/orderForArrest/OrderForArrestController.h"
#include "module/systemSet/SystemSetController.h"
#include "module/updateRecord/UpdateRecordController.h"
#include "module/util/Screen.h"

namespace tarvek {

using module::setting::SettingItemRendererUI;
using module::setting::SettingUI;

SettingController::SettingController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                     ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

void SettingController::showWindow() {
  // A failed list leaves the player where they were; the error hook has shown its text.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load("TYPE_SETTING")
      .then(GameCommand::MAILBOX_GET_INFO, rt::Value::object({{"ids", rt::Value::null()}}))
      .run([this] { buildPage(); });
}

void SettingController::buildPage() {
  SettingUI& ui = view_.page().show();
  // The handlers are set before setArray, so they are in place when the cells get their data.
  ui.list_buttons->renderHandler = rt::Handler(this, &SettingController::renderItem);
  ui.list_buttons->clickHandler = rt::Handler(this, &SettingController::itemTapped);
  rt::Value indices = rt::Value::array();
  for (int i = 0; i < kItems; ++i) indices.push(i);
  ui.list_buttons->setArray(indices);
  // showCenter_ and mayLogout_ are read only while the page is built, so a value set later takes
  // effect at the next showing.
  ui.btn_center->setVisible(false);
  if (showCenter_) {
    ui.btn_center->setVisible(true);
    ui.btn_center->setClickHandler(rt::Handler(this, &SettingController::buttonHandler));
  }
  if (mayLogout_) ui.btn_log_out->setClickHandler(rt::Handler(this, &SettingController::buttonHandler));
  // Items before the mailbox hide their mark; the mailbox shows it while unread mail waits.
  for (const auto& r : ui.list_buttons->items()) {
    auto* item = dynamic_cast<SettingItemRendererUI*>(r.get());
    if (!item) continue;
    // The number check keeps a value that merely converts to 8 from being taken for the mailbox.
    if (r->data.toInt32() == kMailIndex && r->data.isNumber()) {
      item->image_alert->setVisible(model_.getHasNewMail());
      // The mailbox has the last index, 8 of 0 to 8, so stopping here leaves no later mark unset.
      break;
    }
    item->image_alert->setVisible(false);
  }
  view_.page().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &SettingController::showWindow));
}

void SettingController::renderItem(SettingItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  // The index is kept on the cell, where the mark loop and itemTapped read it back.
  item->data = value;
  item->clip_face->setFrame(value.toInt32());
}

void SettingController::itemTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  openItem(click->currentTarget->data.toInt32());
}

void SettingController::openItem(int index) {
  auto* k = controllerContainer;
  // The same index picks the icon frame in renderItem, so reordering these cases also means
  // reordering the frames. An index outside 0 to 8 opens nothing.
  switch (index) {
    case 0: k->handbookController->showWindow(); break;
    case 1: k->handbookController->showRuneWindow(); break;
    case 2: k->achievementController->showWindow(); break;
    case 3: k->fightRecordController->showWindow(); break;
    case 4: k->updateRecordController->showWindow(); break;
    case 5: k->systemSetController->showWindow(); break;
    case 6: k->orderForArrestController->showWindow(); break;
    case 7: k->helpController->showWindow(); break;
    case kMailIndex: k->mailController->showWindow(); break;
    default: break;
  }
}

// Log-out and the account centre do nothing here; the buttons only route their taps.
void SettingController::buttonHandler() {}

}  // namespace tarvek
