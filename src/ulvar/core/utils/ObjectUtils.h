#pragma once
// Filters, deep copies, the AMF 3 data-file form and the shared measuring text field.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/bytes/ByteArray.h"
#include "runtime/core/Value.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace ulvar {

class ObjectUtils {
public:
  /// The grey filter: every pixel takes the weighted brightness of its colour, alpha unchanged.
  static const std::shared_ptr<rt::ColorMatrixFilter>& grayFilter();

  static void addFilter(rt::DisplayObject& target, const rt::FilterPtr& filter);
  /// Removes every filter of kind F.
  template <class F>
  static void clearFilter(rt::DisplayObject& target) {
    auto list = target.filters();
    std::erase_if(list, [](const rt::FilterPtr& f) { return dynamic_cast<const F*>(f.get()) != nullptr; });
    target.setFilters(list);
  }
  /// On adds the grey filter; off removes every colour-matrix filter (also ones that are not the grey one).
  static void gray(rt::DisplayObject& target, bool on = true);

  /// A deep copy through AMF 3, for values made of plain records, lists, texts, numbers and yes/no.
  static rt::Value clone(const rt::Value& value);
  /// A deep copy of arrays and objects (members keep their order); other kinds are shared or copied as they are.
  static rt::Value deepCopy(const rt::Value& value);

  /// A one-pixel opaque bitmap of the colour stretched to width × height, drawn at the alpha.
  static std::shared_ptr<rt::Bitmap> createBitmap(double width, double height, uint32_t color = 0x000000,
                                                  double alpha = 1);

  /// The AMF 3 value after the 0x11 marker; none for empty bytes, another first byte, or a bad value.
  static std::optional<rt::Value> readAMF(const rt::ByteArray& bytes);
  static rt::ByteArray writeAMF(const rt::Value& value);

  /// One shared self-sizing text field given the format and the text, for measuring line and label heights;
  /// every call reconfigures the same field.
  static rt::TextField& getTextField(const rt::TextFormat& format, const std::string& text = "Test");
};

}  // namespace ulvar
