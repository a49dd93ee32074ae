/*
 * Moves typed values in and out of one growable vector through a single cursor that reads and
 * writes share. Reads check the remaining length with need() before touching anything, so a read
 * that throws leaves the cursor where it was. Writes make room through reserveWrite and then
 * overwrite whatever lies under the cursor. Multi-byte values are built and split with shifts, so
 * the byte order does not depend on the host.
 */
#include "runtime/bytes/ByteArray.h"

#include <cstring>

namespace rt {

void ByteArray::setLength(size_t n) {
  data_.resize(n);
  if (pos_ > n) pos_ = n;
}

void ByteArray::compact() {
  if (pos_ == 0) return;
  // setPosition accepts a position past the end, so the drop is capped: with 10 bytes and position
  // 12, 10 bytes go.
  size_t drop = pos_ < data_.size() ? pos_ : data_.size();
  data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(drop));
  pos_ = 0;
}

uint8_t ByteArray::readUnsignedByte() {
  need(1);
  return data_[pos_++];
}

uint16_t ByteArray::readUnsignedShort() {
  need(2);
  uint16_t v = static_cast<uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
  pos_ += 2;
  return v;
}

uint32_t ByteArray::readUnsignedInt() {
  need(4);
  uint32_t v = (uint32_t(data_[pos_]) << 24) | (uint32_t(data_[pos_ + 1]) << 16) | (uint32_t(data_[pos_ + 2]) << 8) |
               uint32_t(data_[pos_ + 3]);
  pos_ += 4;
  return v;
}

double ByteArray::readDouble() {
  need(8);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | data_[pos_ + i];
  pos_ += 8;
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

float ByteArray::readFloat() {
  uint32_t bits = readUnsignedInt();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

std::string ByteArray::readUTFBytes(size_t n) {
  need(n);
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

// The pointer aims into the buffer itself, so it holds only until a call that resizes or compacts
// it.
const uint8_t* ByteArray::readRaw(size_t n) {
  need(n);
  const uint8_t* p = data_.data() + pos_;
  pos_ += n;
  return p;
}

void ByteArray::readBytes(ByteArray& out, size_t offset, size_t n) {
  if (n == 0) n = bytesAvailable();
  need(n);
  // Grows out but never shrinks it: bytes of out beyond offset + n stay as they were.
  if (out.data_.size() < offset + n) out.data_.resize(offset + n);
  std::memcpy(out.data_.data() + offset, data_.data() + pos_, n);
  pos_ += n;
}

void ByteArray::reserveWrite(size_t n) {
  // A position past the end leaves a zero-filled gap: length 2, position 5 and one byte written
  // give length 6, with bytes 2 to 4 zero.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
}

void ByteArray::writeByte(int v) {
  reserveWrite(1);
  data_[pos_++] = static_cast<uint8_t>(v);
}

void ByteArray::writeShort(int v) {
  reserveWrite(2);
  data_[pos_++] = static_cast<uint8_t>(v >> 8);
  data_[pos_++] = static_cast<uint8_t>(v);
}

void ByteArray::writeUnsignedInt(uint32_t v) {
  reserveWrite(4);
  data_[pos_++] = static_cast<uint8_t>(v >> 24);
  data_[pos_++] = static_cast<uint8_t>(v >> 16);
  data_[pos_++] = static_cast<uint8_t>(v >> 8);
  data_[pos_++] = static_cast<uint8_t>(v);
}

void ByteArray::writeInt(int32_t v) { writeUnsignedInt(static_cast<uint32_t>(v)); }

void ByteArray::writeDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  reserveWrite(8);
  // Highest byte first: 1.0 has the bits 0x3FF0000000000000, so 0x3F goes out first, then 0xF0.
  for (int i = 7; i >= 0; --i) data_[pos_++] = static_cast<uint8_t>(bits >> (i * 8));
}

void ByteArray::writeFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  writeUnsignedInt(bits);
}

void ByteArray::writeUTFBytes(std::string_view s) { writeBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

void ByteArray::writeBytes(const uint8_t* p, size_t n) {
  // Returns before p is used, so an empty view with a null pointer is fine.
  if (n == 0) return;
  reserveWrite(n);
  std::memcpy(data_.data() + pos_, p, n);
  pos_ += n;
}

void ByteArray::writeBytes(const ByteArray& b, size_t offset, size_t n) {
  if (offset >= b.length()) return;
  // Zero or too large a count means the rest of b: length 10, offset 8 and n 5 copy 2 bytes.
  if (n == 0 || offset + n > b.length()) n = b.length() - offset;
  writeBytes(b.data() + offset, n);
}

}  // namespace rt
