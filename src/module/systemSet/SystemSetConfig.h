#pragma once
// The record type of the system settings and the music the page asks for.

namespace tarvek {

struct SystemSetConfig {
  static constexpr const char* kRecordType = "systemSet";
};

}  // namespace tarvek
