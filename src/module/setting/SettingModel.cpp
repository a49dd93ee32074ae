/*
 * Searches the mail store's list at each call, stopping at the first unread entry and caching
 * nothing.
 */
#include "module/setting/SettingModel.h"

#include "data/MailData.h"

namespace tarvek {

bool SettingModel::getHasNewMail() const {
  auto* mail = data ? data->getSubData<MailData>() : nullptr;
  if (!mail) return false;
  const rt::Value& list = mail->getInfo;
  for (size_t i = 0; i < list.length(); ++i)
    if (!list.at(i)["isRead"].toBoolean()) return true;
  return false;
}

}  // namespace tarvek
