#pragma once

namespace orvel {

/// Base of every feature configuration class (texts, paths, constants).
class Config {
public:
  virtual ~Config() = default;
};

}  // namespace orvel
