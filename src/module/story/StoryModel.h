#pragma once
// The dialogue scripts by type and id, and which dialogues the player has seen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "module/story/StoryItemVo.h"
#include "module/story/StoryVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class StoryModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// Once per run: the record's four maps (a missing one empty) become the working copy, and the four tables
  /// are built from the "story" scripts. Later calls change nothing.
  void prepare(const rt::Value& record);
  bool isPrepared() const { return prepared_; }

  /// The lines of the type's dialogue for id, unless it was flagged before; the id is flagged either way.
  /// A type outside the four finds nothing and flags nothing.
  std::optional<rt::Value> takeStory(const std::string& type, int32_t id);
  /// The whole record as it is written: the four maps.
  rt::Value record() const;
  const StoryVo& storyVo() const { return vo_; }
  /// The lines ready to show (null lines skipped).
  std::vector<StoryItemVoPtr> getItems(const rt::Value& lines) const;
  /// A record of four empty maps.
  static rt::Value newRecord();

private:
  rt::Value* mapOf(const std::string& type);

  std::map<std::string, std::map<int32_t, rt::Value>> tables_;
  StoryVo vo_;
  bool prepared_ = false;
};

}  // namespace tarvek
