#pragma once
// The fragments' states, from the store of the last successful 3301.
#include <optional>
#include <string>

#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MagicDebrisData;

class MagicDebrisModel : public orvel::Model {
public:
  using orvel::Model::Model;

  MagicDebrisData* magicDebrisData() const;
  /// The entry of fragment index 0 to 8; nothing when the store has none for it.
  std::optional<rt::Value> entryOf(int index) const;
  /// The tip for a tapped fragment: its number, where it is won ("" for an unknown type) and whether it is owned.
  static std::string tipOf(int index, const rt::Value& entry);
  static std::string sourceOf(int32_t type);
};

}  // namespace tarvek
