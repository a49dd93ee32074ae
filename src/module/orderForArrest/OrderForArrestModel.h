#pragma once
// The arrest warrants' model over the robber store and the server clock.
#include "module/orderForArrest/OrderForArrestVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class OrderForArrestModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// One row per robber of the list in its order; the cool-down and price only with at least one robber.
  OrderForArrestVo getOrderForArrestVo() const;
};

}  // namespace tarvek
