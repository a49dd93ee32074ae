#pragma once
// Internal: reading and writing the zip archives of packages, with size limits against hostile archives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt::zip {

using Files = std::map<std::string, std::shared_ptr<std::vector<uint8_t>>>;

/// Every file of the archive; false with the reason on a corrupt or oversized archive.
bool read(const std::vector<uint8_t>& archive, Files& out, std::string& error);
/// An archive of the files, deflated.
bool write(const std::map<std::string, std::vector<uint8_t>>& files, std::vector<uint8_t>& out, std::string& error);

}  // namespace rt::zip
