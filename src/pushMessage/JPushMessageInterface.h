#pragma once
// The push service over its native extension; the extension's wrapper is made by init and shared.
#include <memory>

#include "extensions/AndroidLib.h"
#include "pushMessage/PushMessageInterface.h"

namespace tarvek {

class JPushMessageInterface : public PushMessageInterface {
public:
  void init() override;
  void setTag(const std::string& tag) override;
  void setAlias(const std::string& alias) override;

  /// The wrapper shared by every instance; null before the first init.
  static AndroidLib* lib();
};

}  // namespace tarvek
