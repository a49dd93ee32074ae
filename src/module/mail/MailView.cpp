/*
 * Fills the read and write pages before the controller pushes them; each fill starts from the
 * window that show() returns.
 */
#include "module/mail/MailView.h"

#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/mail/MailReadUI.h"
#include "layouts/module/mail/MailSendUI.h"
#include "layouts/module/mail/MailUI.h"
#include "layouts/module/publicComponents/MailItemRendererUI.h"
#include "module/mail/MailItemVo.h"
#include "module/publicComponents/RendererManager.h"

namespace tarvek {

// Constructor and destructor are defined here, where the page classes included above are complete;
// the header only forward-declares them.
MailView::MailView() = default;
MailView::~MailView() = default;

void MailView::showMail(const MailItemVo& mail) {
  auto& ui = mailWindow_.show();
  ui.label_content->clear();
  ui.label_content->appendText(mail.content, false);
  auto* row = ui.item_mail;
  row->image_new->setVisible(false);
  row->clip_back->setFrame(1);
  // The renderer takes a non-const pointer, so it gets a local copy and the caller's mail stays
  // unchanged.
  MailItemVo shown = mail;
  RendererManager::mailRenderHandler(row, &shown);
}

void MailView::showWriteMail(int maxTitle, int maxContent) {
  auto& ui = writeMailWindow_.show();
  ui.input_title->setText("");
  ui.input_content->setText("");
  ui.input_title->setMaxChars(maxTitle);
  ui.input_content->setMaxChars(maxContent);
}

}  // namespace tarvek
