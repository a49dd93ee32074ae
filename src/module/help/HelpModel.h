#pragma once
// The help topics, read from the store at every opening.
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class HelpModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// One HelpItemVo per topic of every help group, in order.
  rt::Value getHelpItems() const;
};

}  // namespace tarvek
