#pragma once
// The hook for local notifications; this build shows none.
#include <string>

namespace tarvek {

class MsgPushUtils {
public:
  static MsgPushUtils& instance() {
    static MsgPushUtils shared;
    return shared;
  }
  void startPush(const std::string& content) { (void)content; }
};

}  // namespace tarvek
