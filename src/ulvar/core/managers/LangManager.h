#pragma once
// The code-to-text table every label text passes through.
#include <map>
#include <string>

#include "runtime/core/Value.h"
#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

class LangManager {
public:
  /// Code → text; empty at start (the game sets no table, so every text shows as written).
  std::map<std::string, std::string> data;

  /// The table's non-empty entry for the code, else the code; then the first "{i}" takes values[i].
  std::string getLang(const std::string& code, const Args& values = {}) const;
};

}  // namespace ulvar
