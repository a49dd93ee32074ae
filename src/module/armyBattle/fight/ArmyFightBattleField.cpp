/*
 * Turns the record of a corps battle into what its replay needs, in two separate passes. build()
 * makes the starting state: camps, members, empty fields and full hit points. makeActions() reads
 * the same record again and translates its action list into replay steps without touching that
 * state. Both passes know a member by the text of its role id, and both count one listed in two
 * camps as the first camp's. fighter() and freeField() look things up in the built state.
 */
#include "module/armyBattle/fight/ArmyFightBattleField.h"

#include <set>

#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

/// The text of a member id, as the snapshots name members.
std::string idOf(const rt::Value& v) { return v.isNullish() ? std::string() : v.toString(); }

/// The duellists of a snapshot in the order it lists them, "round" skipped.
std::vector<std::string> duellists(const rt::Value& snapshot) {
  // A snapshot that is not an object, such as null, gives an empty list, so callers need no check
  // of their own.
  std::vector<std::string> out;
  if (auto obj = snapshot.asObject())
    for (const auto& [key, value] : obj->members.items())
      if (key.view() != "round" && value.isObject()) out.emplace_back(key.view());
  return out;
}

std::set<std::string> membersOf(const rt::Value& camp) {
  std::set<std::string> ids;
  const rt::Value members = camp["joinBattleRoleSet"];
  for (size_t i = 0; i < members.length(); ++i) ids.insert(idOf(members[i]["roleId"]));
  return ids;
}

}  // namespace

ArmyFightBattleField ArmyFightBattleField::build(const rt::Value& record) {
  ArmyFightBattleField field;
  const rt::Value camps = record["init"]["corps"];
  // Camps past the second are ignored: the field ids below are laid out for two camps of four.
  for (size_t i = 0; i < camps.length() && i < 2; ++i) {
    ArmyFightCorpsInfo info;
    info.corpsId = camps[i]["corpsId"];
    info.corpsName = camps[i]["corpsName"].isNullish() ? std::string() : camps[i]["corpsName"].toString();
    const rt::Value members = camps[i]["joinBattleRoleSet"];
    for (size_t k = 0; k < members.length(); ++k) {
      ArmyFightFighter f;
      f.id = idOf(members[k]["roleId"]);
      // A member without an id or already listed is left out whole, so no id stands twice in
      // fighterIds and the earlier entry keeps its camp.
      if (f.id.empty() || field.fighters.count(f.id)) continue;
      f.name = members[k]["name"].isNullish() ? std::string() : members[k]["name"].toString();
      f.militaryRankType = members[k]["militaryRankType"].toInt32();
      f.corpsIndex = static_cast<int>(i);
      info.fighterIds.push_back(f.id);
      field.fighters[f.id] = f;
    }
    for (int k = 0; k < 4; ++k) {
      // The third field (k = 2) of the second camp (i = 1) is 4 * 1 + 2 = 6, in column 6 mod 4 =
      // 2.
      const int id = 4 * static_cast<int>(i) + k;
      field.fightFields[id] = ArmyFightField{id, {}};
      info.fieldIds.push_back(id);
    }
    field.corpsInfos.push_back(std::move(info));
  }
  const rt::Value actions = record["actionList"];
  for (size_t i = 0; i < actions.length(); ++i) {
    if (actions[i]["type"].toString() != "setFightData") continue;
    const rt::Value first = actions[i]["data"][0];
    for (const auto& id : duellists(first)) {
      ArmyFightFighter* f = field.fighter(id);
      // The initial -1 marks full hit points not yet taken, so the first duel sets them and a
      // later one, which may start wounded, does not lower them. A member who never duels keeps
      // -1.
      if (!f || f->card_max_hp != -1) continue;
      f->card_max_hp = f->card_hp = first[id]["card_hp"].toInt32();
      f->hero_max_hp = f->hero_hp = first[id]["hero_hp"].toInt32();
    }
  }
  return field;
}

