#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The mailbox: limits, headers and the mail last read.
class MailData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::MailData")

  rt::Value configInfo;  // 1200: maxTitleLength, maxContentLength
  rt::Value getInfo;     // 1201: mail headers
  rt::Value readData;    // 1202: the mail read, first element

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
