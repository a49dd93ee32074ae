/*
 * Lays out formatted text with Pango and answers questions of size, position and hit testing from
 * the result, and draws it. The setters only mark the layout as out of date; ensure() rebuilds it
 * together with the line table, and the queries and draw() call it first. Callers count in UTF-16
 * units while Pango counts bytes of the shown text, so indexes are converted on the way in and
 * out. Pango sets every line to the left; alignment is a separate offset per line, added to
 * results and drawing and taken off incoming points.
 */
#include "runtime/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/text/FontRegistry.h"
#include "runtime/text/Utf16.h"

namespace rt {

namespace {

constexpr double kScale = PANGO_SCALE;
// Outside numbers (layout attributes, markup) are held to these before they become Pango's int units.
constexpr double kMaxFontSize = 1024;
constexpr double kMaxOffset = 8192;
// The largest width still fits an int: 2^20 pixels times 1024 units is 2^30.
constexpr double kMaxWrapWidth = 1 << 20;

/// A length in pixels as Pango units: not a finite number reads as 0, the rest is clamped to [lo, hi].
int units(double px, double lo, double hi) {
  // clamp() lets a NaN through, and casting that to int is undefined. The range still applies to
  // the 0, so a NaN font size becomes 1 pixel.
  if (!std::isfinite(px)) px = 0;
  return static_cast<int>(std::clamp(px, lo, hi) * kScale);
}

std::string firstFace(std::string_view list) {
  // Without a comma, `comma` is npos and the whole list is taken.
  size_t comma = list.find(',');
  return std::string(list.substr(0, comma));
}

// The caller frees the result. A face that is not registered still passes its first name to Pango,
// so the text can be measured with a fallback font.
PangoFontDescription* describe(const TextFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  std::string face = FontRegistry::instance().resolve(f.font.value_or(""));
  if (face.empty()) face = firstFace(f.font.value_or(""));
  pango_font_description_set_family(d, face.c_str());
  // An absolute size is in pixels; the plain size call would take points and depend on the
  // resolution.
  pango_font_description_set_absolute_size(d, units(f.size.value_or(12), 1, kMaxFontSize));
  pango_font_description_set_weight(d, f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// The range is in bytes of the shown text, `end` excluded. The list takes ownership of the
// attribute.
void insertAttr(PangoAttrList* list, PangoAttribute* a, unsigned begin, unsigned end) {
  a->start_index = begin;
  a->end_index = end;
  pango_attr_list_insert(list, a);
}

}  // namespace

TextLayout::TextLayout() = default;

TextLayout::~TextLayout() {
  // The layout is created on first use, so it can still be null here, which g_object_unref() does
  // not accept.
  if (layout_) g_object_unref(layout_);
}

// Marks the layout as out of date without comparing, unlike the setters below, which return early
// when nothing changes.
void TextLayout::setContent(RichText text, const TextFormat& paragraph) {
  content_ = std::move(text);
  paragraph_ = paragraph;
  dirty_ = true;
}

void TextLayout::setPassword(bool on) {
  if (password_ == on) return;
  password_ = on;
  dirty_ = true;
}

void TextLayout::setWrapWidth(double w) {
  if (wrapWidth_ == w) return;
  wrapWidth_ = w;
  dirty_ = true;
}

void TextLayout::setAlignWidth(double w) {
  if (alignWidth_ == w) return;
  alignWidth_ = w;
  dirty_ = true;
}

std::string TextLayout::shownText() const {
  if (!password_) return content_.text;
  // One "*" per UTF-16 unit keeps character indexes equal to byte offsets of the shown text.
  std::string out;
  // Line breaks stay, so the lines break where the real text does: "a", a surrogate pair and a
  // break come out as "***\n".
  for (size_t pos = 0; pos < content_.text.size();) {
    char32_t c = utf16::decode(content_.text, pos);
    if (c == '\n') out += '\n';
    else out.append(c >= 0x10000 ? 2 : 1, '*');
  }
  return out;
}

// Reads shown_, so ensure() must have run first. An index past the end of a password gives the
// end.
size_t TextLayout::toByte(size_t index) const {
  if (password_) return std::min(index, shown_.size());
  return utf16::byteOffset(shown_, index);
}

size_t TextLayout::toIndex(size_t byte) const {
  if (password_) return byte;
  return utf16::unitIndex(shown_, byte);
}

void TextLayout::ensure() {
  auto& fonts = FontRegistry::instance();
  // A font registered since the last build can change every measure, so a new generation forces a
  // rebuild even when the content is the same.
  if (!dirty_ && layout_ && fontGeneration_ == fonts.generation()) return;
  if (!layout_) layout_ = pango_layout_new(fonts.context());
  else pango_layout_context_changed(layout_);
  fontGeneration_ = fonts.generation();
  dirty_ = false;

  shown_ = shownText();
  pango_layout_set_text(layout_, shown_.c_str(), static_cast<int>(shown_.size()));
  PangoFontDescription* base = describe(paragraph_);
  pango_layout_set_font_description(layout_, base);
  pango_font_description_free(base);

  // Only what a run changes against the paragraph becomes an attribute: a label in one format needs none,
  // its colour comes from the cairo source when drawn.
  PangoAttrList* attrs = nullptr;
  // Creates the list with the first attribute. If it stays null, setting it below clears the
  // attributes of the previous content.
  auto attr = [&attrs](PangoAttribute* a, unsigned begin, unsigned end) {
    if (!attrs) attrs = pango_attr_list_new();
    insertAttr(attrs, a, begin, end);
  };
  color_ = paragraph_.color.value_or(0);
  drawsAnything_ = false;
  for (auto& run : content_.runs) {
    if (run.end <= run.begin) continue;
    unsigned b, e;
    if (password_) {
      // The run's offsets count bytes of the real text, but the stars take one byte per UTF-16
      // unit, so the unit index is the offset to use.
      b = static_cast<unsigned>(utf16::unitIndex(content_.text, run.begin));
      e = static_cast<unsigned>(utf16::unitIndex(content_.text, run.end));
    } else {
      b = static_cast<unsigned>(run.begin);
      e = static_cast<unsigned>(run.end);
    }
    const TextFormat& f = run.format;
    if (f.font != paragraph_.font || f.size != paragraph_.size || f.bold != paragraph_.bold ||
        f.italic != paragraph_.italic) {
      PangoFontDescription* d = describe(f);
      attr(pango_attr_font_desc_new(d), b, e);
      pango_font_description_free(d);
    }
    // Multiplying by 257 stretches 8 bits to Pango's 16: 255 becomes 65535.
    if (uint32_t c = f.color.value_or(0); c != color_)
      attr(pango_attr_foreground_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257, (c & 0xFF) * 257), b, e);
    if (f.underline.value_or(false)) attr(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b, e);
    if (double ls = f.letterSpacing.value_or(0); ls != 0)
      attr(pango_attr_letter_spacing_new(units(ls, -kMaxOffset, kMaxOffset)), b, e);
    bool visible = !fonts.resolve(f.font.value_or("")).empty();
    // A face nobody registered lays out (with the font fontconfig falls back to) but shows nothing.
    if (!visible) attr(pango_attr_foreground_alpha_new(1), b, e);
    // One run with a registered face is enough. Without runs this stays false and draw() returns
    // at once.
    drawsAnything_ = drawsAnything_ || visible;
  }
  pango_layout_set_attributes(layout_, attrs);
  // The layout holds its own reference, so ours is given up.
  if (attrs) pango_attr_list_unref(attrs);

  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
  pango_layout_set_indent(layout_, units(paragraph_.indent.value_or(0), -kMaxOffset, kMaxOffset));
  pango_layout_set_spacing(layout_, units(paragraph_.leading.value_or(0), -kMaxOffset, kMaxOffset));
  if (wrapWidth_ >= 0) {
    // A negative wrap width means no wrapping, while 0 wraps at one pixel. Words wider than the
    // line are broken between characters.
    pango_layout_set_width(layout_, units(wrapWidth_, 1, kMaxWrapWidth));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout_, -1);
  }

