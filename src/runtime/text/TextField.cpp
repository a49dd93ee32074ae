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
#include "runtime/text/Markup.h"
#include "runtime/text/Utf16.h"

namespace rt {

namespace {

// Our own default actions run after every other listener of the field.
constexpr int kDefaultActionPriority = INT_MIN / 2;
// Fields larger than this are drawn straight every time rather than kept as pixels.
constexpr double kMaxCachedArea = 1 << 20;

struct FocusObservers {
  uint64_t next = 1;
  std::vector<std::pair<uint64_t, std::function<void(TextField*)>>> list;
};

FocusObservers& focusObservers() {
  static FocusObservers o;
  return o;
}

void notifyFocus(TextField* f) {
  auto list = focusObservers().list;  // an observer may remove itself
  for (auto& [id, fn] : list)
    if (fn) fn(f);
}

void setSourceRgb(cairo_t* cr, uint32_t c, double alpha = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, alpha);
}

std::string escapeHtml(std::string_view s) {
  std::string out;
  for (char c : escapeMarkup(s)) {
    if (c == '\n') out += "<br>";
    else out += c;
  }
  return out;
}

}  // namespace

struct TextField::Cache {
  cairo_surface_t* surface = nullptr;
  double fx = 0, fy = 0;
  ~Cache() {
    if (surface) cairo_surface_destroy(surface);
  }
};

TextField::TextField() : default_(TextFormat::fieldDefault()) {
  content_ = RichText::plain("", default_);
  addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_MOVE, this, &TextField::onMouseMove, false, kDefaultActionPriority);
  addEventListener(MouseEvent::CLICK, this, &TextField::onClick, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_WHEEL, this, &TextField::onWheel, false, kDefaultActionPriority);
  addEventListener(TextEvent::TEXT_INPUT, this, &TextField::onTextInput, false, kDefaultActionPriority);
  addEventListener(FocusEvent::FOCUS_IN, this, &TextField::onFocusIn, false, kDefaultActionPriority);
  addEventListener(FocusEvent::FOCUS_OUT, this, &TextField::onFocusOut, false, kDefaultActionPriority);
}

TextField::~TextField() = default;

uint64_t TextField::addFocusObserver(std::function<void(TextField*)> fn) {
  auto& o = focusObservers();
  o.list.emplace_back(o.next, std::move(fn));
  return o.next++;
}

void TextField::removeFocusObserver(uint64_t id) {
  std::erase_if(focusObservers().list, [id](const auto& e) { return e.first == id; });
}

TextField* TextField::focusedInput() {
  Stage* s = Stage::current();
  if (!s) return nullptr;
  auto* f = dynamic_cast<TextField*>(s->focus());
  return f && f->type_ == TextFieldType::Input ? f : nullptr;
}

// ---- content ----

void TextField::dropCache() {
  cache_.reset();
  invalidateContent();
}

