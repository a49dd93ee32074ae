#pragma once
// One card or rune face or head, as the shared renderers draw it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "util/PageListRef.h"

namespace tarvek {

class CardItemVo;
using CardItemVoPtr = std::shared_ptr<CardItemVo>;
using CardItemVoArray = std::vector<CardItemVoPtr>;
/// A list of view objects, shared: the list a caller holds is the one the items page through.
using CardItemVoList = std::shared_ptr<CardItemVoArray>;

class CardItemRendererVo : public rt::Native {
public:
  int32_t configId = 0;
  /// Runes: the extra deck cost the rune allows.
  int32_t addCost = 0;
  int32_t modelId = 0;
  /// The cell is locked, or the item was never collected.
  bool isLocked = true;
  bool hasContent = false;
  /// Action points.
  int32_t wait = 0;
  /// 1 to 5; 0 when the row gives none.
  int32_t stars = 0;
  /// Cards: the country bit; runes: the rune type bit.
  int32_t cardType = 0;
  /// Name colour by stars, 0xRRGGBB.
  uint32_t color = 0;
  int32_t cost = 0;
  /// Hero level that opens the deck cell showing this item.
  int32_t unlockLevel = 0;
  int32_t level = 0;
  int32_t maxLevel = 0;
  int32_t attack = 0;
  int32_t hp = 0;
  bool isCard = true;
  bool isShowCheckInfo = false;
  /// Frame of the back plate; 1 marks a priority deck cell.
  int32_t backFrame = 0;

  /// The list a detail window pages through; null when none. Keep the list while its items page through it:
  /// an item that is itself in the list does not keep it alive (see PageListRef).
  CardItemVoList parentArray() const { return parentArray_.get(); }
  void setParentArray(const CardItemVoList& list);

  /// The model's small icon; "" while the model has no record, whatever was written.
  std::string icon() const;
  void setIcon(std::string value) { icon_ = std::move(value); }
  /// The written name, else the configuration row's name (looked up once, then kept).
  std::string name() const;
  void setName(std::string value) { name_ = std::move(value); }
  /// The model's medium icon (not its big one); "" without a model record.
  std::string bigAsset() const;
  /// The model's big icon; "" without a model record.
  std::string asset() const;

private:
  PageListRef<CardItemVo> parentArray_;
  mutable std::string icon_;
  mutable std::string name_;
};

}  // namespace tarvek
