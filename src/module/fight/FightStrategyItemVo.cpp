/*
 * Turns a report row into a generic value and back, so the page's list can carry it as item data.
 */
#include "module/fight/FightStrategyItemVo.h"

namespace tarvek {

// The keys must match those read in from, or a field falls back on the way through the list;
// rowTapped also reads "recordIndex" by name.
rt::Value FightStrategyItemVo::toValue() const {
  return rt::Value::object({{"name", name},
                            {"level", level},
                            {"stars", stars},
                            {"asset", asset},
                            {"recordIndex", recordIndex},
                            {"chapterIndex", chapterIndex},
                            {"stageIndex", stageIndex}});
}

FightStrategyItemVo FightStrategyItemVo::from(const rt::Value& v) {
  FightStrategyItemVo vo;
  vo.name = v["name"].toString();
  vo.level = v["level"].toInt32();
  vo.stars = v["stars"].toInt32();
  vo.asset = v["asset"].toString();
  vo.recordIndex = v["recordIndex"].toInt32();
  vo.chapterIndex = v["chapterIndex"].toInt32();
  vo.stageIndex = v["stageIndex"].toInt32();
  return vo;
}

}  // namespace tarvek
