#pragma once
// The face the text tests draw with, registered once from the font package the build makes
// (never from the system's font list).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/text/FontRegistry.h"

namespace texttest {

inline constexpr const char* kFace = "Microsoft YaHei";

inline std::string packagePath() { return std::string(build::binaryDir) + "/assets/embed.pkg"; }

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Registers the package's font under the face it declares; false when the package is missing or broken.
inline bool registerFromPackage() {
  auto bytes = readFile(packagePath());
  if (bytes.empty()) return false;
  rt::ClassDomain domain;
  if (!domain.loadNow(bytes, packagePath())) return false;
  std::string fontClass = domain.newObject("embed").get("MyFont").toString();
  const rt::ClassInfo* info = domain.getDefinition(fontClass);
  auto font = domain.bytesOf(fontClass);
  return info && info->kind == rt::ClassKind::Font && font && rt::FontRegistry::instance().registerFont(info->face, *font);
}

inline void registerFace() {
  auto& fonts = rt::FontRegistry::instance();
  if (fonts.isRegistered(kFace)) return;
  if (registerFromPackage()) return;
  // Without the package (only this test program was built) the file it is packed from serves.
  auto bytes = readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  ASSERT_FALSE(bytes.empty()) << "neither " << packagePath() << " nor the CJK font file is there";
  ASSERT_TRUE(fonts.registerFont(kFace, bytes));
}

}  // namespace texttest
