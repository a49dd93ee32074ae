#pragma once
// The mailbox: the list of mail, a mail read and deleted, and a message written to the operators.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/mail/MailModel.h"
#include "module/mail/MailView.h"
#include "module/util/PageOpening.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::publicComponents {
class MailItemRendererUI;
}

class MailController : public ModuleController {
public:
  MailController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);

  /// Opens the mailbox with a freshly fetched list; also the list page's re-show function.
  virtual void showWindow();
  MailView& view() { return view_; }
  MailModel& model() { return model_; }
  /// The id of the mail on the read page; -1 once it is deleted (the delete button then sends nothing).
  int32_t readingMailId() const { return _readingMailId; }

private:
  void pushList();
  void renderRow(module::publicComponents::MailItemRendererUI* row, const rt::Value& data);
  void rowTapped(ulvar::ListClickEvent* click);
  void pushRead();
  void deleteMail();
  void showWrite();
  void sendMail();

  MailModel model_;
  MailView view_;
  int32_t _readingMailId = 0;
  // The mailbox's opening: a late list after the player left shows nothing.
  PageOpening opening_;
};

}  // namespace tarvek
