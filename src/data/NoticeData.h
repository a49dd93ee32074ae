#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The system notices of the scrolling notice bar.
class NoticeData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::NoticeData")

  rt::Value configInfo;  // 3100: noticeConfigList, playSpeed

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
