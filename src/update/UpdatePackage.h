#pragma once
// The desktop update package and patch. A package is the magic "TVKPKG1", a NUL, a 64-byte Ed25519
// signature of the rest, then a zip archive holding "package.json" ({package, version}) and the app's files.
// A patch is "TVKPAT1", a NUL, the new length (8 bytes, big-endian), then steps: 'C' offset length (copy
// from the old package), 'A' length bytes (add new bytes), 'E' (end). Every number is 8 bytes, big-endian.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvek {

using Bytes = std::vector<uint8_t>;

class UpdatePackage {
public:
  static constexpr size_t kSignatureBytes = 64;
  static constexpr size_t kPublicKeyBytes = 32;
  static constexpr size_t kHeaderBytes = 8 + kSignatureBytes;
  /// Neither a package nor a patched result may be larger.
  static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;
  static constexpr const char* kManifest = "package.json";

  /// A verified package's contents.
  struct Contents {
    std::string package;
    std::string version;
    std::map<std::string, std::shared_ptr<Bytes>> files;  // without the manifest
  };

  /// The signature of the payload checked against the key, then the archive and its manifest read; the
  /// package name must be expected. nullopt with the reason in error when any of that fails.
  static std::optional<Contents> verify(const Bytes& file, const std::string& expectedPackage,
                                        const std::string& publicKeyHex, std::string& error);
  /// The build's key and package name.
  static std::optional<Contents> verify(const Bytes& file, std::string& error);

  /// The patch applied to the old package; every offset and length is checked against both buffers and
  /// against kMaxBytes (or cap, when smaller). nullopt with the reason in error on a malformed patch.
  static std::optional<Bytes> applyPatch(const Bytes& old, const Bytes& patch, std::string& error,
                                         uint64_t cap = kMaxBytes);
};

}  // namespace tarvek
