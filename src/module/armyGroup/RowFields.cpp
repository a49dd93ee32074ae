/*
 * Each getter except optionalText reads through field(), which adds a null or absent key to
 * missing_. The destructor then turns that list into one trace line, so the message comes when the
 * reader goes out of scope.
 */
#include "module/armyGroup/RowFields.h"

#include "runtime/core/Trace.h"
#include "data/StoreTables.h"
#include "util/NumUtils.h"

namespace tarvek {

RowFields::~RowFields() {
  if (missing_.empty()) return;
  std::string name = row_.isObject() ? row_.get("name").toString() : std::string();
  rt::trace("army group: a " + what_ + (name.empty() ? "" : " (" + name + ")") + " lacks " + missing_ +
            "; shown as \"\" and 0");
}

// A row that is not an object counts as lacking every key asked for, and a key read twice while
// absent is listed twice.
rt::Value RowFields::field(const char* key) {
  rt::Value v = row_.isObject() ? row_.get(key) : rt::Value();
  if (v.isNullish()) missing_ += (missing_.empty() ? "" : ", ") + std::string(key);
  return v;
}

std::string RowFields::text(const char* key) { return store::textOf(field(key)); }

int32_t RowFields::integer(const char* key) {
  rt::Value v = field(key);
  return v.isNullish() ? 0 : v.toInt32();
}

int64_t RowFields::seconds(const char* key) {
  rt::Value v = field(key);
  return v.isNullish() ? 0 : NumUtils::wholeNumber(v.toNumber());
}

std::string RowFields::optionalText(const char* key) const {
  return store::textOf(row_.isObject() ? row_.get(key) : rt::Value());
}

}  // namespace tarvek
