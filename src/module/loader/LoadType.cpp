/*
 * Turns a screen's key into the package paths it needs, by looking the key up in a fixed table and
 * passing each name through LoaderConfig::packageUrl. The result is a fresh list the caller owns,
 * which suits LoaderController::loadUrlList, as that overwrites the paths in place.
 */
#include "module/loader/LoadType.h"

#include <map>

#include "module/loader/LoaderConfig.h"

namespace tarvek {

namespace {

// Built on the first call and shared afterwards. A name may stand in several groups, as
// "evolution" does; loadUrlList skips a path it has already queued or loaded, so the repeat costs
// no second read.
const std::map<std::string, std::vector<const char*>>& groups() {
  static const std::map<std::string, std::vector<const char*>> table = {
      {"TYPE_DEFAULT",
       {"default", "loading", "loader", "frame_exchange", "frame_attack", "frame_sword", "frame_stage",
        "frame_learn_fight_unlock_up", "frame_learn_fight_unlock", "frame_glow_border", "alert", "frame_active",
        "frame_news", "frame_magic_tower_glow", "frame_main_back", "frame_sign", "frame_main",
        "frame_glow_active_big", "frame_glow_active_tab", "frame_add", "frame_strength", "frame_count_down",
        "frame_upgrade", "frame_shop_buy", "frame_shop_stars", "frame_button_glow", "frame_circle_glow",
        "frame_button_glow_small", "vip", "frame_serverconncet"}},
      {"TYPE_PLAYER", {"login"}},
      {"TYPE_PUBLIC", {}},
      {"TYPE_MAIN", {"main"}},
      {"TYPE_MAP", {"map"}},
      {"TYPE_STORE", {"store"}},
      {"TYPE_STORY", {"story"}},
      {"TYPE_CARD_GROUP", {"cardgroup"}},
      {"TYPE_CONFIG_CARD_GROUP", {"configCardGroup"}},
      {"TYPE_MENU", {"menu"}},
      {"TYPE_COMMUNICATION", {"strengthenLaboratory"}},
      {"TYPE_STRENGTHEN_LABORATORY", {"strengthenLaboratory"}},
      {"TYPE_TEMPLE", {"temple", "evolution"}},
      {"TYPE_EVOLUTION", {"evolution"}},
      {"TYPE_STRENGTH", {"evolution", "strength"}},
      {"TYPE_SETTING", {"setting"}},
      {"TYPE_MAIL", {"mail"}},
      {"TYPE_CHAT", {"chat"}},
      {"TYPE_HANDBOOK", {"handBook"}},
      {"TYPE_MAGIC_TOWER", {"magicTower"}},
      {"TYPE_SELL", {"sell"}},
      {"TYPE_STAGE_INFO", {"stageInfo"}},
      {"TYPE_CARD_INFO", {"cardInfo", "evolution"}},
      {"TYPE_SYSTEM_SET", {"systemSet"}},
      {"TYPE_BEAUTY", {"beauty"}},
      {"TYPE_FIGHT", {"fight"}},
      {"TYPE_COMPETITION", {"competition"}},
      {"TYPE_LEARN_FIGHT", {"learnFight", "mail"}},
      {"TYPE_ARMY_GROUP", {"armyGroup", "evolution"}},
      {"TYPE_NEWS", {"news"}},
      {"TYPE_ROBBERS_TURN_UP", {"robbersTurnUp"}},
      {"TYPE_DEVIL_GOD", {"devilGod"}},
      {"TYPE_FIGHT_RECORD", {"fightRecord"}},
      {"TYPE_HELP", {"help"}},
      {"TYPE_ARMY_BATTLE", {"armyBattle"}},
      {"TYPE_MAGIC_DEBRIS", {"magicDebris"}},
      {"TYPE_LUCKY_TABLE", {"luckyTable"}},
  };
  return table;
}

}  // namespace

// For "TYPE_TEMPLE" the result is assets/public.pkg, assets/temple.pkg, assets/evolution.pkg, in
// that order.
std::vector<std::string> LoadType::getResURlByType(const std::string& key) {
  std::vector<std::string> out{LoaderConfig::packageUrl("public")};
  // An unknown key is not reported: it gives the same list as "TYPE_PUBLIC", whose row is empty. A
  // new screen therefore needs its own row, spelled exactly like the key it passes.
  if (auto it = groups().find(key); it != groups().end())
    for (const char* name : it->second) out.push_back(LoaderConfig::packageUrl(name));
  return out;
}

}  // namespace tarvek
