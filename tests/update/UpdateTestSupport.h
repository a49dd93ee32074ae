/*
 * Gives an update test its own folder tree and points the static paths of UrlManager and
 * FileStreamUtil at it. Create the object before the code under test resolves a path. Keep only
 * one alive at a time, because a second one redirects the same static paths and the first
 * destructor to run clears the URL bases.
 */
#pragma once
// The folders of an update test: the user directory, the app's storage (made by the app, with its marker)
// and the installed directory holding the package the update starts from.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module/util/UrlManager.h"
#include "util/FileStreamUtil.h"

namespace updatetest {

namespace fs = std::filesystem;

struct Folders {
  Folders() {
    static std::atomic<int> n{0};
    // The process id keeps parallel test processes apart, the counter keeps objects within one
    // process apart.
    root = fs::temp_directory_path() / ("tarvek-update-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(root);
    fs::create_directories(root / "user");
    fs::create_directories(root / "installed");
    tarvek::UrlManager::init((root / "storage").string(), (root / "installed").string());
    tarvek::FileStreamUtil::setUserDirectory((root / "user").string());
    // Comes last because it works on the paths set just above.
    tarvek::FileStreamUtil::ensureStorageRoot();
  }
  ~Folders() {
    std::error_code ec;
    // With ec a failed removal is ignored instead of throwing out of the destructor.
    fs::remove_all(root, ec);
    tarvek::UrlManager::urlBases.clear();
  }
  fs::path user() const { return root / "user"; }
  fs::path storage() const { return root / "storage"; }
  fs::path installed() const { return root / "installed"; }

  static void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size()));
  }
  static void write(const fs::path& p, const std::string& text) { write(p, std::vector<uint8_t>(text.begin(), text.end())); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path root;
};

}  // namespace updatetest
