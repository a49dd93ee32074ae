/*
 * Holds a text field's content, box, selection and scroll position, lays the text out on demand
 * and paints it with cairo. contentChanged serves changes that can affect measurements, dropCache
 * those that affect only the look. Getters that depend on layout call refresh first, which lays
 * out again if the field is dirty or a font has registered, fits an auto-sized box and limits the
 * scroll. Callers' character indexes are counted by utf16::length and become byte offsets before
 * they reach content_. Drawing may keep the pixels of an unchanged, unfocused field for reuse.
 */
#include "runtime/text/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "runtime/core/Trace.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/Utf16.h"

namespace rt {

namespace {

// Fields larger than this are drawn straight every time rather than kept as pixels.
constexpr double kMaxCachedArea = 1 << 20;
// The area limit is 1,048,576 pixels, four megabytes in ARGB32. The side limit also bars long
// strips: 5000 by 10 has a small area but is not kept.
constexpr double kMaxCachedSide = 4096;

// Splits 0xRRGGBB into cairo's 0 to 1 range: 0x3399FF becomes 0.2, 0.6, 1.0.
void setSourceRgb(cairo_t* cr, uint32_t c, double alpha = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, alpha);
}

// Unlike escapeMarkup, this also writes line ends as "<br>", which RichText::html reads back as
// "\n".
std::string escapeHtml(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Owns the rendered pixels and records the fraction of a pixel they were drawn at, since they can
// be reused only at that same fraction.
struct TextField::Cache {
  cairo_surface_t* surface = nullptr;
  double fx = 0, fy = 0;
  ~Cache() {
    if (surface) cairo_surface_destroy(surface);
  }
};

TextField::TextField() : default_(TextFormat::fieldDefault()) {
  content_ = RichText::plain("", default_);
  listenForInput();
}

// Defaulted here, where Cache is complete, because the unique pointer to it must be able to delete
// it.
TextField::~TextField() = default;

// ---- content ----

void TextField::dropCache() {
  cache_.reset();
  // Makes the next draw count as a first one, so it goes straight to the target and only a later
  // draw may keep pixels.
  shownUnchanged_ = false;
  invalidateContent();
}

void TextField::contentChanged() {
  layoutDirty_ = true;
  // The text may have become shorter, so the selection, caret and anchor are pulled back to its
  // end.
  size_t len = length();
  selBegin_ = std::min(selBegin_, len);
  selEnd_ = std::min(selEnd_, len);
  caret_ = std::min(caret_, len);
  anchor_ = std::min(anchor_, len);
  dropCache();
  // A field that keeps its centre or right edge moves as its text changes; do it now, not at the next read.
  if (autoSize_ == TextFieldAutoSize::Center || autoSize_ == TextFieldAutoSize::Right) refresh();
}

size_t TextField::length() const { return utf16::length(content_.text); }

void TextField::setText(std::string_view text) {
  content_ = RichText::plain(text, default_);
  htmlValid_ = false;
  caret_ = anchor_ = selBegin_ = selEnd_ = 0;
  contentChanged();
}

void TextField::setHtmlText(std::string_view markup) {
  content_ = RichText::html(markup, default_);
  html_ = std::string(markup);
  htmlValid_ = true;
  caret_ = anchor_ = selBegin_ = selEnd_ = 0;
  contentChanged();
}

// The markup is returned exactly as given until an edit clears htmlValid_; from then on the result
// is made from the text alone.
std::string TextField::htmlText() const { return htmlValid_ ? html_ : escapeHtml(content_.text); }

void TextField::appendText(std::string_view text) {
  size_t end = content_.text.size();
  // A copy, because formatAt returns a reference into the runs, and replace clears those while it
  // still needs the format.
  TextFormat f = content_.formatAt(end, default_);
  content_.replace(end, end, text, f);
  htmlValid_ = false;
  contentChanged();
}

void TextField::replaceText(size_t begin, size_t end, std::string_view text) {
  size_t b = utf16::byteOffset(content_.text, begin);
  // An end before begin is raised to begin, which makes the call an insertion. On a run boundary
  // the inserted text takes the format of the character after it.
  size_t e = utf16::byteOffset(content_.text, std::max(begin, end));
  TextFormat f = content_.formatAt(b, default_);
  content_.replace(b, e, text, f);
  htmlValid_ = false;
  contentChanged();
}

void TextField::replaceSelectedText(std::string_view text) {
  size_t b = selBegin_;
  replaceText(selBegin_, selEnd_, text);
  // Counts the text after line breaks are normalized, as that is what was stored: "a\r\nb"
  // inserted at 2 puts the caret at 5, not 6.
  caret_ = selBegin_ = selEnd_ = anchor_ = std::min(length(), b + utf16::length(normalizeLineBreaks(text)));
  dropCache();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  // Runs already built keep the formats they hold; setText and setHtmlText start from the new
  // default.
  default_.merge(format);
  layoutDirty_ = true;
  dropCache();
}

void TextField::setTextFormat(const TextFormat& format, long begin, long end) {
  size_t len = length();
  // A negative begin means the start and a negative end the end of the text, so (-1, -1) formats
  // everything.
  size_t b = begin < 0 ? 0 : std::min<size_t>(begin, len);
  size_t e = end < 0 ? len : std::min<size_t>(end, len);
  if (b >= e) return;
  content_.applyFormat(utf16::byteOffset(content_.text, b), utf16::byteOffset(content_.text, e), format);
  htmlValid_ = false;
  contentChanged();
}

TextFormat TextField::getTextFormat(long begin) const {
  if (content_.text.empty()) return default_;
  size_t b = begin < 0 ? 0 : utf16::byteOffset(content_.text, static_cast<size_t>(begin));
  return content_.formatAt(b, default_);
}

void TextField::setTextColor(uint32_t rgb) {
  default_.color = rgb;
  for (auto& r : content_.runs) r.format.color = rgb;
  htmlValid_ = false;
  contentChanged();
}

// ---- box and behaviour ----

void TextField::setWidth(double w) {
  double s = std::abs(scaleX());
  if (!std::isfinite(w) || w < 0) {
    trace("text field: width " + std::to_string(w) + " refused");
    return;
  }
  if (s == 0) return;
  // The box is stored unscaled: a width of 200 at scaleX 2 gives 100. A zero scale has no such
  // answer, so it leaves the box alone.
  boxW_ = w / s;
  contentChanged();
}

void TextField::setHeight(double h) {
  double s = std::abs(scaleY());
  if (!std::isfinite(h) || h < 0) {
    trace("text field: height " + std::to_string(h) + " refused");
    return;
  }
  if (s == 0) return;
  boxH_ = h / s;
  contentChanged();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
  if (a == autoSize_) return;
  autoSize_ = a;
  contentChanged();
}

void TextField::setWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  contentChanged();
}

void TextField::setType(TextFieldType t) {
  if (t == type_) return;
  // refresh does not read the type, so the layout stays valid and only the picture is dropped.
  type_ = t;
  dropCache();
}

void TextField::setSelectable(bool v) {
  selectable_ = v;
  if (!v) setSelection(caret_, caret_);
}

void TextField::setDisplayAsPassword(bool v) {
  if (v == password_) return;
  password_ = v;
  contentChanged();
}

void TextField::setBackground(bool v) {
  background_ = v;
  dropCache();
}

void TextField::setBackgroundColor(uint32_t rgb) {
  backgroundColor_ = rgb & 0xFFFFFF;
  dropCache();
}

void TextField::setBorder(bool v) {
  border_ = v;
  dropCache();
}

void TextField::setBorderColor(uint32_t rgb) {
  borderColor_ = rgb & 0xFFFFFF;
  dropCache();
}

std::optional<std::string> TextField::restrict() const {
  if (!restrict_) return std::nullopt;
  return restrict_->pattern();
}

void TextField::setRestrict(std::optional<std::string> pattern) {
  // Having no pattern is different from having an empty one, which accepts no character.
  if (pattern) restrict_.emplace(*pattern);
  else restrict_.reset();
}

// ---- layout and metrics ----

void TextField::refresh() const {
  uint64_t fonts = FontRegistry::instance().generation();
  if (!layoutDirty_ && fonts == fontGeneration_) return;
  // Layout waits until a const getter needs it, and may then change the box, position and scroll,
  // hence the cast.
  auto* self = const_cast<TextField*>(this);
  // A font registered since the last layout changes what the text measures and shows.
  if (fonts != fontGeneration_) {
    self->cache_.reset();
    self->shownUnchanged_ = false;
  }
  // Both marks are settled before the work below, so a refresh entered again from setX would
  // return at once.
  layoutDirty_ = false;
  fontGeneration_ = fonts;
  const TextFormat& paragraph = content_.text.empty() || content_.runs.empty() ? default_ : content_.runs.front().format;
  layout_.setContent(content_, paragraph.over(default_));
  layout_.setPassword(password_);
  double inner = std::max(0.0, boxW_ - 2 * kGutter);
  // With word wrap the width stays as set and only the height follows the text.
  bool sizesWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  layout_.setWrapWidth(wordWrap_ ? inner : -1);
  layout_.setAlignWidth(sizesWidth ? -1 : inner);
  if (autoSize_ != TextFieldAutoSize::None) {
    // An empty field still gets the height of one line.
    double h = (content_.text.empty() ? layout_.firstLineHeight() : layout_.textHeight()) + 2 * kGutter;
    double w = sizesWidth ? layout_.textWidth() + 2 * kGutter : boxW_;
    double oldW = boxW_;
    self->boxW_ = w;
    self->boxH_ = h;
    // If the box grows from 100 to 140, a centred field moves by -20 and a right-aligned one by
    // -40, which holds the centre or right edge in place.
    if (sizesWidth && autoSize_ == TextFieldAutoSize::Center) self->setX(x() + (oldW - w) / 2);
    if (sizesWidth && autoSize_ == TextFieldAutoSize::Right) self->setX(x() + oldW - w);
  }
  self->scrollV_ = std::clamp(scrollV_, 1, lastScrollV());
  // Computed again because auto sizing may have changed the width. The limit below must match
  // maxScrollH, or setScrollH would accept values that the next refresh pulls back.
  inner = std::max(0.0, boxW_ - 2 * kGutter);
  self->scrollH_ = wordWrap_ ? 0 : std::clamp(scrollH_, 0.0, std::max(0.0, layout_.textWidth() + 1 - inner));
}

double TextField::boxWidth() const {
  refresh();
  return boxW_;
}

double TextField::boxHeight() const {
  refresh();
  return boxH_;
}

double TextField::textWidth() const {
  refresh();
  return layout_.textWidth();
}

double TextField::textHeight() const {
  refresh();
  return layout_.textHeight();
}

double TextField::lineHeight() const {
  refresh();
  return layout_.firstLineHeight();
}

int TextField::numLines() const {
  refresh();
  return static_cast<int>(layout_.numLines());
}

int TextField::scrollV() const {
  refresh();
  return scrollV_;
}

int TextField::maxScrollV() const {
  refresh();
  return lastScrollV();
}

// Finds the first line, counted from 1, from which the rest of the text fits the box. It reads the
// layout as it stands, because refresh calls it after setting the box height.
int TextField::lastScrollV() const {
  size_t n = layout_.numLines();
  if (n == 0) return 1;
  double visible = boxH_ - 2 * kGutter;
  double bottom = layout_.lineTop(n - 1) + layout_.lineHeight(n - 1);
  size_t first = n - 1;
  while (first > 0 && bottom - layout_.lineTop(first - 1) <= visible + 0.01) --first;
  return static_cast<int>(first) + 1;
}

int TextField::bottomScrollV() const {
  refresh();
  size_t n = layout_.numLines();
  size_t s = static_cast<size_t>(scrollV_ - 1);
  double visible = boxH_ - 2 * kGutter;
  // The top line counts as shown even if it is taller than the box.
  size_t last = s;
  while (last + 1 < n && layout_.lineTop(last + 1) + layout_.lineHeight(last + 1) - layout_.lineTop(s) <= visible + 0.01)
    ++last;
  return static_cast<int>(last) + 1;
}

void TextField::setScrollV(int line) {
  refresh();
  int v = std::clamp(line, 1, maxScrollV());
  if (v == scrollV_) return;
  // Stored before the event goes out, so listeners read the new position. An unchanged position
  // returns above and sends none.
  scrollV_ = v;
  dropCache();
  dispatchEvent(Event(Event::SCROLL));
}

// Maps a point in the field to layout coordinates by removing the gutter and adding the scroll;
// getCharBoundaries does the reverse.
Point TextField::toText(double x, double y) const {
  refresh();
  return {x - kGutter + scrollH_, y - kGutter + layout_.lineTop(static_cast<size_t>(scrollV_ - 1))};
}

std::optional<Rect> TextField::getCharBoundaries(size_t index) const {
  refresh();
  auto b = layout_.charBox(index);
  if (!b) return std::nullopt;
  double top = layout_.lineTop(static_cast<size_t>(scrollV_ - 1));
  return Rect{b->x + kGutter - scrollH_, b->y + kGutter - top, b->width, b->height};
}

long TextField::getCharIndexAtPoint(double x, double y) const {
  Point p = toText(x, y);
  auto i = layout_.charAtPoint(p.x, p.y);
  return i ? static_cast<long>(*i) : -1;
}

int TextField::getLineIndexOfChar(size_t index) const {
  refresh();
  if (index >= length()) return -1;
  return static_cast<int>(layout_.lineOfChar(index));
}

size_t TextField::getLineOffset(int line) const {
  refresh();
  return layout_.lineOffset(static_cast<size_t>(std::max(0, line)));
}

double TextField::scrollH() const {
  refresh();
  return scrollH_;
}

double TextField::maxScrollH() const {
  refresh();
  if (wordWrap_) return 0;
  return std::max(0.0, layout_.textWidth() + 1 - std::max(0.0, boxW_ - 2 * kGutter));
}

void TextField::setScrollH(double px) {
  double h = std::clamp(px, 0.0, maxScrollH());
  if (h == scrollH_) return;
  scrollH_ = h;
  dropCache();
  dispatchEvent(Event(Event::SCROLL));
}

// ---- drawing ----

Rect TextField::contentBounds() const {
  refresh();
  return {0, 0, boxW_, boxH_};
}

bool TextField::hitContent(double x, double y) const { return contentBounds().contains(x, y); }

// Changes when any font registers, even if the field itself was not touched, matching the check in
// refresh.
uint64_t TextField::contentStamp() const { return FontRegistry::instance().generation(); }

void TextField::drawContent(cairo_t* cr) {
  // Must come before shownUnchanged_ is read below, since a newly registered font makes refresh
  // clear it along with the old pixels.
  refresh();
  if (boxW_ <= 0 || boxH_ <= 0) return;
  auto paintBody = [this](cairo_t* c) {
    if (background_) {
      cairo_rectangle(c, 0, 0, boxW_, boxH_);
      setSourceRgb(c, backgroundColor_);
      cairo_fill(c);
    }
    if (border_) {
      // The half-unit inset centres the one-unit line between 0 and 1, so the whole stroke lies
      // inside the box.
      cairo_rectangle(c, 0.5, 0.5, std::max(0.0, boxW_ - 1), std::max(0.0, boxH_ - 1));
      cairo_set_line_width(c, 1);
      setSourceRgb(c, borderColor_);
      cairo_stroke(c);
    }
    cairo_save(c);
    cairo_rectangle(c, 0, 0, boxW_, boxH_);
    cairo_clip(c);
    size_t first = static_cast<size_t>(scrollV_ - 1);
    double top = layout_.lineTop(first);
    bool focused = hasFocus();
    if (focused && selBegin_ < selEnd_) {
      setSourceRgb(c, 0x3399FF, 0.35);
      // All boxes go into one path with a single fill, so the translucent tint is not laid twice
      // where boxes overlap. The text is drawn afterwards, on top.
      for (size_t i = selBegin_; i < selEnd_; ++i)
        if (auto b = layout_.charBox(i))
          cairo_rectangle(c, b->x + kGutter - scrollH_, b->y + kGutter - top, b->width, b->height);
      cairo_fill(c);
    }
    layout_.draw(c, kGutter - scrollH_, kGutter, first, boxH_ - kGutter);
    if (focused && type_ == TextFieldType::Input) {
      TextBox caret = layout_.caretBox(caret_);
      double cx = caret.x + kGutter - scrollH_, cy = caret.y + kGutter - top;
      // The composition is not part of content_. It is laid out separately, drawn underlined over
      // a filled patch at the caret, and pushes the caret bar to its end.
      if (!composition_.empty()) {
        TextLayout pre;
        TextFormat f = default_;
        f.underline = true;
        pre.setContent(RichText::plain(composition_, f), f);
        setSourceRgb(c, backgroundColor_);
        cairo_rectangle(c, cx, cy, pre.textWidth(), pre.textHeight());
        cairo_fill(c);
        pre.draw(c, cx, cy);
        cx += pre.textWidth();
      }
      if (selBegin_ == selEnd_) {
        setSourceRgb(c, default_.color.value_or(0));
        cairo_rectangle(c, std::floor(cx), cy, 1, caret.height);
        cairo_fill(c);
      }
    }
    cairo_restore(c);
  };

  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  bool translationOnly = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
  // Pixels are kept only for text drawn a second time unchanged: a label shown once never pays for them.
  bool again = shownUnchanged_;
  shownUnchanged_ = true;
  // A focused field is painted directly because its body also shows the selection, caret and
  // composition. Scaled or rotated text is too, as the kept pixels fit only plain translation.
  if (!again || !translationOnly || hasFocus() || boxW_ * boxH_ > kMaxCachedArea || boxW_ > kMaxCachedSide ||
      boxH_ > kMaxCachedSide) {
    cache_.reset();
    paintBody(cr);
    return;
  }
  // Unscaled text is kept as pixels until it changes; moves by whole pixels reuse them.
  double ix = std::floor(m.x0), iy = std::floor(m.y0);
  // An origin at 10.25 splits into 10 and 0.25. Moving to 15.25 reuses the pixels, while 15.5
  // needs new ones because the glyph edges fall differently.
  double fx = m.x0 - ix, fy = m.y0 - iy;
  if (!cache_ || cache_->fx != fx || cache_->fy != fy) {
    cache_ = std::make_unique<Cache>();
    cache_->fx = fx;
    cache_->fy = fy;
    // The fraction shifts the body inside the surface, so it adds to the size: a width of 100 at
    // 0.25 needs 101 pixels.
    int w = static_cast<int>(std::ceil(boxW_ + fx)), h = static_cast<int>(std::ceil(boxH_ + fy));
    cache_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h));
    cairo_t* c = cairo_create(cache_->surface);
    cairo_translate(c, fx, fy);
    paintBody(c);
    cairo_destroy(c);
    cairo_surface_flush(cache_->surface);
  }
  cairo_save(cr);
  // The surface already includes the fraction, so it is placed at whole device pixels with no
  // transform, and cairo copies it without resampling.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, cache_->surface, ix, iy);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace rt
