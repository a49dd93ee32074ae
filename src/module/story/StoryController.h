#pragma once
// The story dialogues. Here: the story progress kept in the per-player "storyConfig" record.
#include "container/ModuleController.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class StoryController : public ModuleController {
public:
  static constexpr const char* kRecordType = "storyConfig";

  using ModuleController::ModuleController;

  /// Start-up, behind the busy overlay: reads the progress (writing an empty record when the read found
  /// none) and runs done. Done runs in every case.
  void init(const rt::Handler& done);
  /// The progress in use.
  const rt::Value& storyConfig() const { return storyConfig_; }
  /// False in a run whose read failed: nothing may be written over the stored progress.
  bool canSave() const { return !writesBlocked_; }

private:
  void read();
  void storyInfoHandler(const rt::Value& reply, const rt::Value& param);
  void emptyRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit();
  void showBusy();
  void hideBusy();

  rt::Handler initDoneHandler;
  rt::Value storyConfig_;
  bool emptyRecordWritten_ = false;
  bool writesBlocked_ = false;
};

}  // namespace tarvek
