/*
 * Carries an update through three steps on disk: patch builds a new package from the installed
 * one, install checks a package and writes it to staging, and takeStagedPackage unpacks that into
 * the storage at a later start. The first two arrive through call and report a code by status
 * event; the third is static and needs no instance. install and takeStagedPackage each verify the
 * bytes themselves, so neither relies on an earlier check.
 */
#include "extensions/DesktopInstaller.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "BuildSettings.h"
#include "extensions/CommonExtension.h"
#include "runtime/core/Json.h"
#include "runtime/core/Trace.h"
#include "update/UpdatePackage.h"
#include "util/FileStreamUtil.h"

namespace fs = std::filesystem;

namespace tarvek {

namespace {

std::string user(const std::string& relative) { return std::string(FileStreamUtil::kUserPrefix) + relative; }

// Package entries are outside input: only plain relative names are written into the storage.
bool plainRelative(const std::string& name) {
  // A backslash separates folders on Windows, and a null character would cut the name short in a
  // C-style file call.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  // Compared part by part: "a/../b" is refused, while "a..b" is an ordinary name.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

}  // namespace

void DesktopInstaller::registerStandIn() {
  rt::ExtensionContext::registerExtension(CommonExtension::kId, [] { return std::make_shared<DesktopInstaller>(); });
}

std::string DesktopInstaller::installedPackagePath() {
  std::error_code ec;
  const std::string taken = FileStreamUtil::storageDirectory() + "/" + kPackageFolder + "/" + kPackageFile;
  // The error_code overload makes a failed lookup count as no taken package instead of throwing.
  if (fs::is_regular_file(taken, ec)) return taken;
  return FileStreamUtil::installedDirectory() + "/" + kPackageFile;
}

std::string DesktopInstaller::stagedPackagePath() {
  return FileStreamUtil::storageDirectory() + "/" + kStagingFolder + "/" + kPackageFile;
}

rt::Value DesktopInstaller::call(const std::string& name, const std::vector<rt::Value>& args) {
  if (name == "patchApkInSD") answer(name, patch(args));
  else if (name == "installApkStorageInSD") answer(name, install(args));
  else rt::trace("installer: no function \"" + name + "\"");
  return {};
}

void DesktopInstaller::answer(const std::string& function, int data) {
  // The function name travels as the level; a refused patch, for example, sends {"data":3} with
  // "patchApkInSD".
  if (status) status("{\"data\":" + std::to_string(data) + "}", function);
}

// Expects the package name, the output path and the patch path, in that order; the name must be
// the build's own.
int DesktopInstaller::patch(const std::vector<rt::Value>& args) {
  if (args.size() != 3) return kBadCall;
  if (args[0].toString() != build::packageName) {
    rt::trace("installer: no installed package \"" + args[0].toString() + "\"");
    return kNoInstalledPackage;
  }
  auto old = FileStreamUtil::readFileFormDisk(installedPackagePath());
  if (!old) {
    rt::trace("installer: the installed package cannot be read");
    return kNoInstalledPackage;
  }
  auto patchBytes = FileStreamUtil::readFileFormDisk(user(args[2].toString()));
  if (!patchBytes) {
    rt::trace("installer: the patch cannot be read");
    return kBadPatch;
  }
  std::string error;
  auto patched = UpdatePackage::applyPatch(*old, *patchBytes, error);
  if (!patched) {
    rt::trace("installer: patch refused: " + error);
    return kBadPatch;
  }
  return FileStreamUtil::writeFileToDisk(user(args[1].toString()), *patched) ? kDone : kWriteFailed;
}

int DesktopInstaller::install(const std::vector<rt::Value>& args) {
  if (args.size() != 1) return kBadCall;
  auto bytes = FileStreamUtil::readFileFormDisk(user(args[0].toString()));
  std::string error;
  // Verified before anything is written, so a refused package leaves an earlier staged one in
  // place.
  if (!bytes || !UpdatePackage::verify(*bytes, error)) {
    rt::trace("installer: package refused: " + (bytes ? error : std::string("cannot be read")));
    return kRejected;
  }
  return FileStreamUtil::writeFileToDisk(stagedPackagePath(), *bytes) ? kDone : kWriteFailed;
}

bool DesktopInstaller::takeStagedPackage() {
  const std::string staged = stagedPackagePath();
  std::error_code ec;
  // With an empty storage directory the path would be "/staging/app.tvk", at the root of the disk,
  // so that case ends here.
  if (FileStreamUtil::storageDirectory().empty() || !fs::is_regular_file(staged, ec)) return false;
  auto bytes = FileStreamUtil::readFileFormDisk(staged);
  std::string error;
  auto contents = bytes ? UpdatePackage::verify(*bytes, error) : std::nullopt;
  bool ok = static_cast<bool>(contents);
  if (!ok) rt::trace("installer: staged package refused: " + (bytes ? error : std::string("cannot be read")));
  const std::string root = FileStreamUtil::storageDirectory();
  if (ok) {
    for (const auto& [name, data] : contents->files) {
      // rfind at position 0 is a prefix test; it keeps entries from overwriting the staged file or
      // the package copy written below. A skipped entry does not fail the update.
      if (!plainRelative(name) || name.rfind(kStagingFolder, 0) == 0 || name.rfind(kPackageFolder, 0) == 0) {
        rt::trace("installer: package entry \"" + name + "\" skipped");
        continue;
      }
      if (name.back() == '/' || !data) continue;  // a folder entry
      if (!(ok = FileStreamUtil::writeFileToDisk(root + "/" + name, *data))) break;
    }
  }
  // Written last, so after a failed entry installedVersion still reads the earlier package.
  if (ok) ok = FileStreamUtil::writeFileToDisk(root + "/" + kPackageFolder + "/" + kPackageFile, *bytes);
  // Runs after a failure too; otherwise a refused package would be tried again at every start.
  fs::remove_all(fs::path(root) / kStagingFolder, ec);
  if (ok) rt::trace("installer: update " + contents->version + " taken");
  return ok;
}

std::string DesktopInstaller::installedVersion() {
  const std::string taken = FileStreamUtil::storageDirectory() + "/" + kPackageFolder + "/" + kPackageFile;
  std::error_code ec;
  if (FileStreamUtil::storageDirectory().empty() || !fs::is_regular_file(taken, ec)) return build::version;
  // The version comes from the package itself, so each call reads and verifies the whole file.
  auto bytes = FileStreamUtil::readFileFormDisk(taken);
  std::string error;
  auto contents = bytes ? UpdatePackage::verify(*bytes, error) : std::nullopt;
  if (!contents) {
    rt::trace("installer: the taken package is refused (" + (bytes ? error : std::string("unreadable")) +
              "); the build's version stands");
    return build::version;
  }
  return contents->version;
}

}  // namespace tarvek
