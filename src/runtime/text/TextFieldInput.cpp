// The text field's selection, caret, typing, pointer and focus handling.
#include "runtime/text/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/text/Utf16.h"

namespace rt {

namespace {

// Our own default actions run after every other listener of the field.
constexpr int kDefaultActionPriority = INT_MIN / 2;

// Ids start at 1 and only rise, so 0 never names an observer and a removed observer's id is not
// handed out again.
struct FocusObservers {
  uint64_t next = 1;
  std::vector<std::pair<uint64_t, std::function<void(TextField*)>>> list;
};

FocusObservers& focusObservers() {
  static FocusObservers o;
  return o;
}

// Calls a copy of the list: an observer removed during the round is still called in it, and one
// added during the round waits for the next.
void notifyFocus(TextField* f) {
  auto list = focusObservers().list;  // an observer may remove itself
  for (auto& [id, fn] : list)
    if (fn) fn(f);
}

}  // namespace

// removeOwnerListeners() clears every listener and then calls this, so an input handler registered
// anywhere else would be lost when a pooled field changes hands.
void TextField::listenForInput() {
  addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_MOVE, this, &TextField::onMouseMove, false, kDefaultActionPriority);
  addEventListener(MouseEvent::CLICK, this, &TextField::onClick, false, kDefaultActionPriority);
  addEventListener(MouseEvent::MOUSE_WHEEL, this, &TextField::onWheel, false, kDefaultActionPriority);
  addEventListener(TextEvent::TEXT_INPUT, this, &TextField::onTextInput, false, kDefaultActionPriority);
  addEventListener(FocusEvent::FOCUS_IN, this, &TextField::onFocusIn, false, kDefaultActionPriority);
  addEventListener(FocusEvent::FOCUS_OUT, this, &TextField::onFocusOut, false, kDefaultActionPriority);
}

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
  // The focus can be another kind of object or null; the cast gives null for both.
  auto* f = dynamic_cast<TextField*>(s->focus());
  return f && f->type_ == TextFieldType::Input ? f : nullptr;
}

// ---- selection ----

void TextField::setSelection(size_t begin, size_t end) {
  // `begin` becomes the anchor and `end` the caret, and they may come in either order:
  // setSelection(5, 2) puts the caret at 2 and selects [2, 5). Indexes past the end are cut to the
  // length. Unlike moveCaret(), this does not scroll to the caret.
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

// With `extend` the anchor stays put and the selection spans from it to the caret: with the anchor
// at 4, moving to 1 selects [1, 4) and moving on to 6 selects [4, 6). Without it, all four indexes
// meet at the new place.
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
  // layout_ is read directly below, so it has to match the current text and box first.
  refresh();
  int line = static_cast<int>(layout_.lineOfChar(caret_)) + 1;
  if (line < scrollV_) setScrollV(line);
  else if (line > bottomScrollV()) setScrollV(scrollV_ + line - bottomScrollV());
  // A line wider than the box slides sideways so the caret stays in view.
  double inner = std::max(0.0, boxW_ - 2 * kGutter);
  double x = layout_.caretBox(caret_).x;
  double h = scrollH_;
  // The extra pixel leaves room for the caret itself: in a box 100 wide, `inner` is 96, so a caret
  // at 150 gives h = 55 and stands at 95.
  if (x - h > inner) h = x - inner + 1;
  if (x < h) h = x;
  h = std::clamp(h, 0.0, maxScrollH());
  if (h != scrollH_) {
    scrollH_ = h;
    dropCache();
  }
}

// ---- user input ----

