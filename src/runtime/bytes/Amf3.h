#pragma once
// AMF 3 encoder and bounded decoder over byte buffers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/bytes/ByteArray.h"
#include "runtime/core/Value.h"

namespace rt::amf3 {

/// Marker bytes of the format.
enum Marker : uint8_t {
  kUndefined = 0x00,
  kNull = 0x01,
  kFalse = 0x02,
  kTrue = 0x03,
  kInteger = 0x04,
  kDouble = 0x05,
  kString = 0x06,
  kXmlDoc = 0x07,
  kDate = 0x08,
  kArray = 0x09,
  kObject = 0x0A,
  kXml = 0x0B,
  kByteArray = 0x0C,
  kVectorInt = 0x0D,
  kVectorUint = 0x0E,
  kVectorDouble = 0x0F,
  kVectorObject = 0x10,
  kDictionary = 0x11,
};

/// Integers in this range travel as the integer marker; the rest as doubles.
constexpr int32_t kIntMin = -(1 << 28);
constexpr int32_t kIntMax = (1 << 28) - 1;

struct Limits {
  size_t maxDepth = 64;
  size_t maxLength = 64u << 20;  // longest string/array/object/bytes count
  // Memory the decoded value may take, counted as it is built: references are cheap on the wire
  // but every one adds a slot, so a small body could otherwise build far more than itself.
  size_t maxBuilt = 64u << 20;
};

struct DecodeResult {
  Value value;
  std::string error;  // what was wrong and at which offset; empty on success
  size_t consumed = 0;
  bool ok() const { return error.empty(); }
};

/// Reads one value from the start of data; every call has fresh reference tables.
/// Dates read as milliseconds, XML as text, vectors as arrays, dictionaries as objects keyed by the keys' text.
/// A referenced string, object or array is shared, never copied. A reference from inside an object back
/// to that object (a cycle) is an error, and so is one whose marker names another kind than its target.
DecodeResult decode(const uint8_t* data, size_t size, const Limits& limits = {});
inline DecodeResult decode(const ByteArray& bytes, const Limits& limits = {}) {
  return decode(bytes.data(), bytes.length(), limits);
}

/// Writes one value at out's position, with its own reference tables. Natives are written as null.
void encode(ByteArray& out, const Value& v);
ByteArray encode(const Value& v);

/// The data-file form: byte 0x11 then one value.
/// Empty when the bytes are empty, do not start with 0x11, or the value does not decode.
std::optional<Value> readMarked(const ByteArray& bytes);
ByteArray writeMarked(const Value& v);

}  // namespace rt::amf3
