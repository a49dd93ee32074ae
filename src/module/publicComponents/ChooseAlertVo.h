#pragma once
// One entry of a pick list.
#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class ChooseAlertVo : public rt::Native {
public:
  ChooseAlertVo() = default;
  /// The label is the content when not given.
  explicit ChooseAlertVo(std::string label) : content(label), text(std::move(label)) {}
  ChooseAlertVo(std::string value, std::string label) : content(std::move(value)), text(std::move(label)) {}

  /// The value stored into a filter slot; empty entries are never offered.
  std::string content;
  /// The label shown.
  std::string text;
};

using ChooseAlertVoPtr = std::shared_ptr<ChooseAlertVo>;

}  // namespace tarvek
