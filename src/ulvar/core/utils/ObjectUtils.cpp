/*
 * Filter changes fetch the target's whole list, edit it and set it back. Values are copied in two
 * ways: clone makes an AMF 3 round trip, while deepCopy walks arrays and objects itself.
 */
#include "ulvar/core/utils/ObjectUtils.h"

#include "runtime/bytes/Amf3.h"
#include "runtime/display/BitmapData.h"

namespace ulvar {

const std::shared_ptr<rt::ColorMatrixFilter>& ObjectUtils::grayFilter() {
  // The first three rows are equal, so red, green and blue all get the same sum. The weights add
  // up to 1, so white stays white, while pure red of 255 becomes about 79 in each channel.
  static const auto filter = std::make_shared<rt::ColorMatrixFilter>(std::array<double, 20>{
      0.3086, 0.6094, 0.082, 0, 0,  //
      0.3086, 0.6094, 0.082, 0, 0,  //
      0.3086, 0.6094, 0.082, 0, 0,  //
      0, 0, 0, 1, 0});
  return filter;
}

void ObjectUtils::addFilter(rt::DisplayObject& target, const rt::FilterPtr& filter) {
  auto list = target.filters();
  list.push_back(filter);
  target.setFilters(list);
}

// Turning it on twice leaves two entries in the list; a single call with off removes both.
void ObjectUtils::gray(rt::DisplayObject& target, bool on) {
  if (on) addFilter(target, grayFilter());
  else clearFilter<rt::ColorMatrixFilter>(target);
}

rt::Value ObjectUtils::clone(const rt::Value& value) {
  rt::ByteArray bytes = rt::amf3::encode(value);
  // A failed decode gives a default-constructed value instead of a partial copy.
  rt::amf3::DecodeResult r = rt::amf3::decode(bytes);
  return r.ok() ? r.value : rt::Value();
}

rt::Value ObjectUtils::deepCopy(const rt::Value& value) {
  if (auto a = value.asArray()) {
    auto copy = rt::make<rt::Array>();
    for (const rt::Value& v : a->dense) copy->dense.push_back(deepCopy(v));
    for (const auto& [k, v] : a->named.items()) copy->named.set(k, deepCopy(v));
    return rt::Value(copy);
  }
  if (auto o = value.asObject()) {
    auto copy = rt::make<rt::Object>();
    // The class name and the two flags are carried over, so that the copy keeps its type and not
    // just its members.
    copy->className = o->className;
    copy->sealed = o->sealed;
    copy->dynamic = o->dynamic;
    for (const auto& [k, v] : o->members.items()) copy->members.set(k, deepCopy(v));
    return rt::Value(copy);
  }
  return value;
}

std::shared_ptr<rt::Bitmap> ObjectUtils::createBitmap(double width, double height, uint32_t color, double alpha) {
  // The upper byte of the colour is dropped and replaced by full opacity: 0x80123456 becomes
  // 0xFF123456. Transparency comes from the alpha set on the bitmap below.
  auto pixel = rt::BitmapData::create(1, 1, false, 0xFF000000 | (color & 0xFFFFFF));
  auto bmp = std::make_shared<rt::Bitmap>(pixel);
  bmp->setWidth(width);
  bmp->setHeight(height);
  bmp->setAlpha(alpha);
  return bmp;
}

std::optional<rt::Value> ObjectUtils::readAMF(const rt::ByteArray& bytes) { return rt::amf3::readMarked(bytes); }

rt::TextField& ObjectUtils::getTextField(const rt::TextFormat& format, const std::string& text) {
  static const std::shared_ptr<rt::TextField> field = [] {
    auto f = rt::TextField::create();
    f->setAutoSize(rt::TextFieldAutoSize::Left);
    return f;
  }();
  field->setDefaultTextFormat(format);
  field->setText(text);
  return *field;
}

rt::ByteArray ObjectUtils::writeAMF(const rt::Value& value) { return rt::amf3::writeMarked(value); }

}  // namespace ulvar
