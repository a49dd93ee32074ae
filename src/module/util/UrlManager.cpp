/*
 * Turns a relative asset path into a file location. init sets the two base directories, and getUrl
 * refuses paths that could step outside them, then tries the bases in order, so a file in storage
 * hides the installed one of the same name. Before init has run there are no bases and getUrl
 * gives an empty string.
 */
#include "module/util/UrlManager.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "runtime/core/Trace.h"

namespace tarvek {

std::vector<std::string> UrlManager::urlBases;

namespace {

// getUrl joins base and path by plain concatenation, so a base must end with a slash: "/opt/game"
// becomes "/opt/game/".
std::string asBase(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool confined(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t from = 0;
  // Compares whole parts between slashes: "a/../b" is refused, but "a..b/c" passes. The last part
  // ends at the end of the path.
  while (from <= path.size()) {
    size_t to = path.find('/', from);
    if (to == std::string_view::npos) to = path.size();
    if (path.substr(from, to - from) == "..") return false;
    from = to + 1;
  }
  return true;
}

bool isFile(const std::string& location) {
  // With an error code the check reports a missing or unreadable location as false instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(location, ec);
}

}  // namespace

void UrlManager::init() {
  std::string storage;
  // A variable that is set but empty counts as unset, and the next choice is tried.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) storage = std::string(xdg) + "/tarvek";
  else if (const char* home = std::getenv("HOME"); home && *home) storage = std::string(home) + "/.local/share/tarvek";
  else storage = ".tarvek";
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string installed = ec ? std::string(".") : exe.parent_path().string();
  init(storage, installed);
}

void UrlManager::init(const std::string& storageDir, const std::string& installedDir) {
  urlBases = {asBase(storageDir), asBase(installedDir)};
}

std::string UrlManager::getUrl(const std::string& path) {
  if (!confined(path)) {
    rt::trace("url: path refused, it leaves the asset folders: \"" + std::string(path.c_str()) + "\"");
    return {};
  }
  for (const auto& base : urlBases) {
    std::string candidate = base + path;
    if (isFile(candidate)) return candidate;
  }
  constexpr std::string_view png = ".png";
  // The package location is returned without a check that it exists: "ui/a.png" becomes the
  // installed base plus "ui/a.pkg".
  if (urlBases.size() >= 2 && path.size() >= png.size() && path.compare(path.size() - png.size(), png.size(), png) == 0)
    return urlBases[1] + path.substr(0, path.size() - 3) + "pkg";
  return {};
}

}  // namespace tarvek
