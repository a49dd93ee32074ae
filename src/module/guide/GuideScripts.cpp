/*
 * Turns the tutorial data text into step lists, and refuses the whole text if one part of it
 * breaks the rules. parse reads the JSON, check walks the chapter step and the named lists, and
 * checkStep tests each key against the tables above it: first the name, then the type, then the
 * permitted values. Problems are gathered instead of stopping at the first, so one run reports
 * them together. Only a text with no problems is copied into a GuideScripts, so its holder can
 * rely on the shapes tested here.
 */
#include "module/guide/GuideScripts.h"

#include <algorithm>
#include <array>

#include "module/guide/GuideConstant.h"
#include "module/guide/GuideEvent.h"
#include "module/guide/GuideTargets.h"
#include "runtime/core/Json.h"

namespace tarvek {

extern const char* const kGuideScriptsText;

namespace {

enum class Kind { Int, Bool, Text, Rect };

struct Key {
  const char* name;
  Kind kind;
};

// The keys a step may hold and the type each must have. A key missing here is reported as unknown,
// so support for a new one starts with a row in this table.
constexpr Key kKeys[] = {
    {"shapeType", Kind::Int},     {"x", Kind::Int},           {"y", Kind::Int},
    {"width", Kind::Int},         {"height", Kind::Int},      {"otherShape", Kind::Rect},
    {"lucency", Kind::Bool},      {"bubble", Kind::Bool},     {"bubbleContent", Kind::Text},
    {"bubbleId", Kind::Int},      {"count", Kind::Int},       {"unclick", Kind::Bool},
    {"clickcontinue", Kind::Bool}, {"light", Kind::Bool},     {"lightType", Kind::Text},
    {"lightx", Kind::Int},        {"lighty", Kind::Int},      {"mask", Kind::Bool},
    {"maskX", Kind::Int},         {"maskY", Kind::Int},       {"maskWidth", Kind::Int},
    {"maskHeight", Kind::Int},    {"cancelMask", Kind::Bool}, {"dialogue", Kind::Bool},
    {"model", Kind::Text},        {"content", Kind::Text},    {"dialogueClick", Kind::Bool},
    {"style", Kind::Int},         {"clickCount", Kind::Bool}, {"clickCancel", Kind::Bool},
    {"hand", Kind::Bool},         {"handType", Kind::Text},   {"handx", Kind::Int},
    {"handy", Kind::Int},         {"movie", Kind::Bool},      {"movieStyle", Kind::Int},
    {"talk", Kind::Text},         {"eventType", Kind::Text},  {"cancel", Kind::Bool},
    {"dispath", Kind::Bool},      {"disDrag", Kind::Text},    {"target", Kind::Text},
};

using Names = std::vector<std::string>;

const Names& events() {
  static const Names names = {
      GuideEvent::GOTO_MAP, GuideEvent::CLICK_CHARPTER2, GuideEvent::CLICK_CHARPTER, GuideEvent::CLICK_ENTRY_LEVEL1,
      GuideEvent::CLICK_ENTRY_LEVEL2, GuideEvent::CLICK_ENTRY_LEVEL3, GuideEvent::CLICK_ENTRY_LEVEL4,
      GuideEvent::GUIDE_END, GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN, GuideEvent::CLICK_ENTRY_LEVEL3_AGAIN,
      GuideEvent::RETURN_MAIN, GuideEvent::RETURN_MAIN2, GuideEvent::CLICK_HERO_BUTTON,
      GuideEvent::CLICK_SET_HERO_BUTTON, GuideEvent::CLICK_HERO, GuideEvent::CLICK_HERO3, GuideEvent::SAVE_HERO_END,
      GuideEvent::SELECT_HERO, GuideEvent::SELECT_STRENGTH_CARD, GuideEvent::ADD_MATEIRAL_CARD,
      GuideEvent::SELECT_ALL_CARDS, GuideEvent::CLICK_HERO_LOOK, GuideEvent::CLICK_LOOK_HERO_DATA,
      GuideEvent::BACK_FROM_HERO_LOOK, GuideEvent::CLICK_HERO_UP, GuideEvent::CLICK_CONFIM_IN_BEAUTY,
      GuideEvent::EXPLAIN_BEAUTY_SKILL, GuideEvent::GET_BEAUTY, GuideEvent::AFTER_BEAUTY_ON,
      GuideEvent::CLICK_GET_BEAUTY_END, GuideEvent::CLICK_BEAUTY_ON, GuideEvent::READY_FIGHT,
      GuideEvent::READY_FIGHT2, GuideEvent::SECOND_HERO_UP, GuideEvent::FIGHT_AREA, GuideEvent::THIRD_HERO_UP,
      GuideEvent::HERO_DEAD, GuideEvent::FIRST_ROUND_END, GuideEvent::FIGHT_ROUND_END, GuideEvent::CLICK_AUTO_FIGHT2,
      GuideEvent::GUIDE_MOVIE_END, GuideEvent::SECOND_FIGHT_OVER, GuideEvent::CLICK_INTO_STRENGTH,
      GuideEvent::CLICK_SELECT_BUTTON, GuideEvent::CLICK_STRENGTH_END, GuideEvent::CLICK_ACTIVITY_CONTENT,
      GuideEvent::GET_LEVEL_GIFT, GuideEvent::CLICK_SHOP_BTN, GuideEvent::CLICK_BUY_CARDS, GuideEvent::CLICK_BACK_SHOP,
      GuideEvent::RETURN_FROM_SHOP};
  return names;
}

bool among(const Names& names, const std::string& v) { return std::find(names.begin(), names.end(), v) != names.end(); }

// Accepts a number stored as a double when it has no fraction: 3.0 equals its int32 form and
// passes, 2.5 is cut to 2 and fails.
bool isWhole(const rt::Value& v) { return v.isInt() || (v.isDouble() && v.toNumber() == double(v.toInt32())); }

bool fits(const rt::Value& v, Kind kind) {
  switch (kind) {
    case Kind::Int: return isWhole(v);
    case Kind::Bool: return v.isBool();
    case Kind::Text: return v.isString();
    case Kind::Rect:
      // The length test comes before the loop, so the four reads stay in range and an array of
      // three numbers fails at once.
      if (!v.isArray() || v.length() != 4) return false;
      for (size_t i = 0; i < 4; ++i)
        if (!isWhole(v[i])) return false;
      return true;
  }
  return false;
}

// The values a key may take, where the engine knows them all.
struct Allowed {
  // A key of kKeys with no row in this table has only its type checked; "target" is tested apart,
  // in checkStep.
  const char* key;
  // Kept as text even for numeric keys, because checkStep compares value.toString(): the number
  // 1009 matches "1009".
  Names values;
};

const std::vector<Allowed>& allowed() {
  static const std::vector<Allowed> table = {
      {"model",
       {GuideConstant::MID_MODEL_PLAYER, GuideConstant::MID_MODEL_MAN, GuideConstant::MID_MODEL_WOMAN,
        GuideConstant::MID_MODEL_GUIDE, GuideConstant::MID_MODEL_LIUBEI, GuideConstant::MID_MODEL_MOLVBU,
        GuideConstant::MID_MODEL_ZHUGELIANG}},
      {"handType", {GuideConstant::HAND_CLICK}},
      {"lightType", {GuideConstant::LEVEL_LIST, GuideConstant::FIGHT_HEAD}},
      {"eventType", events()},
      {"disDrag",
       {GuideConstant::CHAPTER_LIST, GuideConstant::STAGE_LIST, GuideConstant::CARD_LIST,
        GuideConstant::CONFIG_CARD_LIST, GuideConstant::BUTTON_LIST, GuideConstant::SHOP_LIST,
        GuideConstant::NEWS_LIST, GuideConstant::AUTO_FIGHT_DISABLE, GuideConstant::AUTO_FIGHT_ENABLE}},
      {"bubbleId", {"1009", "1010", "1011", "1012", "1013", "1014", "6"}},
      {"shapeType", {"0", "1", "2"}},
      {"style", {"0", "1"}},
      {"movieStyle", {"0", "1"}},
  };
  return table;
}

// Appends to out and does not clear it, so check can pass one vector through all the steps; where
// becomes the prefix of each message.
void checkStep(const rt::Value& step, const std::string& where, std::vector<std::string>& out) {
  auto obj = step.asObject();
  if (!obj) {
    out.push_back(where + ": not a record");
    return;
  }
  for (const auto& [name, value] : obj->members.items()) {
    const std::string key = name.str();
    const Key* known = nullptr;
    for (const Key& k : kKeys)
      if (key == k.name) known = &k;
    if (!known) {
      out.push_back(where + ": unknown key \"" + key + "\"");
      continue;
    }
    // A value of the wrong type is reported once and skipped, so the text comparisons below see
    // only values of the expected kind.
    if (!fits(value, known->kind)) {
      out.push_back(where + ": \"" + key + "\" has the wrong type");
      continue;
    }
    for (const Allowed& a : allowed())
      if (key == a.key && !among(a.values, value.toString()))
        out.push_back(where + ": unknown " + key + " \"" + value.toString() + "\"");
    // Targets do not fit a fixed table, because names such as "stage:12" carry an id;
    // GuideTargets::known judges them by their form.
    if (key == "target" && !GuideTargets::known(value.toString()))
      out.push_back(where + ": unknown target \"" + value.toString() + "\"");
  }
}

}  // namespace

// Four of the names in GUIDE_NAMES, in an order of their own; check does not consult this list.
const std::vector<std::string>& GuideConstant::GUIDE_TYPE_LIST() {
  static const std::vector<std::string> list = {FIGHT_GUIDE, MAP_GUIDE, FIRST_FIGHT_OVER_GUIDE,
                                                SECOND_LEVEL_OVER_GUIDE};
  return list;
}

// The exact set of lists a data file must have: check reports a name outside it as unknown and a
// name absent from the file as missing.
const std::vector<std::string>& GuideConstant::GUIDE_NAMES() {
  static const std::vector<std::string> names = {
      FIGHT_GUIDE,          MAP_GUIDE,         FIRST_FIGHT_OVER_GUIDE, RETURN_LEVEL_GUIDE,
      SECOND_LEVEL_OVER_GUIDE, BEAUTY_INTERACT_GUIDE, RETURN_LEVEL_GUIDE2, GET_LEVEL_GIFT_GUIDE,
      SHOP_BOUGHT_GUIDE,    RETURN_CHAPTER_GUIDE, RETURN_AFTER_STRENGTH_GUIDE, FORTH_FIGHT_GUIDE};
  return names;
}

std::vector<std::string> GuideScripts::check(const rt::Value& file) {
  std::vector<std::string> out;
  if (!file.isObject()) return {"the data file is not a record"};
  checkStep(file["chapterStep"], "the chapter step", out);
  rt::Value lists = file["lists"];
  auto obj = lists.asObject();
  // The comma runs push_back first and then returns out, so problems of the chapter step are kept
  // in the result.
  if (!obj) return out.push_back("\"lists\" is not a record"), out;
  for (const auto& [name, steps] : obj->members.items()) {
    // An unknown list still has its steps checked, as nothing here skips the rest of the loop
    // body.
    if (!among(GuideConstant::GUIDE_NAMES(), name.str())) out.push_back("unknown list \"" + name.str() + "\"");
    if (!steps.isArray() || steps.length() == 0) {
      out.push_back("list \"" + name.str() + "\": not a list of steps");
      continue;
    }
    for (size_t i = 0; i < steps.length(); ++i)
      checkStep(steps[i], "list \"" + name.str() + "\" step " + std::to_string(i + 1), out);
  }
  for (const auto& name : GuideConstant::GUIDE_NAMES())
    if (!lists.has(name)) out.push_back("list \"" + name + "\" is missing");
  return out;
}

std::optional<GuideScripts> GuideScripts::parse(std::string_view text, std::vector<std::string>* problems) {
  std::vector<std::string> found;
  std::optional<rt::Value> file = rt::parseJson(text, "the tutorial scripts");
  // check gets the value only when parsing succeeded; a text that is not JSON yields this single
  // problem.
  if (!file) found.push_back("the data file is not JSON");
  else found = check(*file);
  // Replaces what the caller's vector held, and leaves it empty on success.
  if (problems) *problems = found;
  if (!found.empty()) return std::nullopt;
  GuideScripts s;
  s.chapterStep_ = (*file)["chapterStep"];
  // Needs no null test: check has already proved that "lists" is a record and each entry a
  // non-empty array.
  auto obj = (*file)["lists"].asObject();
  for (const auto& [name, steps] : obj->members.items()) {
    Steps& list = s.lists_[name.str()];
    for (size_t i = 0; i < steps.length(); ++i) list.push_back(steps[i]);
  }
  return s;
}

std::optional<GuideScripts> GuideScripts::builtIn(std::vector<std::string>* problems) {
  return parse(kGuideScriptsText, problems);
}

// Returns a copy of the vector, so a caller may drop steps from it without shortening the stored
// list.
GuideScripts::Steps GuideScripts::list(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? Steps{} : it->second;
}

}  // namespace tarvek
