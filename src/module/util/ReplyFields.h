#pragma once
// The errno and content of a reply or push as a callback receives it.
#include "orvel/core/implement/ResponseContent.h"

namespace tarvek::reply {

/// -1 for a value that is no reply.
inline int errnoOf(const rt::Value& message) {
  auto* rc = orvel::ResponseContent::from(message);
  return rc ? rc->errno_ : -1;
}

/// Undefined for a value that is no reply.
inline rt::Value contentOf(const rt::Value& message) {
  auto* rc = orvel::ResponseContent::from(message);
  return rc ? rc->content : rt::Value();
}

/// A reply whose errno is 0.
inline bool succeeded(const rt::Value& message) { return errnoOf(message) == 0; }

}  // namespace tarvek::reply
