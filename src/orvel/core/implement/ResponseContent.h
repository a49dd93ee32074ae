#pragma once
// One decoded reply or push, handed unchanged to the stores, the observers and the callback.
#include <cstdint>
#include <memory>

#include "runtime/core/Value.h"

namespace orvel {

class ResponseContent : public rt::Native {
public:
  ResponseContent(int32_t replyCode, int32_t errorNo, rt::Value body)
      : code(replyCode), errno_(errorNo), content(std::move(body)) {}
  int32_t code;
  int32_t errno_;  // "errno" is a C macro
  rt::Value content;

  /// The reply held by a handler argument or a dispatched param; null when it holds none.
  static ResponseContent* from(const rt::Value& v) { return dynamic_cast<ResponseContent*>(v.asNative().get()); }
};

using ResponseContentPtr = std::shared_ptr<ResponseContent>;

}  // namespace orvel
