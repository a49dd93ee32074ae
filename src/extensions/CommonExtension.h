#pragma once
// The app's own installer extension "ane.api.common": patches the installed package and hands a package
// to the system installer. Each call is answered by one status event whose code is a JSON object's text;
// its integer data (0 for success) goes to the call's callback.
#include <functional>
#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
}

namespace tarvek {

class CommonExtension {
public:
  static constexpr const char* kId = "ane.api.common";
  using Answer = std::function<void(int data)>;

  /// The one wrapper, built on first use (a service reset drops it).
  static CommonExtension& instance();

  /// Hands the package (relative to the user directory) to the installer; done gets its answer.
  void installApkStorageInSD(const std::string& apkFilePath, Answer done = {});
  /// Builds newApkPath from the installed package apkPackageName and patchPath (both relative to the user
  /// directory); done gets the answer.
  void patchApkInSD(const std::string& apkPackageName, const std::string& newApkPath, const std::string& patchPath,
                    Answer done);
  bool pending() const { return static_cast<bool>(pending_); }

private:
  CommonExtension();
  void onStatus(const std::string& code, const std::string& level);
  void send(const char* function, std::vector<std::string> args, Answer done);

  std::shared_ptr<rt::ExtensionContext> context_;
  Answer pending_;
};

}  // namespace tarvek
