#pragma once
// A programming error: a hook that a subclass must provide was not provided.
#include <stdexcept>

namespace orvel {

class UnsupportedOperationException : public std::runtime_error {
public:
  UnsupportedOperationException() : std::runtime_error("不支持的操作异常") {}
  int errorID() const { return 0; }
};

}  // namespace orvel
