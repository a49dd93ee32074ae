#pragma once
// The story dialogues: the "storyConfig" record of the dialogues shown, read at start-up, and the dialogue
// window that a chapter or stage asks for with tryStory.
#include <cstdint>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/story/StoryConfig.h"
#include "module/story/StoryModel.h"
#include "module/story/StoryType.h"
#include "module/story/StoryView.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace rt {
class Event;
}

namespace tarvek {

class StoryController : public ModuleController {
public:
  static constexpr const char* kRecordType = StoryConfig::kRecordType;

  StoryController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                  ResourceContainer* resources, ControllerContainer* controllers);

  /// Start-up, behind the busy overlay: reads the record (creating it when the player has none), prepares the
  /// model and runs done, in every case.
  void init(const rt::Handler& done);
  /// Shows the dialogue of the type for id unless it has been shown before, then runs done; with no dialogue
  /// done runs at once, before this returns.
  void tryStory(int32_t id, const rt::Handler& done, const std::string& type = StoryType::TYPE_CHAPTER_AFTER);

  /// False in a run whose read failed: nothing may be written over the stored record.
  bool canSave() const { return !writesBlocked_; }
  /// A dialogue is showing.
  bool isShowing() const { return view_.window().isShown(); }
  StoryModel& model() { return model_; }
  StoryView& view() { return view_; }

private:
  void recordRead(const PlayerRecordRead& read);
  void emptyRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit(const rt::Value& record);
  void showBusy();
  void hideBusy();

  void openDialogue();
  void dialogueTapped(rt::Event& e);
  void endDialogue();

  PlayerRecordReader reader_;
  StoryModel model_;
  StoryView view_;
  rt::Handler initDoneHandler;
  int createRounds_ = 0;
  bool writesBlocked_ = false;

  rt::Handler storyDone_;
  std::vector<StoryItemVoPtr> lines_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
