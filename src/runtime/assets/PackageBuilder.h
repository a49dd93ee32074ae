#pragma once
// Writes asset packages: manifest.json and the files it names, as one zip archive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

/// Collects a manifest and files and writes them as a package.
class PackageBuilder {
public:
  /// The manifest (see ClassDomain.h); bitmap classes get their stored width and height filled in on write.
  void setManifest(Value manifest) { manifest_ = std::move(manifest); }
  void addFile(const std::string& name, std::vector<uint8_t> bytes) { files_[name] = std::move(bytes); }
  /// False, with the reason, when a named file is missing, a picture does not decode or writing fails.
  bool write(const std::string& path, std::string* error = nullptr);
  bool toBytes(std::vector<uint8_t>& out, std::string* error = nullptr);

  /// Reads manifest.json and the files it names, relative to the manifest's folder, and writes the package.
  static bool buildFromManifest(const std::string& manifestPath, const std::string& outPath,
                                std::string* error = nullptr);

private:
  bool complete(std::string* error);
  Value manifest_;
  std::map<std::string, std::vector<uint8_t>> files_;
};

/// The files a manifest names, in order of first mention.
std::vector<std::string> manifestFiles(const Value& manifest);

}  // namespace rt
