#pragma once
// Resolves an asset path against the writable storage directory, then the installed directory.
#include <string>
#include <vector>

namespace tarvek {

class UrlManager {
public:
  /// The two bases, storage first, each ending with its separator.
  static std::vector<std::string> urlBases;

  /// The app's own directories: the user's data directory for the game, and the executable's directory.
  static void init();
  static void init(const std::string& storageDir, const std::string& installedDir);

  /// The location of path, or an empty string when it resolves to nothing. Paths come from server
  /// configuration, so an absolute path, a ".." part, a backslash or a NUL byte resolves to nothing.
  /// A ".png" found nowhere falls back to the package of the same name in the installed directory.
  static std::string getUrl(const std::string& path);
};

}  // namespace tarvek
