#pragma once
// Character and paragraph format of text; an unset field takes its value from the format below it.
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };

class TextFormat {
public:
  /// A face name, or a comma list of faces of which the first registered one draws.
  std::optional<std::string> font;
  /// Pixels; fractional sizes are drawn as they are.
  std::optional<double> size;
  std::optional<uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<TextAlign> align;
  /// Extra pixels between lines.
  std::optional<double> leading;
  /// First-line indent of each paragraph, pixels.
  std::optional<double> indent;
  /// Extra pixels after each character.
  std::optional<double> letterSpacing;
  /// Link target of the run ("event:…" links raise the link event).
  std::optional<std::string> url;
  std::optional<std::string> target;

  /// The format of a new text field: "Times New Roman" 12, black, plain, left.
  static TextFormat fieldDefault();

  /// Fields set in `over` replace this format's.
  void merge(const TextFormat& over);
  /// This format with its unset fields taken from `base`.
  TextFormat over(const TextFormat& base) const {
    TextFormat r = base;
    r.merge(*this);
    return r;
  }

  bool operator==(const TextFormat&) const = default;
};

TextAlign parseTextAlign(std::string_view s);
const char* textAlignName(TextAlign a);

}  // namespace rt
