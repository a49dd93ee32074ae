/*
 * Supplies the format a new field starts from, the overlay that TextFormat::over() builds on, and
 * the conversion between alignments and their lower-case names.
 */
#include "runtime/text/TextFormat.h"

namespace rt {

// Sets every field, so a format laid over this one has no unset field.
TextFormat TextFormat::fieldDefault() {
  TextFormat f;
  f.font = "Times New Roman";
  f.size = 12;
  f.color = 0;
  f.bold = false;
  f.italic = false;
  f.underline = false;
  f.align = TextAlign::Left;
  f.leading = 0;
  f.indent = 0;
  f.letterSpacing = 0;
  f.url = "";
  f.target = "";
  return f;
}

// A field counts as set even when it holds false, 0 or an empty string: bold = false replaces bold
// = true.
void TextFormat::merge(const TextFormat& o) {
  if (o.font) font = o.font;
  if (o.size) size = o.size;
  if (o.color) color = o.color;
  if (o.bold) bold = o.bold;
  if (o.italic) italic = o.italic;
  if (o.underline) underline = o.underline;
  if (o.align) align = o.align;
  if (o.leading) leading = o.leading;
  if (o.indent) indent = o.indent;
  if (o.letterSpacing) letterSpacing = o.letterSpacing;
  if (o.url) url = o.url;
  if (o.target) target = o.target;
}

// The match is exact; "Center" gives Left, like any unknown word.
TextAlign parseTextAlign(std::string_view s) {
  if (s == "center") return TextAlign::Center;
  if (s == "right") return TextAlign::Right;
  if (s == "justify") return TextAlign::Justify;
  return TextAlign::Left;
}

const char* textAlignName(TextAlign a) {
  switch (a) {
    case TextAlign::Center: return "center";
    case TextAlign::Right: return "right";
    case TextAlign::Justify: return "justify";
    default: return "left";
  }
}

}  // namespace rt
