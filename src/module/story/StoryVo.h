#pragma once
// The working copy of the "storyConfig" record: per dialogue type, the ids whose dialogue has been shown.
#include "runtime/core/Value.h"

namespace tarvek {

struct StoryVo {
  rt::Value chapterAfter = rt::Value::object();
  rt::Value chapterBefore = rt::Value::object();
  rt::Value stageAfter = rt::Value::object();
  rt::Value stageBefore = rt::Value::object();
};

}  // namespace tarvek
