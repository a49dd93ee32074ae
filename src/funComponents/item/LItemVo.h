#pragma once
// The slot record of a recycling list: one per data item, naming the renderer it has now.
#include <memory>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"

namespace ulvar {

struct LItemVo {
  bool selected = false;
  /// In the live window and owning its renderer.
  bool active = false;
  rt::DisplayObjectPtr item;
  rt::Value data;
};

using LItemVoPtr = std::shared_ptr<LItemVo>;

}  // namespace ulvar
