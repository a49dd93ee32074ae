#pragma once
// The base of every list item view: a view that takes the closest whole pixel for its position.
#include <memory>

#include "funComponents/item/LItemVo.h"
#include "ulvar/editor/core/View.h"

namespace ulvar {

class UItemRenderer : public View {
public:
  UItemRenderer();

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The closest whole number, a half going up (10.5 gives 11, −2.5 gives −2), then stored as a component does.
  void setX(double v) override;
  void setY(double v) override;

  int index = 0;
  bool selected() const { return selected_; }
  /// Also marks the slot record the renderer shows, so a click reaches the record of its item.
  virtual void setSelected(bool v);

  /// The slot record shown now (recycling lists only); held weakly, the list owns its records.
  LItemVoPtr itemVo() const { return itemVo_.lock(); }
  void setItemVo(const LItemVoPtr& vo) { itemVo_ = vo; }
  /// Forgets the explicit width and height, so the size is measured again (a renderer going back to its pool).
  void clearSize();

private:
  bool selected_ = false;
  std::weak_ptr<LItemVo> itemVo_;
};

using UItemRendererPtr = std::shared_ptr<UItemRenderer>;

}  // namespace ulvar
