#include "module/mail/MailModel.h"

#include "data/MailData.h"
#include "util/DateUtils.h"

namespace tarvek {

namespace {
const MailData* store(orvel::IData* data) { return data ? data->getSubData<MailData>() : nullptr; }
// A missing text field reads as empty, never as "undefined".
std::string textOf(const rt::Value& v) { return v.isNullish() ? std::string() : v.toString(); }
}  // namespace

rt::Value MailModel::getMailList() const {
  rt::Value rows = rt::Value::array();
  auto* mail = store(data);
  if (!mail) return rows;
  const rt::Value& list = mail->getInfo;
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value entry = list.at(i);
    if (entry.isNullish()) continue;
    auto vo = std::make_shared<MailItemVo>();
    vo->sId = entry["id"].toInt32();
    vo->isNew = !entry["isRead"].toBoolean();
    vo->time_data = DateUtils::getFormatDate(static_cast<int64_t>(entry["time"].toNumber()));
    vo->title = textOf(entry["title"]);
    rows.push(rt::Value(vo));
  }
  return rows;
}

bool MailModel::hasReadMail() const {
  auto* mail = store(data);
  return mail && !mail->readData.at(0).isNullish();
}

std::shared_ptr<MailItemVo> MailModel::getReadMail() const {
  auto vo = std::make_shared<MailItemVo>();
  if (!hasReadMail()) return vo;
  const rt::Value entry = store(data)->readData.at(0);
  vo->sId = entry["id"].toInt32();
  vo->title = textOf(entry["title"]);
  vo->content = textOf(entry["content"]);
  return vo;
}

int MailModel::getMaxTitleLen() const {
  auto* mail = store(data);
  return mail ? mail->configInfo["maxTitleLength"].toInt32() : 0;
}

int MailModel::getMaxContentLen() const {
  auto* mail = store(data);
  return mail ? mail->configInfo["maxContentLength"].toInt32() : 0;
}

}  // namespace tarvek
