#pragma once
// A whole file's bytes in one read of its known size (a package of a few megabytes is read on the loop's
// thread, so it is not read byte by byte into a growing buffer).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rt {

/// False when the path is no readable file; out then holds nothing.
inline bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);  // fails for a folder or a missing file
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(size_t(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size))) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace rt
