/*
 * Turns a raw corps row into an ArmyGroupItemVo, adding an icon from the model table and the
 * leader's level from a separate role, and writes such an object out again as a value.
 */
#include "module/armyGroup/ArmyGroupItemVo.h"

#include "module/armyGroup/RowFields.h"
#include "util/ModelManager.h"

namespace tarvek {

ArmyGroupItemVo ArmyGroupItemVo::fromRow(const rt::Value& row, const rt::Value& leaderRole) {
  ArmyGroupItemVo vo;
  // A row that is not an object yields the default fields instead of an error.
  if (!row.isObject()) return vo;
  RowFields f(row, "corps row");
  vo.name = f.text("name");
  vo.id = f.integer("id");
  vo.memberNum = f.integer("memberCount");
  vo.maxMemberNum = f.integer("maxMemberCount");
  vo.commanderName = f.text("leaderRoleName");
  vo.level = f.integer("level");
  vo.slogan = f.optionalText("slogan");
  vo.emblemLevel = f.integer("emblemLevel");
  vo.modelId = f.integer("emblemModelId");
  vo.fund = f.integer("corpsFund");
  vo.contribution = f.integer("contribute");
  // The row carries only the emblem's model id. With an unknown model, or one without iconSmall,
  // the icon keeps its default.
  rt::Value model = ModelManager::getModel(vo.modelId);
  if (model.isObject() && model.has("iconSmall")) vo.icon = model["iconSmall"].toString();
  if (leaderRole.isObject()) vo.leaderLevel = leaderRole["level"].toInt32();
  return vo;
}

// The keys follow the fields and not the row: memberCount is read but memberNum is written, so the
// result cannot be passed back to fromRow.
rt::Value ArmyGroupItemVo::toValue() const {
  return rt::Value::object({{"name", name},
                            {"id", id},
                            {"memberNum", memberNum},
                            {"maxMemberNum", maxMemberNum},
                            {"commanderName", commanderName},
                            {"level", level},
                            {"slogan", slogan},
                            {"icon", icon},
                            {"emblemLevel", emblemLevel},
                            {"leaderLevel", leaderLevel},
                            {"fund", fund},
                            {"modelId", modelId},
                            {"contribution", contribution}});
}

}  // namespace tarvek
