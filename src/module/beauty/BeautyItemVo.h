#pragma once
// One beauty as a view object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/beauty/BeautySkillVo.h"
#include "runtime/core/Value.h"
#include "util/PageListRef.h"

namespace tarvek {

class BeautyItemVo;
using BeautyItemVoPtr = std::shared_ptr<BeautyItemVo>;
using BeautyItemVoList = std::shared_ptr<std::vector<BeautyItemVoPtr>>;

class BeautyItemVo : public rt::Native {
public:
  /// Instance id of an owned beauty; the configuration id for one not owned.
  int32_t sId = 0;
  int32_t configId = 0;
  int32_t modelId = 0;
  /// Country bit 1, 2, 4 or 8.
  int32_t beautyType = 0;
  std::string name;
  int32_t stars = 0;
  int32_t level = 1;
  int32_t experience = 0;
  int32_t leftFavorCount = 0;
  int32_t maxFavorCount = 0;
  int32_t maxExperience = 0;
  /// The raw lang text.
  std::string describe;
  bool isHide = false;
  /// The owned record's beautyTrainInfo; null when not owned.
  rt::Value rewardsOb = rt::Value::null();
  std::string rewardsText;
  /// 1 price, 2 hero level, 3 VIP level.
  int32_t buyConditionType = 0;
  /// For type 1 the consumes list, else the level number.
  rt::Value buyConditionValue = rt::Value::null();
  /// The player owns her.
  bool isEnable = false;
  std::string costText;
  bool selected = false;

  /// The list the pager pages through; as CardItemRendererVo::parentArray.
  BeautyItemVoList parentArr() const { return parentArr_.get(); }
  void setParentArr(const BeautyItemVoList& list) { parentArr_.set(list, this); }

  /// The model's small, medium and big icons; "" without a model record.
  std::string assetSmall() const;
  std::string assetMiddle() const;
  std::string assetBig() const;
  /// Her skill list at her level, computed on every read.
  std::vector<BeautySkillVoPtr> skillArr() const;

private:
  PageListRef<BeautyItemVo> parentArr_;
};

}  // namespace tarvek
