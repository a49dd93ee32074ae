#pragma once
// The app's version number, as both the entry and the update servers are told it.
#include <string>

namespace tarvek {

class SoftwareUtil {
public:
  /// The package's version, read on the first call and kept for the run.
  static const std::string& getSoftwareVer();
  /// What the package says its version is (the build's version; tests replace it).
  static void setPackageVersionReader(std::string (*reader)());
};

}  // namespace tarvek
