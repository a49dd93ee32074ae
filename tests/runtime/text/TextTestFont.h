#pragma once
// The face the text tests draw with, registered once from the font file the package is built from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "runtime/text/FontRegistry.h"

namespace texttest {

inline constexpr const char* kFace = "Microsoft YaHei";

/// The font's bytes as the embed package holds them (never from the system's font list).
inline std::vector<uint8_t> fontBytes() {
  for (std::string path : {std::string(build::binaryDir) + "/assets/embed/wqy-microhei.ttc",
                           std::string("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")}) {
    std::ifstream in(path, std::ios::binary);
    if (in) return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return {};
}

inline void registerFace() {
  auto& fonts = rt::FontRegistry::instance();
  if (fonts.isRegistered(kFace)) return;
  auto bytes = fontBytes();
  ASSERT_FALSE(bytes.empty()) << "the CJK font file is missing";
  ASSERT_TRUE(fonts.registerFont(kFace, bytes));
}

}  // namespace texttest
