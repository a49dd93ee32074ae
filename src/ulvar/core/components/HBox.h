#pragma once
// A layout box that sets its children out in a row.
#include "ulvar/core/components/LayoutBox.h"

namespace ulvar {

class HBox : public LayoutBox {
public:
  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

protected:
  /// Left to right from the bottom child up; align is "none", "top", "middle" or "bottom".
  void changeItems() override;
};

}  // namespace ulvar
