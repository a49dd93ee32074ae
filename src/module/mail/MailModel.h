#pragma once
// The mailbox as the store holds it: the list, the mail last read and the two input limits.
#include <memory>

#include "module/mail/MailItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MailModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// One MailItemVo per mail of the last list, in order; empty entries are skipped.
  rt::Value getMailList() const;
  /// The mail of the last read reply; an empty one (id 0) when the reply held none.
  std::shared_ptr<MailItemVo> getReadMail() const;
  /// Whether the last read reply held a mail at all.
  bool hasReadMail() const;
  int getMaxTitleLen() const;
  int getMaxContentLen() const;
};

}  // namespace tarvek
