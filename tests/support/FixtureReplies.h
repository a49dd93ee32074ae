#pragma once
// What the fixture world's answers are made of: a reply with its errno, a deep copy of a state (so a reply
// never shares what a later request changes), a row of a configuration list by its id, and owned rows by
// their instance ids.
#include <cstdint>

#include "runtime/core/Json.h"
#include "runtime/core/Value.h"
#include "support/FakeGameServer.h"

namespace testsupport {

inline FakeGameServer::Reply replyOf(rt::Value content, int errorNo = 0) {
  FakeGameServer::Reply r;
  r.content = std::move(content);
  r.errorNo = errorNo;
  return r;
}

inline rt::Value copyOf(const rt::Value& v) {
  auto parsed = rt::parseJson(rt::toJson(v), "fixture state");
  return parsed ? *parsed : rt::Value::null();
}

/// The row whose configId is id; undefined when none.
inline rt::Value byConfigId(const rt::Value& rows, int32_t id) {
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["configId"].toInt32() == id) return rows[i];
  return rt::Value();
}

/// The index of the row whose id is id; -1 when none.
inline int indexOfId(const rt::Value& rows, int32_t id) {
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["id"].toInt32() == id) return static_cast<int>(i);
  return -1;
}

/// The rows without those whose id is one of ids, in their order.
inline rt::Value withoutIds(const rt::Value& rows, const rt::Value& ids) {
  rt::Value kept = rt::Value::array();
  for (size_t i = 0; i < rows.length(); ++i) {
    bool gone = false;
    for (size_t k = 0; k < ids.length(); ++k) gone = gone || rows[i]["id"].toInt32() == ids[k].toInt32();
    if (!gone) kept.push(rows[i]);
  }
  return kept;
}

/// The price of a purchase of that ordinal ({count, consumes} steps, as shop packs and stamina give them): the
/// first step of its count with a consume, else the last step; the step's first consume only, {0, 0} without.
inline rt::Value priceStep(const rt::Value& steps, int ordinal) {
  rt::Value step = steps.length() > 0 ? steps[steps.length() - 1] : rt::Value();
  for (size_t i = steps.length(); i-- > 0;)
    if (steps[i]["count"].toInt32() == ordinal && steps[i]["consumes"].length() > 0) step = steps[i];
  return step["consumes"].length() > 0 ? step["consumes"][0] : rt::Value::object({{"term", 0}, {"amount", 0}});
}

}  // namespace testsupport
