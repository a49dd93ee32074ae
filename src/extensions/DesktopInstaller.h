#pragma once
// The desktop stand-in of the installer extension. The app's package is a signed update package: the one
// taken from an update (storage "package/app.tvk") or the one installed beside the program ("app.tvk").
// Installing stages a verified package in the storage's "staging" folder; the next start takes it: its
// files are written into the storage, where they shadow the installed ones, and it becomes the app's package.
#include <string>
#include <vector>

#include "runtime/device/ExtensionContext.h"

namespace tarvek {

class DesktopInstaller : public rt::ExtensionBackend {
public:
  static constexpr const char* kStagingFolder = "staging";
  static constexpr const char* kPackageFolder = "package";
  static constexpr const char* kPackageFile = "app.tvk";

  /// The answers' data codes.
  enum Answer { kDone = 0, kBadCall = 1, kNoInstalledPackage = 2, kBadPatch = 3, kWriteFailed = 4, kRejected = 5 };

  /// Registers the stand-in under the installer extension's id.
  static void registerStandIn();
  /// The app's package now: the one taken from an update, else the installed one.
  static std::string installedPackagePath();
  static std::string stagedPackagePath();
  /// At start-up: a staged package, verified again, becomes the app's package; false when none was taken.
  static bool takeStagedPackage();
  /// The version of the package taken from an update (verified), else the build's.
  static std::string installedVersion();

  rt::Value call(const std::string& name, const std::vector<rt::Value>& args) override;

private:
  int patch(const std::vector<rt::Value>& args);
  int install(const std::vector<rt::Value>& args);
  void answer(const std::string& function, int data);
};

}  // namespace tarvek
