#pragma once
// A growable byte buffer with a read position; integers and doubles are big-endian.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Raised when a read runs past the end of the buffer.
class EofError : public std::runtime_error {
public:
  EofError() : std::runtime_error("read past the end of the byte array") {}
};

class ByteArray {
public:
  ByteArray() = default;
  explicit ByteArray(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  ByteArray(const uint8_t* p, size_t n) : data_(p, p + n) {}
  static ByteArray fromString(std::string_view s) {
    return ByteArray(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }

  size_t length() const { return data_.size(); }
  /// Shrinks or grows (with zeros); the position is kept within the new length.
  void setLength(size_t n);
  size_t position() const { return pos_; }
  void setPosition(size_t p) { pos_ = p; }
  size_t bytesAvailable() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  void clear() {
    data_.clear();
    pos_ = 0;
  }
  /// Drops the bytes before the read position; the position becomes 0.
  void compact();

  const uint8_t* data() const { return data_.data(); }
  uint8_t* data() { return data_.data(); }
  const std::vector<uint8_t>& bytes() const { return data_; }
  std::vector<uint8_t>& bytes() { return data_; }
  std::string toString() const { return std::string(reinterpret_cast<const char*>(data_.data()), data_.size()); }

  // Reads advance the position and throw EofError when too few bytes remain.
  uint8_t readUnsignedByte();
  int8_t readByte() { return static_cast<int8_t>(readUnsignedByte()); }
  bool readBoolean() { return readUnsignedByte() != 0; }
  uint16_t readUnsignedShort();
  int16_t readShort() { return static_cast<int16_t>(readUnsignedShort()); }
  uint32_t readUnsignedInt();
  int32_t readInt() { return static_cast<int32_t>(readUnsignedInt()); }
  double readDouble();
  float readFloat();
  std::string readUTFBytes(size_t n);
  /// Reads n bytes (all available when n is 0) into out at offset, growing out as needed.
  void readBytes(ByteArray& out, size_t offset = 0, size_t n = 0);
  const uint8_t* readRaw(size_t n);

  // Writes go at the position, overwriting or growing, and advance it.
  void writeByte(int v);
  void writeBoolean(bool v) { writeByte(v ? 1 : 0); }
  void writeShort(int v);
  void writeInt(int32_t v);
  void writeUnsignedInt(uint32_t v);
  void writeDouble(double v);
  void writeFloat(float v);
  void writeUTFBytes(std::string_view s);
  void writeBytes(const uint8_t* p, size_t n);
  void writeBytes(const ByteArray& b, size_t offset = 0, size_t n = 0);

private:
  void need(size_t n) const {
    if (n > bytesAvailable()) throw EofError();
  }
  void reserveWrite(size_t n);

  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace rt
