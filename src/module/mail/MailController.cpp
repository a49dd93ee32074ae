/*
 * Drives the mailbox by pairing each request with the page that shows its outcome. The constructor
 * hangs row and button handlers on the windows; a tap sends a request, and its follow-up either
 * pushes a page filled from the model or goes back. Requests other than the list's are bound to
 * the life of the window they were sent from. The id of the mail being read is shared state:
 * pushRead sets it, deleteMail sends it and then clears it.
 */
#include "module/mail/MailController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/mail/MailReadUI.h"
#include "layouts/module/mail/MailSendUI.h"
#include "layouts/module/mail/MailUI.h"
#include "layouts/module/publicComponents/MailItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/mail/MailConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::mail::MailReadUI;
using module::mail::MailSendUI;
using module::mail::MailUI;

namespace {
// Read and delete both take a list of ids, so a single mail goes out as a list of one: id 7
// becomes {"ids": [7]}.
rt::Value idsOf(int32_t id) { return rt::Value::object({{"ids", rt::Value::array({rt::Value(id)})}}); }
}  // namespace

MailController::MailController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The handlers are attached in onBuilt because a window is built anew each time its page shows;
  // set just once here, they would be lost with the first window dropped.
  view_.window().onBuilt([this](MailUI& ui) {
    ui.list_mails->renderHandler = rt::Handler(this, &MailController::renderRow);
    ui.list_mails->clickHandler = rt::Handler(this, &MailController::rowTapped);
    ui.btn_complain->setClickHandler(rt::Handler(this, &MailController::showWrite));
  });
  view_.mailWindow().onBuilt([this](MailReadUI& ui) {
    ui.btn_delete->setClickHandler(rt::Handler(this, &MailController::deleteMail));
  });
  view_.writeMailWindow().onBuilt([this](MailSendUI& ui) {
    ui.btn_send->setClickHandler(rt::Handler(this, &MailController::sendMail));
  });
}

void MailController::showWindow() {
  // A failed list leaves the page shown where it is; the error hook has shown its text.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load("TYPE_MAIL")
      .then(GameCommand::MAILBOX_GET_INFO, rt::Value::object({{"ids", rt::Value::null()}}))
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) pushList();
      });
}

void MailController::pushList() {
  MailUI& ui = view_.window().show();
  ui.list_mails->setArray(model_.getMailList());
  // With showWindow as the re-show function, going back to this page fetches the list again, so a
  // mail just deleted is gone from it. If the list is already the page on screen, the same
  // function makes the push refresh that page's record instead of stacking a second one.
  view_.window().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MailController::showWindow));
}

void MailController::renderRow(module::publicComponents::MailItemRendererUI* row, const rt::Value& value) {
  if (!row) return;
  // rowTapped reads the mail back from this field, so a row drawn without it would ignore taps.
  row->data = value;
  if (auto vo = value.as<MailItemVo>()) RendererManager::mailRenderHandler(row, vo.get());
}

void MailController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<MailItemVo>();
  if (!vo) return;
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(GameCommand::MAILBOX_READ, idsOf(vo->sId))
      .run([this] { pushRead(); });
}

void MailController::pushRead() {
  // The model returns an object even when there is no mail, so the dereference below holds in both
  // cases.
  auto mail = model_.getReadMail();
  // A reply without a mail shows an empty page whose delete sends nothing: id 0 is no mail of the player.
  if (!model_.hasReadMail()) rt::trace("mail: the read reply holds no mail");
  _readingMailId = model_.hasReadMail() ? mail->sId : -1;
  view_.showMail(*mail);
  view_.mailWindow().push(controllerContainer->mainController, "PANEL");
}

void MailController::deleteMail() {
  if (_readingMailId < 0) return;
  RequestChain(command, controllerContainer->loaderController, view_.mailWindow().life())
      .then(GameCommand::MAILBOX_DELETE, idsOf(_readingMailId))
      .run([this] {
        // Once cleared, the check at the top of deleteMail stops a further tap from sending the
        // same id again.
        _readingMailId = -1;
        controllerContainer->mainController->goBack();
      });
}

void MailController::showWrite() {
  view_.showWriteMail(model_.getMaxTitleLen(), model_.getMaxContentLen());
  view_.writeMailWindow().push(controllerContainer->mainController, "PANEL");
}

void MailController::sendMail() {
  MailSendUI* ui = view_.writeMailWindow().ui();
  if (!ui) return;
  // The title is checked first, so when both inputs are empty only its alert shows. Only zero
  // length counts as empty: a single space passes.
  const std::string title = ui->input_title->text();
  const std::string content = ui->input_content->text();
  auto* alert = controllerContainer->alertController;
  if (title.empty()) return alert->showAlert(std::string(MailConfig::ALERT_1));
  if (content.empty()) return alert->showAlert(std::string(MailConfig::ALERT_2));
  RequestChain(command, controllerContainer->loaderController, view_.writeMailWindow().life())
      .then(GameCommand::MAILBOX_WRITE, rt::Value::object({{"title", title}, {"content", content}}))
      .run([this] { controllerContainer->mainController->goBack(); });
}

}  // namespace tarvek
