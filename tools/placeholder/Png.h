#pragma once
// A cairo surface as PNG bytes, for the build-time painters that pack pictures into packages.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace placeholder {

inline std::vector<uint8_t> pngBytes(cairo_surface_t* s) {
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int len) {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + len);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

}  // namespace placeholder
