/*
 * Turns the mail store's raw values into MailItemVo objects and plain numbers. Nothing is cached
 * here: each call looks the store up again and returns what it holds at that moment. Without a
 * store the list is empty, the mail is blank and both limits are 0.
 */
#include "module/mail/MailModel.h"

#include "data/MailData.h"
#include "data/StoreTables.h"
#include "util/DateUtils.h"
#include "util/NumUtils.h"

namespace tarvek {

namespace {
const MailData* mailStore(orvel::IData* data) { return data ? data->getSubData<MailData>() : nullptr; }
}  // namespace

rt::Value MailModel::getMailList() const {
  rt::Value rows = rt::Value::array();
  auto* mail = mailStore(data);
  if (!mail) return rows;
  const rt::Value& list = mail->getInfo;
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value entry = list.at(i);
    // Rows can be fewer than entries: mail, null, mail gives two rows, so a row's index need not
    // match its index in the store.
    if (entry.isNullish()) continue;
    auto vo = std::make_shared<MailItemVo>();
    vo->sId = entry["id"].toInt32();
    vo->isNew = !entry["isRead"].toBoolean();
    vo->time_data = DateUtils::getFormatDate(NumUtils::wholeNumber(entry["time"].toNumber()));
    vo->title = store::textOf(entry["title"]);
    rows.push(rt::Value(vo));
  }
  return rows;
}

bool MailModel::hasReadMail() const {
  auto* mail = mailStore(data);
  return mail && !mail->readData.at(0).isNullish();
}

std::shared_ptr<MailItemVo> MailModel::getReadMail() const {
  auto vo = std::make_shared<MailItemVo>();
  if (!hasReadMail()) return vo;
  // hasReadMail has just found the store, so this lookup needs no null check of its own.
  const rt::Value entry = mailStore(data)->readData.at(0);
  vo->sId = entry["id"].toInt32();
  vo->title = store::textOf(entry["title"]);
  vo->content = store::textOf(entry["content"]);
  return vo;
}

// A result of 0, as without a store, leaves the input unlimited once showWriteMail applies it.
int MailModel::getMaxTitleLen() const {
  auto* mail = mailStore(data);
  return mail ? mail->configInfo["maxTitleLength"].toInt32() : 0;
}

int MailModel::getMaxContentLen() const {
  auto* mail = mailStore(data);
  return mail ? mail->configInfo["maxContentLength"].toInt32() : 0;
}

}  // namespace tarvek