bool TextField::typeText(std::string_view utf8) {
  if (type_ != TextFieldType::Input || utf8.empty()) return false;
  // A listener may drop the last reference to the field; this one keeps it alive until the method
  // returns.
  auto keep = weak_from_this().lock();
  TextEvent e(TextEvent::TEXT_INPUT, std::string(utf8), true, true);
  // Makes onTextInput() ignore this dispatch. Without the flag the text would go in twice, once
  // there and once below.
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

// Line breaks and restricted characters are taken out before maxChars is applied, so they use up
// none of the room. False means the text and the selection are unchanged.
bool TextField::insertUserText(std::string_view text) {
  std::string t = normalizeLineBreaks(text);
  if (!multiline_) std::erase(t, '\n');
  if (restrict_) t = restrict_->filter(t);
  if (maxChars_ > 0) {
    // The selected characters are about to go, so they count as free: a limit of 10 with 9
    // characters, 3 of them selected, leaves room for 4. Text set by code may already exceed the
    // limit, which makes this negative.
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
  // The markup last written no longer describes the text.
  htmlValid_ = false;
  // Worked out while selBegin_ still marks the start of the replaced range: "ab" typed over [2, 5)
  // puts the caret at 4.
  size_t caret = selBegin_ + utf16::length(t);
  contentChanged();
  moveCaret(caret, false);
  // Comes last, so that "change" listeners find the text and the caret already settled.
  userChanged();
  return true;
}

// A selection is removed whole and `forward` is ignored; otherwise one character goes, after or
// before the caret. At the matching end of the text nothing happens and no "change" is sent.
void TextField::deleteUserText(bool forward) {
  size_t b = selBegin_, e = selEnd_;
  if (b == e) {
    const std::string& s = content_.text;
    if (forward) {
      if (b >= length()) return;
      size_t pos = utf16::byteOffset(s, b);
      // Decoding moves `pos` past a whole character, so one stored as a surrogate pair goes as two
      // units: from b = 3, e becomes 5.
      utf16::decode(s, pos);
      e = utf16::unitIndex(s, pos);
    } else {
      if (b == 0) return;
      // One unit back can fall inside a surrogate pair, hence the trip through a byte offset
      // instead of a plain b - 1.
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

// Converts two opposite corners and sorts them, so width and height stay positive when the field
// is mirrored.
Rect TextField::caretRectOnStage() const {
  refresh();
  TextBox c = layout_.caretBox(caret_);
  // scrollV_ counts lines from 1, the layout from 0.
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
      // With a selection and no Shift, the arrow only collapses it to its near edge; the caret
      // goes no further.
      if (!e.shiftKey && selBegin_ != selEnd_) moveCaret(selBegin_, false);
      else moveCaret(caret_ == 0 ? 0 : utf16::unitIndex(content_.text, utf16::byteOffset(content_.text, caret_ - 1)), e.shiftKey);
      return;
    case Keyboard::RIGHT: {
      if (!e.shiftKey && selBegin_ != selEnd_) {
        moveCaret(selEnd_, false);
        return;
      }
      size_t pos = utf16::byteOffset(content_.text, caret_);
      // At the end of the text there is nothing to decode, and the caret stays.
      if (pos < content_.text.size()) utf16::decode(content_.text, pos);
      moveCaret(utf16::unitIndex(content_.text, pos), e.shiftKey);
      return;
    }
    case Keyboard::HOME:
      moveCaret(layout_.lineOffset(layout_.lineOfChar(caret_)), e.shiftKey);
      return;
    case Keyboard::END: {
      size_t line = layout_.lineOfChar(caret_);
      // For "abc\n" the next line starts at 4, and the step back below gives 3. An empty last line
      // starts at `end` itself, so the check against its offset keeps the caret from jumping to
      // the line before.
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
      // Aims one pixel outside the caret's line and keeps its x, so the caret lands at the nearest
      // place in the neighbouring line.
      double y = e.keyCode == Keyboard::UP ? c.y - 1 : c.y + c.height + 1;
      // Above the first line or below the last the key does nothing; lineTop() of the line count
      // is the text's height.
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
  // Moving, selecting and Ctrl+A also work in selectable dynamic fields; what follows edits. Enter
  // goes through typeText(), so listeners can cancel it like other typing.
  if (!input) return;
  if (e.keyCode == Keyboard::BACKSPACE) deleteUserText(false);
  else if (e.keyCode == Keyboard::DELETE) deleteUserText(true);
  else if (e.keyCode == Keyboard::ENTER && multiline_) typeText("\n");
}

void TextField::onMouseDown(MouseEvent& e) {
  if (e.target() != this || (!selectable_ && type_ != TextFieldType::Input)) return;
  Point p = toText(e.localX, e.localY);
  size_t index = layout_.caretIndexAtPoint(p.x, p.y);
  // Also sets the anchor from which a drag extends the selection.
  moveCaret(index, false);
  dragging_ = true;
}

void TextField::onMouseMove(MouseEvent& e) {
  if (!dragging_) return;
  Stage* s = stage();
  // The button may have been released outside the field, where no click arrives here; the next
  // move then ends the drag.
  if (!s || !s->pointerPressed()) {
    dragging_ = false;
    return;
  }
  Point p = toText(e.localX, e.localY);
  moveCaret(layout_.caretIndexAtPoint(p.x, p.y), true);
}

void TextField::onClick(MouseEvent& e) {
  // Done before the target check, so that every click that arrives ends a drag.
  dragging_ = false;
  if (e.target() != this) return;
  long index = getCharIndexAtPoint(e.localX, e.localY);
  if (index < 0) return;
  const TextFormat& f = content_.formatAt(utf16::byteOffset(content_.text, static_cast<size_t>(index)), default_);
  const std::string& url = f.url.value_or("");
  if (url.rfind("event:", 0) != 0) return;
  auto keep = weak_from_this().lock();
  // Sends what follows the six characters of "event:": "event:open" gives "open". Links of other
  // kinds raise no event here.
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
  // Text still being composed is dropped when the focus leaves, not inserted.
  composition_.clear();
  dragging_ = false;
  dropCache();
  if (type_ == TextFieldType::Input) notifyFocus(nullptr);
}

}  // namespace rt