  lines_.clear();
  width_ = 0;
  // Pango gives even an empty text one line, so lines_ has at least one entry, which the caret
  // methods rely on.
  PangoLayoutIter* it = pango_layout_get_iter(layout_);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    Line l;
    l.startByte = static_cast<size_t>(line->start_index);
    l.top = logical.y / kScale;
    l.height = logical.height / kScale;
    l.baseline = pango_layout_iter_get_baseline(it) / kScale - l.top;
    l.width = logical.width / kScale;
    // Where Pango put the line, indent included. It is kept beside `offset` so that Pango's
    // positions can be moved to the aligned place later.
    l.pangoX = logical.x / kScale;
    l.offset = l.pangoX;
    width_ = std::max(width_, l.offset + l.width);
    lines_.push_back(l);
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);

  double alignIn = alignWidth_ >= 0 ? alignWidth_ : width_;
  TextAlign align = paragraph_.align.value_or(TextAlign::Left);
  for (auto& l : lines_) {
    if (align == TextAlign::Center) l.offset = (alignIn - l.width) / 2;
    else if (align == TextAlign::Right) l.offset = alignIn - l.width;
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  // An empty text measures 0 by 0, but its one line keeps a height for the caret and for
  // firstLineHeight().
  emptyLineHeight_ = lines_.empty() ? 0 : lines_.front().height;
  height_ = shown_.empty() ? 0 : logical.height / kScale;
  if (shown_.empty()) width_ = 0;
}

double TextLayout::textWidth() {
  ensure();
  return width_;
}

double TextLayout::textHeight() {
  ensure();
  return height_;
}

double TextLayout::firstLineHeight() {
  ensure();
  return emptyLineHeight_;
}

size_t TextLayout::numLines() {
  ensure();
  return lines_.size();
}

double TextLayout::lineTop(size_t line) {
  ensure();
  // Past the last line this gives the height of the text, so the line count can be passed to get
  // the bottom edge.
  return line < lines_.size() ? lines_[line].top : height_;
}

double TextLayout::lineHeight(size_t line) {
  ensure();
  return line < lines_.size() ? lines_[line].height : 0;
}

size_t TextLayout::lineOfChar(size_t index) {
  ensure();
  size_t byte = toByte(index);
  size_t l = 0;
  while (l + 1 < lines_.size() && lines_[l + 1].startByte <= byte) ++l;
  return l;
}

size_t TextLayout::lineOffset(size_t line) {
  ensure();
  if (line >= lines_.size()) return toIndex(shown_.size());
  return toIndex(lines_[line].startByte);
}

std::optional<TextBox> TextLayout::charBox(size_t index) {
  ensure();
  size_t byte = toByte(index);
  if (byte >= shown_.size() || shown_[byte] == '\n') return std::nullopt;
  PangoRectangle r;
  pango_layout_index_to_pos(layout_, static_cast<int>(byte), &r);
  // Pango reports right-to-left characters with a negative width; the box is turned so that x is
  // its left edge.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  size_t l = lineOfChar(index);
  // Pango placed the line at its own left edge; our alignment moved it to `offset`.
  return TextBox{r.x / kScale - lines_[l].pangoX + lines_[l].offset, r.y / kScale, r.width / kScale, r.height / kScale};
}

// Strict, unlike caretIndexAtPoint(): a point beside a line, in the gap that leading leaves
// between lines, or on a line break finds no character.
std::optional<size_t> TextLayout::charAtPoint(double x, double y) {
  ensure();
  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    if (y < line.top || y >= line.top + line.height) continue;
    if (x < line.offset || x >= line.offset + line.width) return std::nullopt;
    PangoLayoutLine* pl = pango_layout_get_line_readonly(layout_, static_cast<int>(l));
    int index = 0, trailing = 0;
    // Pango measures x from the line's own start, so the aligned offset comes off first.
    pango_layout_line_x_to_index(pl, static_cast<int>((x - line.offset) * kScale), &index, &trailing);
    if (static_cast<size_t>(index) >= shown_.size() || shown_[index] == '\n') return std::nullopt;
    return toIndex(static_cast<size_t>(index));
  }
  return std::nullopt;
}

