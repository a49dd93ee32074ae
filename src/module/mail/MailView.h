#pragma once
// The mailbox's three pages: the list, a mail read and the message written to the operators. Each window
// is built when its page shows and dropped when it hides.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::mail {
class MailUI;
class MailReadUI;
class MailSendUI;
}  // namespace module::mail

class MailItemVo;

class MailView {
public:
  MailView();
  ~MailView();
  PageWindow<module::mail::MailUI>& window() { return window_; }
  PageWindow<module::mail::MailReadUI>& mailWindow() { return mailWindow_; }
  PageWindow<module::mail::MailSendUI>& writeMailWindow() { return writeMailWindow_; }
  /// Fills the read page: the row with the title alone, the body as plain text.
  void showMail(const MailItemVo& mail);
  /// Empty inputs limited to the configured byte counts (0: no limit).
  void showWriteMail(int maxTitle, int maxContent);

private:
  PageWindow<module::mail::MailUI> window_;
  PageWindow<module::mail::MailReadUI> mailWindow_;
  PageWindow<module::mail::MailSendUI> writeMailWindow_;
};

}  // namespace tarvek
