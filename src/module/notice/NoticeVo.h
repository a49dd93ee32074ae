#pragma once
#include <memory>
#include <string>

#include "module/notice/NoticeType.h"

namespace tarvek {

/// One notice of the bar.
struct NoticeVo {
  int configId = 0;
  /// The text shown, gap included.
  std::string content;
  int type = NoticeType::LOOP;
  /// Timed notices: the second of the day at which it is shown.
  int time = 0;
  /// The trailing gap: a run of ideographic spaces.
  std::string TAB;
};
using NoticeVoPtr = std::shared_ptr<NoticeVo>;

}  // namespace tarvek
