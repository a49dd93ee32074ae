#pragma once
// The mailbox's texts.

namespace tarvek {

struct MailConfig {
  static constexpr const char* ALERT_1 = "标题不能为空";
  static constexpr const char* ALERT_2 = "内容不能为空";
};

}  // namespace tarvek
