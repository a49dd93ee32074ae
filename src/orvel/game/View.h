#pragma once

namespace orvel {

/// Base of every feature view holder (owns a feature's windows; not itself drawn).
class View {
public:
  virtual ~View() = default;
};

}  // namespace orvel
