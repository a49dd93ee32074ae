#pragma once
// The push service's native extension: init, tags, alias, receiving and toasts, each only when it is there;
// its status events become MyEvent events.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class ExtensionContext;
}

namespace tarvek {

/// What the extension's status events become: type "onOpened", "onNotify" or "onMsg", the level as data.
struct MyEvent {
  std::string type;
  std::string data;
};

class AndroidLib {
public:
  static constexpr const char* EXTENSION_ID = "com.example.myextension";

  AndroidLib();
  ~AndroidLib();

  void initjpush();
  void setTags(const std::vector<std::string>& tags);
  void setAlias(const std::string& alias);
  void regrecv();
  void showToast(const std::string& msg);

  void onEvent(std::function<void(const MyEvent&)> listener) { listener_ = std::move(listener); }
  bool available() const { return context_ != nullptr; }

private:
  std::shared_ptr<rt::ExtensionContext> context_;
  std::function<void(const MyEvent&)> listener_;
  uint64_t statusListener_ = 0;
};

}  // namespace tarvek
