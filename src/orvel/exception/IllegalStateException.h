#pragma once
// A programming error: an operation in a state that cannot allow it.
#include <stdexcept>
#include <string>

namespace orvel {

class IllegalStateException : public std::runtime_error {
public:
  explicit IllegalStateException(const std::string& message = "不正确的状态异常") : std::runtime_error(message) {}
  int errorID() const { return 0; }
};

}  // namespace orvel