TextBox TextLayout::caretBox(size_t index) {
  ensure();
  // The position after the last character is valid for a caret; anything beyond it is brought back
  // there.
  size_t byte = std::min(toByte(index), shown_.size());
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout_, static_cast<int>(byte), &strong, nullptr);
  size_t l = 0;
  while (l + 1 < lines_.size() && lines_[l + 1].startByte <= byte) ++l;
  // A caret after a closing line break stands at the start of the next line.
  if (byte > 0 && byte == shown_.size() && shown_[byte - 1] == '\n') l = lines_.size() - 1;
  double x = strong.x / kScale - lines_[l].pangoX + lines_[l].offset;
  return TextBox{x, lines_[l].top, 0, lines_[l].height};
}

// Always finds a place: a point above the text uses the first line, one below it the last, and
// Pango brings an x outside the line to its nearer end.
size_t TextLayout::caretIndexAtPoint(double x, double y) {
  ensure();
  size_t l = 0;
  while (l + 1 < lines_.size() && lines_[l + 1].top <= y) ++l;
  const Line& line = lines_[l];
  PangoLayoutLine* pl = pango_layout_get_line_readonly(layout_, static_cast<int>(l));
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(pl, static_cast<int>((x - line.offset) * kScale), &index, &trailing);
  size_t byte = static_cast<size_t>(index);
  // Pango names the character hit and how many characters to step over when the point is in its
  // far half: the right half of "b" in "abc" gives index 1 and trailing 1, so the caret goes to
  // byte 2.
  for (; trailing > 0 && byte < shown_.size(); --trailing) utf16::decode(shown_, byte);
  // A click past a line's end puts the caret before its line break, not after it.
  size_t lineEnd = l + 1 < lines_.size() ? lines_[l + 1].startByte : shown_.size();
  if (byte == lineEnd && byte > line.startByte && shown_[byte - 1] == '\n') --byte;
  return toIndex(byte);
}

bool TextLayout::drawsAnything() {
  ensure();
  return drawsAnything_;
}

void TextLayout::draw(cairo_t* cr, double x, double y, size_t firstLine, double maxHeight) {
  ensure();
  if (!drawsAnything_ || firstLine >= lines_.size()) return;
  // Tops are taken relative to the first drawn line, which puts it at `y` however far the text is
  // scrolled.
  double top0 = lines_[firstLine].top;
  // This is the paragraph's colour; runs in another colour carry their own attribute, which
  // overrides it.
  cairo_set_source_rgb(cr, ((color_ >> 16) & 255) / 255.0, ((color_ >> 8) & 255) / 255.0, (color_ & 255) / 255.0);
  for (size_t l = firstLine; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    double top = line.top - top0;
    if (maxHeight >= 0 && top >= maxHeight) break;
    // Pango draws a single line with its baseline at the current point, not its top.
    cairo_move_to(cr, x + line.offset, y + top + line.baseline);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, static_cast<int>(l)));
  }
}

}  // namespace rt
