#pragma once
// The pieces a feature screen is written with. A page reads like its steps:
//
//   MailController::MailController(...) {
//     view_.page().onBuilt([this](MailUI& ui) {                     // once per window built
//       ui.list_mails->renderHandler = rt::Handler(this, &MailController::renderRow);
//       ui.btn_read->addEventListener("click", view_.page().life(), this, &MailController::onRead);
//     });
//     view_.page().keepUnder(view_.detail());                        // kept under its mail detail
//   }
//
//   void MailController::showWindow() {
//     RequestChain(command, controllerContainer->loaderController, alive_)
//         .load("TYPE_MAIL")                                         // the resource group first
//         .then(GameCommand::MAIL_GET_LIST, rt::Value::null(), [this](const rt::Value& c) { mails_ = c; })
//         .then(GameCommand::ROLE_GET_INFO, [this] { return namesOf(mails_); })  // built when it goes out
//         .run([this] { pushPage(); });                              // a failure ends it with its alert
//   }
//
//   void MailController::pushPage() {
//     MailUI& ui = view_.page().show();
//     ui.list_mails->setArray(mails_);
//     rows_.set(ui.label_left, secondsLeft, view_.page().life());  // countdowns to a deadline
//     view_.page().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MailController::showWindow));
//   }
//
//   alert->showAlert(RichText().text(sender).mark("的来信"));        // outside text is escaped
//
// After the page stack pops the page, a late reply, tap, timer or tween of it runs nothing and its window
// is gone.
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/util/CountdownText.h"
#include "module/util/PageLife.h"
#include "module/util/ReplyFields.h"
#include "module/util/RequestChain.h"
#include "module/util/RichText.h"
#include "module/util/ScreenUtil.h"
