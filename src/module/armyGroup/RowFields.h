#pragma once
// Reads the fields of one server row, "" and 0 for those it lacks, and says once which were lacking.
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class RowFields {
public:
  /// what names the row in the log line ("corps row", "role row", "notice").
  RowFields(const rt::Value& row, std::string what) : row_(row), what_(std::move(what)) {}
  RowFields(const RowFields&) = delete;
  RowFields& operator=(const RowFields&) = delete;
  /// The one log line, when a field was lacking.
  ~RowFields();

  std::string text(const char* key);
  int32_t integer(const char* key);
  int64_t seconds(const char* key);
  /// A field that may be absent: "" without a log line.
  std::string optionalText(const char* key) const;

private:
  rt::Value field(const char* key);

  rt::Value row_;
  std::string what_;
  std::string missing_;
};

}  // namespace tarvek
