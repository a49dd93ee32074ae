/*
 * Checks a signed update package and rebuilds a new package from an old one plus a patch. verify
 * goes from the cheap header tests to the signature, then to the archive and its manifest, and
 * stops at the first failure with a reason in error. applyPatch runs the patch's copy and add
 * steps into a fresh buffer and checks structure only, so whether its result is genuine is for
 * verify to decide. Neither keeps state between calls.
 */
#include "update/UpdatePackage.h"

#include <sodium.h>

#include <cstring>
#include <string_view>

#include "BuildSettings.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Json.h"

namespace tarvek {

namespace {

constexpr char kPackageMagic[8] = {'T', 'V', 'K', 'P', 'K', 'G', '1', '\0'};
constexpr char kPatchMagic[8] = {'T', 'V', 'K', 'P', 'A', 'T', '1', '\0'};

// Succeeds only when the text is exactly two digits per byte, so a 32-byte key needs 64 digits.
bool fromHex(std::string_view hex, uint8_t* out, size_t n) {
  size_t len = 0;
  return hex.size() == n * 2 &&
         sodium_hex2bin(out, n, hex.data(), hex.size(), nullptr, &len, nullptr) == 0 && len == n;
}

// Reads the patch's big-endian numbers, never past its end.
struct Reader {
  // Held by reference, so the patch must outlive the reader.
  const Bytes& b;
  size_t at = 0;
  bool u64(uint64_t& v) {
    // at never passes the size, so this subtraction cannot wrap.
    if (b.size() - at < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[at++];
    return true;
  }
  bool byte(uint8_t& v) {
    if (at >= b.size()) return false;
    v = b[at++];
    return true;
  }
};

}  // namespace

std::optional<UpdatePackage::Contents> UpdatePackage::verify(const Bytes& file, const std::string& expectedPackage,
                                                             const std::string& publicKeyHex, std::string& error) {
  // Returns 1 when the library is already running, so only a negative result is a failure.
  if (sodium_init() < 0) {
    error = "the signature library did not start";
    return std::nullopt;
  }
  uint8_t key[kPublicKeyBytes];
  if (!fromHex(publicKeyHex, key, sizeof key)) {
    error = "the build's public key is not 64 hexadecimal digits";
    return std::nullopt;
  }
  // The length test comes first: it keeps memcmp inside the buffer and the payload length below
  // from wrapping.
  if (file.size() < kHeaderBytes || std::memcmp(file.data(), kPackageMagic, sizeof kPackageMagic) != 0) {
    error = "not an update package (" + std::to_string(file.size()) + " bytes)";
    return std::nullopt;
  }
  if (file.size() > kMaxBytes) {
    error = "package larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  const uint8_t* signature = file.data() + sizeof kPackageMagic;
  const uint8_t* payload = file.data() + kHeaderBytes;
  // Checked before the archive is opened, so the zip and JSON readers only see bytes signed with
  // this key.
  if (crypto_sign_verify_detached(signature, payload, file.size() - kHeaderBytes, key) != 0) {
    error = "signature check failed";
    return std::nullopt;
  }
  rt::zip::Files files;
  if (!rt::zip::read(Bytes(payload, file.data() + file.size()), files, error)) {
    error = "archive: " + error;
    return std::nullopt;
  }
  auto m = files.find(kManifest);
  if (m == files.end() || !m->second) {
    error = std::string("no ") + kManifest;
    return std::nullopt;
  }
  auto manifest = rt::parseJson(std::string_view(reinterpret_cast<const char*>(m->second->data()), m->second->size()),
                                kManifest);
  Contents c;
  if (manifest) {
    c.package = manifest->get("package").toString();
    c.version = manifest->get("version").toString();
  }
  // The type is tested as well because toString alone would not show that the name was a string in
  // the manifest.
  if (!manifest || !manifest->get("package").isString()) {
    error = std::string(kManifest) + " has no package name";
    return std::nullopt;
  }
  // A good signature is not enough: a package signed for another app is refused here.
  if (c.package != expectedPackage) {
    error = "package \"" + c.package + "\" is not \"" + expectedPackage + "\"";
    return std::nullopt;
  }
  files.erase(m);
  c.files = std::move(files);
  return c;
}

std::optional<UpdatePackage::Contents> UpdatePackage::verify(const Bytes& file, std::string& error) {
  return verify(file, build::packageName, build::updatePublicKey, error);
}

std::optional<Bytes> UpdatePackage::applyPatch(const Bytes& old, const Bytes& patch, std::string& error,
                                               uint64_t cap) {
  // A caller can lower the limit but not raise it above kMaxBytes.
  cap = std::min(cap, kMaxBytes);
  // 16 is the magic plus the length field, which is why the length read below needs no check of
  // its result.
  if (patch.size() < 16 || std::memcmp(patch.data(), kPatchMagic, sizeof kPatchMagic) != 0) {
    error = "not a patch";
    return std::nullopt;
  }
  Reader r{patch, sizeof kPatchMagic};
  uint64_t size = 0;
  r.u64(size);
  if (size > cap) {
    error = "patched length " + std::to_string(size) + " over the cap " + std::to_string(cap);
    return std::nullopt;
  }
  Bytes out;
  out.reserve(static_cast<size_t>(size));
  // Example with old "ABCDEF" and length 5: 'C' 2 3 appends "CDE", 'A' 2 appends the patch's own
  // "xy", and 'E' ends with "CDExy".
  for (;;) {
    uint8_t op = 0;
    if (!r.byte(op)) {
      error = "patch ends without its end step";
      return std::nullopt;
    }
    if (op == 'E') break;
    uint64_t a = 0, n = 0;
    if (op == 'C') {
      if (!r.u64(a) || !r.u64(n)) {
        error = "patch step cut short";
        return std::nullopt;
      }
      // Compared by subtraction because a + n could overflow. With 100 old bytes, offset 90 and
      // length 20, 20 exceeds the 10 left and the step is refused.
      if (a > old.size() || n > old.size() - a) {
        error = "copy of " + std::to_string(n) + " bytes at " + std::to_string(a) + " past the old package's " +
                std::to_string(old.size());
        return std::nullopt;
      }
      // out never grows past size, as both step kinds test this before appending, so the
      // difference cannot wrap.
      if (n > size - out.size()) {
        error = "copy past the patched length";
        return std::nullopt;
      }
      out.insert(out.end(), old.begin() + static_cast<ptrdiff_t>(a), old.begin() + static_cast<ptrdiff_t>(a + n));
    } else if (op == 'A') {
      if (!r.u64(n)) {
        error = "patch step cut short";
        return std::nullopt;
      }
      if (n > patch.size() - r.at) {
        error = "added bytes past the patch's end";
        return std::nullopt;
      }
      if (n > size - out.size()) {
        error = "added bytes past the patched length";
        return std::nullopt;
      }
      out.insert(out.end(), patch.begin() + static_cast<ptrdiff_t>(r.at),
                 patch.begin() + static_cast<ptrdiff_t>(r.at + n));
      // Skips the added bytes so that the next read starts at a step code.
      r.at += static_cast<size_t>(n);
    } else {
      error = "unknown patch step " + std::to_string(op) + " at " + std::to_string(r.at - 1);
      return std::nullopt;
    }
  }
  // The steps cannot overshoot, so this catches a patch that ends too early.
  if (out.size() != size) {
    error = "patched length " + std::to_string(out.size()) + " is not " + std::to_string(size);
    return std::nullopt;
  }
  return out;
}

}  // namespace tarvek