std::vector<ArmyFightAction> ArmyFightBattleField::makeActions(const rt::Value& record) {
  const rt::Value camps = record["init"]["corps"];
  const std::set<std::string> firstCamp = membersOf(camps[0]);
  const std::set<std::string> secondCamp = membersOf(camps[1]);
  auto known = [&](const std::string& id) { return firstCamp.count(id) || secondCamp.count(id); };
  rt::Value order = rt::Value::array({rt::Value::array(), rt::Value::array()});
  // order goes into the line-up while still empty and is filled as the moves below are read, so
  // this depends on copies of an rt::Value array sharing their elements.
  std::vector<ArmyFightAction> out{{ArmyFightAction::LINE_UP, order}};
  const rt::Value actions = record["actionList"];
  for (size_t i = 0; i < actions.length(); ++i) {
    const rt::Value a = actions[i];
    const std::string type = a["type"].isNullish() ? std::string() : a["type"].toString();
    if (type == "moveSoldier") {
      const std::string id = idOf(a["roleId"]);
      const std::string to = idOf(a["to"]);
      if (!known(id)) {
        rt::trace("army battle: a move names " + id + ", a member of neither camp; skipped");
        continue;
      }
      // A move to "2" is an entry and also sets the member's place in its camp's order. Moves to
      // "3" give a step only with the info tested below; other moves give none.
      if (to == "2") {
        order[firstCamp.count(id) ? 0 : 1].push(id);
        out.push_back({ArmyFightAction::INTO_BATTLE, rt::Value(id)});
      } else if (to == "3" && idOf(a["info"]) == "连胜") {
        out.push_back({ArmyFightAction::OUT_BATTLE, rt::Value(id)});
      }
    } else if (type == "tidy") {
      out.push_back({ArmyFightAction::TIDY, rt::Value::null()});
    } else if (type == "setFightData") {
      const rt::Value data = a["data"];
      // With no snapshots the index stays at 0 instead of falling below it. With a single one,
      // first and last are the same and every change comes out as 0.
      const rt::Value first = data[0], last = data[data.length() == 0 ? 0 : data.length() - 1];
      std::vector<std::string> pair;
      for (const auto& id : duellists(first))
        if (known(id)) pair.push_back(id);
      if (pair.size() < 2) {
        rt::trace("army battle: a duel without two known duellists; skipped");
        continue;
      }
      // A duellist missing from the last snapshot is taken at its starting values, so it counts as
      // unhurt.
      auto endOf = [&](const std::string& id, const char* hp) {
        const rt::Value end = last[id];
        return (end.isObject() ? end : first[id])[hp].toInt32();
      };
      auto strike = [&](const std::string& attacker, const std::string& hurt) {
        // End minus start, so a loss is negative: card_hp going from 100 to 40 gives -60. Working
        // in 64 bits keeps the difference of two 32-bit values from overflowing.
        const int64_t hero = int64_t{endOf(hurt, "hero_hp")} - first[hurt]["hero_hp"].toInt32();
        const int64_t card = int64_t{endOf(hurt, "card_hp")} - first[hurt]["card_hp"].toInt32();
        out.push_back({ArmyFightAction::FIGHT_PROCESS,
                       rt::Value::object({{"attackerId", attacker}, {"hurtId", hurt},
                                          {"heroBlood", static_cast<double>(hero)},
                                          {"cardBlood", static_cast<double>(card)}})});
      };
      strike(pair[0], pair[1]);
      strike(pair[1], pair[0]);
      // Either kind of hit points at 0 or below loses the duel. The first duellist is tested
      // alone: if both are down it loses, and if neither is, the second does.
      const bool firstLoses = endOf(pair[0], "card_hp") <= 0 || endOf(pair[0], "hero_hp") <= 0;
      const std::string& loser = firstLoses ? pair[0] : pair[1];
      const std::string& winner = firstLoses ? pair[1] : pair[0];
      out.push_back({ArmyFightAction::FIGHT_RESULT, rt::Value::object({{"winner", winner}, {"loser", loser}})});
    }
  }
  return out;
}

// The pointer stays valid while other members are added, since std::map does not move its
// elements.
ArmyFightFighter* ArmyFightBattleField::fighter(const std::string& id) {
  auto it = fighters.find(id);
  return it == fighters.end() ? nullptr : &it->second;
}

// Fields are tried in order: with 4 taken and 5 empty, the second camp gets 5. An index without a
// built camp gives null.
ArmyFightField* ArmyFightBattleField::freeField(int corpsIndex) {
  if (corpsIndex < 0 || corpsIndex >= static_cast<int>(corpsInfos.size())) return nullptr;
  for (int id : corpsInfos[static_cast<size_t>(corpsIndex)].fieldIds)
    if (fightFields[id].fighterId.empty()) return &fightFields[id];
  return nullptr;
}

}  // namespace tarvek
