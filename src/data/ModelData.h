#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Configuration texts the server keeps for the client: figure models, story dialogues, help pages.
class ModelData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::ModelData")

  static constexpr const char* TYPE_MODEL = "model";
  static constexpr const char* TYPE_STORY = "story";
  static constexpr const char* TYPE_HELP_UPDATE = "helpupdate";

  rt::Value storyData;
  rt::Value updateAndHelpData;

  /// The model row with that ID, or undefined.
  rt::Value getModel(int32_t id) const { return store::find(models_, id); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  // Added to by every "model" reply; never emptied.
  IntTable models_;
};

}  // namespace tarvek
