#pragma once
// Decodes picture files for the load queue on the decode pool, so a large picture never holds up a frame
// (JPEG, which no package holds, on the loop thread). Results always arrive on a later tick of the loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DecodePool.h"

namespace ulvar {

class PictureDecoder {
public:
  using Done = std::function<void(rt::BitmapDataPtr)>;

  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  /// Decodes the bytes; done gets the canvas, or null for bytes that hold no picture. A decoding still running
  /// is dropped (its result is never handed out).
  void decode(std::vector<uint8_t> bytes, Done done);
  /// Drops the running decoding.
  void cancel();

  static bool isPng(const std::vector<uint8_t>& bytes) { return rt::isPng(bytes.data(), bytes.size()); }

private:
  rt::DecodePool::JobPtr job_;
  uint64_t serial_ = 0;
  rt::Lifetime alive_;
};

}  // namespace ulvar
