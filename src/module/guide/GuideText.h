#pragma once
// The one text look of the tutorial's overlays: the font package's face, bold, pale yellow, at the overlay's size.
#include <memory>
#include <string>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"

namespace tarvek::guidetext {

/// The text field of that name under parent; made (and added at the given place) when the art has none.
std::shared_ptr<rt::TextField> field(rt::Container& parent, const std::string& name, double size, double x, double y,
                                     double width, double height);

}  // namespace tarvek::guidetext
