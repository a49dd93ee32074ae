/*
 * Files the dialogue scripts by type and id and gives each one out once. prepare copies the
 * player's four flag maps and builds the tables; takeStory checks and sets a flag and returns the
 * raw lines, getItems turns those into rows with the hero's name filled in, and record packs the
 * flags for saving. takeStory and record share the flags, so a record taken after takeStory
 * already counts that dialogue as shown. prepare has to come first: before it the tables are
 * empty, and a lookup would set a flag and find nothing.
 */
#include "module/story/StoryModel.h"

#include "data/HeroData.h"
#include "data/ModelData.h"
#include "data/StoreTables.h"
#include "module/story/StoryConfig.h"
#include "module/story/StoryType.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// The script key and record map of each type, by the same stem.
struct Stem {
  const char* type;
  const char* key;
};
// This list serves the building of the tables. mapOf, newRecord, prepare and record name the four
// maps themselves, so a further type has to be added there too.
constexpr Stem kStems[] = {{StoryType::TYPE_CHAPTER_BEFORE, "chapterBefore"},
                           {StoryType::TYPE_STAGE_BEFORE, "stageBefore"},
                           {StoryType::TYPE_STAGE_AFTER, "stageAfter"},
                           {StoryType::TYPE_CHAPTER_AFTER, "chapterAfter"}};

// A copy, so flags set in the run never write into the store's record.
rt::Value copyMap(const rt::Value& stored) {
  rt::Value out = rt::Value::object();
  // A missing or malformed map becomes an empty object, so takeStory can set flags on it.
  if (!stored.isObject()) return out;
  for (const auto& [key, value] : stored.asObject()->members.items()) out.set(key.view(), value);
  return out;
}

// Replaces the first marker and leaves text without one as it was. The inserted name is not
// searched again, so a name that contains the marker cannot cause a loop.
void replaceFirst(std::string& text, const std::string& marker, const std::string& with) {
  auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
}

}  // namespace

rt::Value StoryModel::newRecord() {
  return rt::Value::object({{"chapterAfter", rt::Value::object()},
                            {"chapterBefore", rt::Value::object()},
                            {"stageAfter", rt::Value::object()},
                            {"stageBefore", rt::Value::object()}});
}

void StoryModel::prepare(const rt::Value& record) {
  // A second run would put the passed record's maps in place of the flags set since the first.
  if (prepared_) return;
  prepared_ = true;
  vo_.chapterAfter = copyMap(record["chapterAfter"]);
  vo_.chapterBefore = copyMap(record["chapterBefore"]);
  vo_.stageAfter = copyMap(record["stageAfter"]);
  vo_.stageBefore = copyMap(record["stageBefore"]);
  auto* models = data ? data->getSubData<ModelData>() : nullptr;
  const rt::Value scripts = models ? models->storyData : rt::Value();
  for (size_t i = 0; i < scripts.length(); ++i) {
    const rt::Value entry = scripts[i];
    if (!entry.isObject()) continue;
    for (const Stem& s : kStems) {
      // One entry can serve several types: with chapterBefore 3 and stageAfter 12 its lines are
      // filed under both. An id of 0 files nothing.
      const int32_t id = entry[s.key].toInt32();
      // A later entry for the same type and id wins.
      if (id != 0) tables_[s.type].insert_or_assign(id, entry["scripts"]);
    }
  }
}

rt::Value* StoryModel::mapOf(const std::string& type) {
  if (type == StoryType::TYPE_CHAPTER_BEFORE) return &vo_.chapterBefore;
  if (type == StoryType::TYPE_STAGE_BEFORE) return &vo_.stageBefore;
  if (type == StoryType::TYPE_STAGE_AFTER) return &vo_.stageAfter;
  if (type == StoryType::TYPE_CHAPTER_AFTER) return &vo_.chapterAfter;
  return nullptr;
}

std::optional<rt::Value> StoryModel::takeStory(const std::string& type, int32_t id) {
  rt::Value* shown = mapOf(type);
  if (!shown) return std::nullopt;
  const std::string key = std::to_string(id);
  // Read before the flag is set, or each dialogue would look already shown. The first call for
  // stage 12 sets "12" and goes on to the tables; the second stops here.
  const bool before = (*shown)[key].toBoolean();
  shown->set(key, true);
  if (before) return std::nullopt;
  auto table = tables_.find(type);
  if (table == tables_.end()) return std::nullopt;
  auto lines = table->second.find(id);
  if (lines == table->second.end() || !lines->second.isArray()) return std::nullopt;
  return lines->second;
}

rt::Value StoryModel::record() const {
  return rt::Value::object({{"chapterAfter", vo_.chapterAfter},
                            {"chapterBefore", vo_.chapterBefore},
                            {"stageAfter", vo_.stageAfter},
                            {"stageBefore", vo_.stageBefore}});
}

std::vector<StoryItemVoPtr> StoryModel::getItems(const rt::Value& lines) const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  // Without hero data the name is empty, and the marker drops out of the text.
  const std::string heroName = hero ? hero->name : std::string();
  const std::string marker = StoryConfig::kHeroMarker;
  std::vector<StoryItemVoPtr> out;
  for (size_t i = 0; i < lines.length(); ++i) {
    const rt::Value line = lines[i];
    if (!line.isObject()) continue;
    auto vo = std::make_shared<StoryItemVo>();
    const std::string speaker = store::textOf(line["heroName"]);
    const rt::Value model = line["model"].isNumber() ? ModelManager::getModel(line["model"].toInt32()) : rt::Value();
    // A speaker containing the marker anywhere is replaced whole by the hero's name and head, and
    // the line's model is ignored. Another speaker keeps its own name, but gets the hero's head
    // too when its model has no row.
    if (speaker.find(marker) != std::string::npos) {
      vo->name = heroName;
      vo->asset = ModelManager::getHeroHeadUrl();
    } else {
      vo->name = speaker;
      vo->asset = model.isObject() ? store::textOf(model["iconSmall"]) : ModelManager::getHeroHeadUrl();
    }
    vo->position = line["picPosition"].toInt32();
    vo->content = store::textOf(line["content"]);
    replaceFirst(vo->content, marker, heroName);
    out.push_back(vo);
  }
  return out;
}

}  // namespace tarvek
