/*
 * Builds the records the battlefield displays from the camp entries of a battle's init. Each
 * record mixes fields copied from its entry with names, pictures and figures looked up in the
 * configuration by configId or modelId. initCamp is the way in and hands the parts to the record
 * methods, the two lists through listOf. getSkillVo stands apart and serves the skill preloads
 * during play.
 */
#include "module/fight/player/FightPlayerModel.h"

#include <initializer_list>

#include "data/SkillData.h"
#include "data/StoreTables.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// Only what the entry gives: a record never shows a value the server did not send.
void copyFields(const rt::Value& from, const rt::Value& to, std::initializer_list<const char*> keys) {
  // The target is const yet filled: a Value refers to its object, so the caller's record gains the
  // fields.
  for (const char* k : keys)
    if (from.has(k)) to.set(k, from[k]);
}

// No picture named is no picture, not a path to refuse.
rt::Value urlOf(const std::string& path) { return rt::Value(path.empty() ? std::string() : UrlManager::getUrl(path)); }

// The entries of a camp list; anything but an object is reported and left out.
template <class F>
rt::Value listOf(const rt::Value& list, const char* what, F&& record) {
  rt::Value out = rt::Value::array();
  for (size_t i = 0; i < list.length(); ++i) {
    rt::Value entry = list[i];
    if (!entry.asObject()) {
      // The index is the source list's, while the result closes up: from [card, 5, card] come two
      // records and a trace naming entry 1.
      rt::trace(std::string("battle record: ") + what + " entry " + std::to_string(i) + " is not an object, left out");
      continue;
    }
    out.push(record(entry));
  }
  return out;
}

}  // namespace

rt::Value FightPlayerModel::initCamp(const rt::Value& camp) const {
  rt::Value out = rt::Value::object();
  out.set("hero", heroRecord(camp["hero"]));
  out.set("card", listOf(camp["cardList"], "card", [this](const rt::Value& c) { return cardRecord(c); }));
  out.set("rune", listOf(camp["runeList"], "rune", [this](const rt::Value& r) { return runeRecord(r); }));
  out.set("beauty", beautyRecord(camp["beauty"]));
  return out;
}

// The hero's name comes from the entry, unlike those of cards and runes, which the configuration
// gives.
rt::Value FightPlayerModel::heroRecord(const rt::Value& hero) const {
  rt::Value out = rt::Value::object();
  copyFields(hero, out, {"id", "hp", "maxHp", "level", "name"});
  rt::Value model = ModelManager::getModel(hero["modelId"].toInt32());
  out.set("url", urlOf(store::textOf(model["iconSmall"])));
  out.set("urlDirection", model["iconDirection"]);
  return out;
}

rt::Value FightPlayerModel::cardRecord(const rt::Value& card) const {
  rt::Value out = rt::Value::object();
  copyFields(card, out, {"id", "hp", "maxHp", "level", "at", "configId"});
  auto vo = ModelManager::getCardModel(card["configId"].toInt32());
  // "ap" is filled from the configuration's wait, not from the entry.
  out.set("ap", rt::Value(vo->wait));
  out.set("cardType", rt::Value(vo->cardType));
  out.set("icon", urlOf(vo->icon()));
  out.set("bigAsset", urlOf(vo->bigAsset()));
  out.set("asset", urlOf(vo->asset()));
  out.set("name", rt::Value(vo->name()));
  out.set("urlDirection", ModelManager::getModel(vo->modelId)["iconDirection"]);
  return out;
}

rt::Value FightPlayerModel::runeRecord(const rt::Value& rune) const {
  rt::Value out = rt::Value::object();
  copyFields(rune, out, {"id", "level", "configId", "times"});
  auto vo = ModelManager::getRuneModel(rune["configId"].toInt32());
  out.set("runeType", rt::Value(vo->cardType));
  out.set("name", rt::Value(vo->name()));
  return out;
}

rt::Value FightPlayerModel::beautyRecord(const rt::Value& beauty) const {
  rt::Value out = rt::Value::object();
  // A camp without a beauty gets an empty record, not a missing one, so "beauty" is always an
  // object.
  if (!beauty.has("id")) return out;
  copyFields(beauty, out, {"id", "level", "configId"});
  // The two rage fields change name and are copied independently: an initRage of 20 alone gives
  // rage 20 and no maxRage.
  if (beauty.has("initRage")) out.set("rage", beauty["initRage"]);
  if (beauty.has("initMaxRage")) out.set("maxRage", beauty["initMaxRage"]);
  // Kept as the configuration gives it: the beauty unit resolves it when it loads the effect.
  if (auto vo = ModelManager::getBeautyVo(beauty["configId"].toInt32()))
    out.set("beautyEffectUrl", ModelManager::getModel(vo->modelId)["skillEffect"]);
  return out;
}

rt::Value FightPlayerModel::getSkillVo(int32_t configId) const {
  auto* skills = data->getSubData<SkillData>();
  // Without a skill table the row is undefined, as for an unknown skill.
  return skills ? skills->getSkillConfigInfo(configId) : rt::Value();
}

}  // namespace tarvek