void TextField::contentChanged() {
  layoutDirty_ = true;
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

std::string TextField::htmlText() const { return htmlValid_ ? html_ : escapeHtml(content_.text); }

void TextField::appendText(std::string_view text) {
  size_t end = content_.text.size();
  TextFormat f = content_.formatAt(end, default_);
  content_.replace(end, end, text, f);
  htmlValid_ = false;
  contentChanged();
}

void TextField::replaceText(size_t begin, size_t end, std::string_view text) {
  size_t b = utf16::byteOffset(content_.text, begin);
  size_t e = utf16::byteOffset(content_.text, std::max(begin, end));
  TextFormat f = content_.formatAt(b, default_);
  content_.replace(b, e, text, f);
  htmlValid_ = false;
  contentChanged();
}

void TextField::replaceSelectedText(std::string_view text) {
  size_t b = selBegin_;
  replaceText(selBegin_, selEnd_, text);
  caret_ = selBegin_ = selEnd_ = anchor_ = std::min(length(), b + utf16::length(normalizeLineBreaks(text)));
  dropCache();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  default_.merge(format);
  layoutDirty_ = true;
  dropCache();
}

void TextField::setTextFormat(const TextFormat& format, long begin, long end) {
  size_t len = length();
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
  if (pattern) restrict_.emplace(*pattern);
  else restrict_.reset();
}

// ---- layout and metrics ----

void TextField::refresh() const {
  uint64_t fonts = FontRegistry::instance().generation();
  if (!layoutDirty_ && fonts == fontGeneration_) return;
  auto* self = const_cast<TextField*>(this);
  // A font registered since the last layout changes what the text measures and shows.
  if (fonts != fontGeneration_) self->cache_.reset();
  layoutDirty_ = false;
  fontGeneration_ = fonts;
  const TextFormat& paragraph = content_.text.empty() || content_.runs.empty() ? default_ : content_.runs.front().format;
  layout_.setContent(content_, paragraph.over(default_));
  layout_.setPassword(password_);
  double inner = std::max(0.0, boxW_ - 2 * kGutter);
  bool sizesWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
  layout_.setWrapWidth(wordWrap_ ? inner : -1);
  layout_.setAlignWidth(sizesWidth ? -1 : inner);
  if (autoSize_ != TextFieldAutoSize::None) {
    double h = (content_.text.empty() ? layout_.firstLineHeight() : layout_.textHeight()) + 2 * kGutter;
    double w = sizesWidth ? layout_.textWidth() + 2 * kGutter : boxW_;
    double oldW = boxW_;
    self->boxW_ = w;
    self->boxH_ = h;
    if (sizesWidth && autoSize_ == TextFieldAutoSize::Center) self->setX(x() + (oldW - w) / 2);
    if (sizesWidth && autoSize_ == TextFieldAutoSize::Right) self->setX(x() + oldW - w);
  }
  self->scrollV_ = std::clamp(scrollV_, 1, lastScrollV());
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
  size_t last = s;
  while (last + 1 < n && layout_.lineTop(last + 1) + layout_.lineHeight(last + 1) - layout_.lineTop(s) <= visible + 0.01)
    ++last;
  return static_cast<int>(last) + 1;
}

void TextField::setScrollV(int line) {
  refresh();
  int v = std::clamp(line, 1, maxScrollV());
  if (v == scrollV_) return;
  scrollV_ = v;
  dropCache();
  dispatchEvent(Event(Event::SCROLL));
}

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

// ---- selection ----

void TextField::setSelection(size_t begin, size_t end) {
  size_t len = length();
  begin = std::min(begin, len);
  end = std::min(end, len);
  anchor_ = begin;
  caret_ = end;
  selBegin_ = std::min(begin, end);
  selEnd_ = std::max(begin, end);
  dropCache();
}

std::string TextField::selectedText() const { return utf16::slice(content_.text, selBegin_, selEnd_); }

bool TextField::hasFocus() const {
  Stage* s = stage();
  return s && s->focus() == this;
}

void TextField::moveCaret(size_t index, bool extend) {
  index = std::min(index, length());
  if (extend) {
    caret_ = index;
    selBegin_ = std::min(anchor_, index);
    selEnd_ = std::max(anchor_, index);
  } else {
    caret_ = anchor_ = selBegin_ = selEnd_ = index;
  }
  keepCaretVisible();
  dropCache();
}

void TextField::keepCaretVisible() {
  refresh();
  int line = static_cast<int>(layout_.lineOfChar(caret_)) + 1;
  if (line < scrollV_) setScrollV(line);
  else if (line > bottomScrollV()) setScrollV(scrollV_ + line - bottomScrollV());
  // A line wider than the box slides sideways so the caret stays in view.
  double inner = std::max(0.0, boxW_ - 2 * kGutter);
  double x = layout_.caretBox(caret_).x;
  double h = scrollH_;
  if (x - h > inner) h = x - inner + 1;
  if (x < h) h = x;
  h = std::clamp(h, 0.0, maxScrollH());
  if (h != scrollH_) {
    scrollH_ = h;
    dropCache();
  }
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

// ---- user input ----

bool TextField::typeText(std::string_view utf8) {
  if (type_ != TextFieldType::Input || utf8.empty()) return false;
  auto keep = weak_from_this().lock();
  TextEvent e(TextEvent::TEXT_INPUT, std::string(utf8), true, true);
  typing_ = true;
  dispatchEvent(e);
  typing_ = false;
  if (e.isDefaultPrevented()) return false;
  return insertUserText(utf8);
}

void TextField::onTextInput(Event& e) {
  // Text the stage sends straight to the field: the other listeners have had their say by now.
  if (typing_ || e.target() != this || e.isDefaultPrevented() || type_ != TextFieldType::Input) return;
  if (auto* te = dynamic_cast<TextEvent*>(&e)) insertUserText(te->text);
}

bool TextField::insertUserText(std::string_view text) {
  std::string t = normalizeLineBreaks(text);
  if (!multiline_) std::erase(t, '\n');
  if (restrict_) t = restrict_->filter(t);
  if (maxChars_ > 0) {
    long room = static_cast<long>(maxChars_) - static_cast<long>(length() - (selEnd_ - selBegin_));
    if (room <= 0) return false;
    // Cut at a character boundary, so a pair of surrogates is never split.
    size_t cut = utf16::byteOffset(t, static_cast<size_t>(room));
    if (utf16::length(t.substr(0, cut)) > static_cast<size_t>(room)) cut = 0;
    t.resize(cut);
  }
  if (t.empty()) return false;
  auto keep = weak_from_this().lock();
  size_t b = utf16::byteOffset(content_.text, selBegin_);
  size_t e = utf16::byteOffset(content_.text, selEnd_);
  content_.replace(b, e, t, default_);
  htmlValid_ = false;
  size_t caret = selBegin_ + utf16::length(t);
  contentChanged();
  moveCaret(caret, false);
  userChanged();
  return true;
}

void TextField::deleteUserText(bool forward) {
  size_t b = selBegin_, e = selEnd_;
  if (b == e) {
    const std::string& s = content_.text;
    if (forward) {
      if (b >= length()) return;
      size_t pos = utf16::byteOffset(s, b);
      utf16::decode(s, pos);
      e = utf16::unitIndex(s, pos);
    } else {
      if (b == 0) return;
      b = utf16::unitIndex(s, utf16::byteOffset(s, b - 1));
    }
  }
  auto keep = weak_from_this().lock();
  size_t bb = utf16::byteOffset(content_.text, b), eb = utf16::byteOffset(content_.text, e);
  content_.replace(bb, eb, "", default_);
  htmlValid_ = false;
  contentChanged();
  moveCaret(b, false);
  userChanged();
}

void TextField::deleteSelection() {
  if (type_ != TextFieldType::Input || selBegin_ == selEnd_) return;
  deleteUserText(false);
}

void TextField::userChanged() { dispatchEvent(Event(Event::CHANGE, true)); }

void TextField::setComposition(std::string_view utf8) {
  composition_ = std::string(utf8);
  dropCache();
}

Rect TextField::caretRectOnStage() const {
  refresh();
  TextBox c = layout_.caretBox(caret_);
  double top = layout_.lineTop(static_cast<size_t>(scrollV_ - 1));
  Point a = localToGlobal({c.x + kGutter - scrollH_, c.y + kGutter - top});
  Point b = localToGlobal({c.x + kGutter - scrollH_ + 1, c.y + kGutter - top + c.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void TextField::onKeyDown(KeyboardEvent& e) {
  if (e.target() != this || e.isDefaultPrevented()) return;
  bool input = type_ == TextFieldType::Input;
  if (!input && !selectable_) return;
  refresh();
  size_t len = length();
  switch (e.keyCode) {
    case Keyboard::LEFT:
      if (!e.shiftKey && selBegin_ != selEnd_) moveCaret(selBegin_, false);
      else moveCaret(caret_ == 0 ? 0 : utf16::unitIndex(content_.text, utf16::byteOffset(content_.text, caret_ - 1)), e.shiftKey);
      return;
    case Keyboard::RIGHT: {
      if (!e.shiftKey && selBegin_ != selEnd_) {
        moveCaret(selEnd_, false);
        return;
      }
      size_t pos = utf16::byteOffset(content_.text, caret_);
      if (pos < content_.text.size()) utf16::decode(content_.text, pos);
      moveCaret(utf16::unitIndex(content_.text, pos), e.shiftKey);
      return;
    }
    case Keyboard::HOME:
      moveCaret(layout_.lineOffset(layout_.lineOfChar(caret_)), e.shiftKey);
      return;
    case Keyboard::END: {
      size_t line = layout_.lineOfChar(caret_);
      size_t end = line + 1 < layout_.numLines() ? layout_.lineOffset(line + 1) : len;
      // Stop before the line's own break.
      if (end > 0 && end <= len && end > layout_.lineOffset(line) &&
          utf16::slice(content_.text, end - 1, end) == "\n")
        --end;
      moveCaret(end, e.shiftKey);
      return;
    }
    case Keyboard::UP:
    case Keyboard::DOWN: {
      TextBox c = layout_.caretBox(caret_);
      double y = e.keyCode == Keyboard::UP ? c.y - 1 : c.y + c.height + 1;
      if (y < 0 || y >= layout_.lineTop(layout_.numLines())) return;
      moveCaret(layout_.caretIndexAtPoint(c.x, y), e.shiftKey);
      return;
    }
    default: break;
  }
  if (e.ctrlKey && e.keyCode == 'A') {
    setSelection(0, len);
    return;
  }
  if (!input) return;
  if (e.keyCode == Keyboard::BACKSPACE) deleteUserText(false);
  else if (e.keyCode == Keyboard::DELETE) deleteUserText(true);
  else if (e.keyCode == Keyboard::ENTER && multiline_) typeText("\n");
}

void TextField::onMouseDown(MouseEvent& e) {
  if (e.target() != this || (!selectable_ && type_ != TextFieldType::Input)) return;
  Point p = toText(e.localX, e.localY);
  size_t index = layout_.caretIndexAtPoint(p.x, p.y);
  moveCaret(index, false);
  dragging_ = true;
}

void TextField::onMouseMove(MouseEvent& e) {
  if (!dragging_) return;
  Stage* s = stage();
  if (!s || !s->pointerPressed()) {
    dragging_ = false;
    return;
  }
  Point p = toText(e.localX, e.localY);
  moveCaret(layout_.caretIndexAtPoint(p.x, p.y), true);
}

void TextField::onClick(MouseEvent& e) {
  dragging_ = false;
  if (e.target() != this) return;
  long index = getCharIndexAtPoint(e.localX, e.localY);
  if (index < 0) return;
  const TextFormat& f = content_.formatAt(utf16::byteOffset(content_.text, static_cast<size_t>(index)), default_);
  const std::string& url = f.url.value_or("");
  if (url.rfind("event:", 0) != 0) return;
  auto keep = weak_from_this().lock();
  dispatchEvent(TextEvent(TextEvent::LINK, url.substr(6), true, false));
}

void TextField::onWheel(MouseEvent& e) {
  if (e.isDefaultPrevented() || maxScrollV() <= 1) return;
  setScrollV(scrollV() - e.delta);
}

void TextField::onFocusIn(Event& e) {
  if (e.target() != this) return;
  dropCache();
  if (type_ == TextFieldType::Input) notifyFocus(this);
}

void TextField::onFocusOut(Event& e) {
  if (e.target() != this) return;
  composition_.clear();
  dragging_ = false;
  dropCache();
  if (type_ == TextFieldType::Input) notifyFocus(nullptr);
}

// ---- drawing ----

Rect TextField::contentBounds() const {
  refresh();
  return {0, 0, boxW_, boxH_};
}

bool TextField::hitContent(double x, double y) const { return contentBounds().contains(x, y); }

void TextField::drawContent(cairo_t* cr) {
  refresh();
  if (boxW_ <= 0 || boxH_ <= 0) return;
  auto paintBody = [this](cairo_t* c) {
    if (background_) {
      cairo_rectangle(c, 0, 0, boxW_, boxH_);
      setSourceRgb(c, backgroundColor_);
      cairo_fill(c);
    }
    if (border_) {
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
      for (size_t i = selBegin_; i < selEnd_; ++i)
        if (auto b = layout_.charBox(i))
          cairo_rectangle(c, b->x + kGutter - scrollH_, b->y + kGutter - top, b->width, b->height);
      cairo_fill(c);
    }
    layout_.draw(c, kGutter - scrollH_, kGutter, first, boxH_ - kGutter);
    if (focused && type_ == TextFieldType::Input) {
      TextBox caret = layout_.caretBox(caret_);
      double cx = caret.x + kGutter - scrollH_, cy = caret.y + kGutter - top;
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
  if (!translationOnly || hasFocus() || boxW_ * boxH_ > kMaxCachedArea) {
    cache_.reset();
    paintBody(cr);
    return;
  }
  // Unscaled text is kept as pixels until it changes; moves by whole pixels reuse them.
  double ix = std::floor(m.x0), iy = std::floor(m.y0);
  double fx = m.x0 - ix, fy = m.y0 - iy;
  if (!cache_ || cache_->fx != fx || cache_->fy != fy) {
    cache_ = std::make_unique<Cache>();
    cache_->fx = fx;
    cache_->fy = fy;
    int w = static_cast<int>(std::ceil(boxW_ + fx)), h = static_cast<int>(std::ceil(boxH_ + fy));
    cache_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h));
    cairo_t* c = cairo_create(cache_->surface);
    cairo_translate(c, fx, fy);
    paintBody(c);
    cairo_destroy(c);
    cairo_surface_flush(cache_->surface);
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, cache_->surface, ix, iy);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace rt
