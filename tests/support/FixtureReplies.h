#pragma once
// What the fixture world's answers are made of: a reply with its errno, a deep copy of a state (so a reply
// never shares what a later request changes), and a row of a configuration list by its id.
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

}  // namespace testsupport
