#pragma once
// A push-notification service: start, one tag, one alias.
#include <string>

namespace tarvek {

class PushMessageInterface {
public:
  virtual ~PushMessageInterface() = default;
  virtual void init() = 0;
  virtual void setTag(const std::string& tag) = 0;
  virtual void setAlias(const std::string& alias) = 0;
};

}  // namespace tarvek
