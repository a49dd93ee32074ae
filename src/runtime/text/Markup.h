#pragma once
// Plain text made safe to stand inside HTML-subset markup.
#include <string>
#include <string_view>

namespace rt {

/// The text with "&", "<" and ">" written as entities, so markup shows it as it stands.
std::string escapeMarkup(std::string_view text);

}  // namespace rt
