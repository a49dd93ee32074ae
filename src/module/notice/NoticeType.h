#pragma once

namespace tarvek {

/// Notice kinds; a smaller number is a higher priority.
struct NoticeType {
  static constexpr int SYSTEM = 1;
  static constexpr int TIME = 2;
  static constexpr int LOOP = 3;
};

}  // namespace tarvek
