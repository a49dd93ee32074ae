/*
 * Shows text entries in pooled fields stacked inside a container that a vertical touch engine
 * scrolls. appendText() takes a field, sets the raw text and defers wrapEntry(), which breaks the
 * lines by measuring that text and then defers changeItems() to stack the entries. Each layout
 * ends in afterLayout(), which gives the engine the new content height. Format and stroke setters
 * store their value and defer a relayout. The entries_ deque runs from oldest to newest and
 * decides which fields belong to this area; a field that leaves it goes back to the pool, unless a
 * full log reuses it.
 */
#include "extendComponents/UScrollTextArea.h"

#include <algorithm>

#include "funComponents/pool/LPoolFactory.h"
#include "runtime/text/Utf16.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/Styles.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

UScrollTextArea::UScrollTextArea() = default;

UScrollTextArea::~UScrollTextArea() {
  // The fields go back to the shared pool, empty.
  for (const auto& f : entries_) {
    f->setText("");
    LPoolFactory::getInstance().recycleItem(f.get());
  }
}

const PropTable& UScrollTextArea::propertyTable() {
  static const PropTable table(&Box::propertyTable(), {
      PropTable::prop("text", &UScrollTextArea::setText),
      PropTable::prop("maxNum", &UScrollTextArea::setMaxNum),
      PropTable::prop("mode", &UScrollTextArea::setMode),
      PropTable::prop("isAutoMoveToEnd", &UScrollTextArea::setIsAutoMoveToEnd),
      PropTable::prop("editable", &UScrollTextArea::setEditable),
      PropTable::prop("color", &UScrollTextArea::setColor),
      PropTable::prop("font", &UScrollTextArea::setFont),
      PropTable::prop("align", &UScrollTextArea::setAlign),
      PropTable::prop("bold", &UScrollTextArea::setBold),
      PropTable::prop("leading", &UScrollTextArea::setLeading),
      PropTable::prop("indent", &UScrollTextArea::setIndent),
      PropTable::prop("size", &UScrollTextArea::setFontSize),
      PropTable::prop("underline", &UScrollTextArea::setUnderline),
      PropTable::prop("letterSpacing", &UScrollTextArea::setLetterSpacing),
      PropTable::prop("stroke", &UScrollTextArea::setStroke),
      PropTable::prop("skin", &UScrollTextArea::setSkin),
      PropTable::prop("pageMove", &UScrollTextArea::setPageMove),
      PropTable::prop("movedRange", &UScrollTextArea::setMovedRange),
  });
  return table;
}

void UScrollTextArea::createChildren() {
  Box::createChildren();
  // Added before the container, so the skin is drawn behind the text.
  background_ = std::make_shared<AutoBitmap>();
  addChild(background_);
  container_ = std::make_shared<LAbstractSprite>();
  addChild(container_);
  // Has to exist before the layout calls below: resize() ends in afterLayout(), which uses the
  // engine unchecked, while changeSize() stops after the base call if there is none.
  engine_ = std::make_unique<LTouchMove>(container_, 0, 0, 0, "vertical");
  engine_->pageMove = false;
  engine_->setAutoClickMove(false);
  engine_->setMouseArea(this);
  setIsLimitView(true);
  setBackGroud(true);
  format_.font = Styles::fontName;
  format_.size = Styles::fontSize;
  format_.color = Styles::labelColor;
  setSize(180, 150);
  lineHeight_ = ObjectUtils::getTextField(format_).textHeight();
  // The engine's step is the height of one text line, so its page index counts lines and not
  // entries.
  engine_->setGap(lineHeight_);
  resize();
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &UScrollTextArea::changeItems);
}

void UScrollTextArea::reset(rt::TextField& field) {
  // A pooled field comes as its last owner left it: another area's listeners, glow, place and size.
  field.removeOwnerListeners();
  field.setFilters({});
  field.setX(0);
  field.setY(0);
  field.setHeight(100);
  field.setScrollV(1);
}

// Runs before the new text is set, both for a field from the pool and for a reused one, so that
// the text arrives in a field that already has the current format and wrapping switches.
void UScrollTextArea::prepare(rt::TextField& field) {
  field.setText("");
  field.setWordWrap(true);
  field.setMultiline(true);
  field.setAutoSize(rt::TextFieldAutoSize::None);
  field.setSelectable(false);
  if (stroke_) Label::outline(field, *stroke_);
  field.setDefaultTextFormat(format_);
}

// With maxNum_ at 50 and 50 entries held, the next text takes over the oldest field and the count
// stays 50. A maxNum_ of 0 or less switches the limit off. In single mode the earlier entry is
// removed first, so one field remains.
std::shared_ptr<rt::TextField> UScrollTextArea::appendText(const std::string& text, bool isHtml) {
  std::shared_ptr<rt::TextField> field;
  if (mode_ == MODE_MULTY && maxNum_ > 0 && static_cast<int>(entries_.size()) >= maxNum_) {
    // A full log reuses its oldest field, listeners and all.
    field = entries_.front();
    entries_.pop_front();
    prepare(*field);
    // Taken out here and added again at the end, which keeps the container's child order the same
    // as the order in entries_.
    container_->removeChild(field.get());
    entries_.push_back(field);
  } else {
    if (mode_ == MODE_SINGLE) removeAllEntries();
    field = LPoolFactory::getInstance().getItem<rt::TextField>();
    reset(*field);
    prepare(*field);
    entries_.push_back(field);
    if (mode_ == MODE_SINGLE) {
      field->setX(0);
      field->setY(0);
    }
  }
  field->setWidth(width() - 30);
  // The raw text must be in the field before the wrap runs, because wrapPlain() measures the
  // field's own characters. The unwrapped string travels along in the arguments for the same
  // reason.
  if (isHtml) field->setHtmlText(text);
  else field->setText(text);
  // One pending wrap per area: entries appended before it runs keep the field's own wrapping.
  callLater(Handler(this, &UScrollTextArea::wrapEntry), Args{rt::Value(field), text, isHtml});
  container_->addChild(field);
  return field;
}

void UScrollTextArea::wrapEntry(const std::shared_ptr<rt::TextField>& field, const std::string& text, bool isHtml) {
  // The field may have left this area and been handed to another one since the wrap was asked for.
  if (!field || std::find(entries_.begin(), entries_.end(), field) == entries_.end()) return;
  if (isHtml) field->setHtmlText(wrapHtml(text, *field));
  else field->setText(wrapPlain(text, *field));
  // Inserted breaks change the text height, so the entries are stacked again after the wrap.
  callLater(Handler(this, &UScrollTextArea::changeItems));
}

// Adds up character widths, each cut to a whole number, and breaks before the character that
// passes the limit. In a field 150 wide the limit is 120: with characters 12 wide, ten make
// exactly 120 and still fit, and the eleventh makes 132, so the first break falls at index 10.
// Indexes are UTF-16 units, and slice() cuts by the same units. If the field has no box for an
// index, measuring stops and the rest is added unbroken.
std::string UScrollTextArea::wrapPlain(const std::string& s, const rt::TextField& field) {
  const double limit = field.width() - 30;
  const size_t units = rt::utf16::length(s);
  std::string out;
  size_t lastBreak = 0;
  int sum = 0;
  for (size_t i = 0; i < units; ++i) {
    auto box = field.getCharBoundaries(i);
    if (!box) break;
    sum += rt::toInt32(box->width);
    if (sum > limit) {
      out += rt::utf16::slice(s, lastBreak, i);
      out += "\n";
      lastBreak = i;
      sum = 0;
    }
  }
  out += rt::utf16::slice(s, lastBreak);
  return out;
}

// Copies tags through and wraps the text between them, with o as the output and l as the text of
// the line so far. For "ab<b>cd</b>" on a wide field, "ab" goes out and stays in l; the run "cd"
// is then wrapped as "abcd", and only the part after the first two bytes is added. Without l, a
// line would start afresh after each tag. Markup with no tag goes to wrapPlain() whole.
std::string UScrollTextArea::wrapHtml(const std::string& m, const rt::TextField& field) {
  std::string o, l;
  size_t q = 0;
  // Adds a run of text to the current line and the newly wrapped part of the line to the output.
  auto addRun = [&](const std::string& run) {
    const size_t before = l.size();
    std::string wrapped = wrapPlain(l + run, field);
    if (!run.empty()) {
      if (wrapped.size() > before) o += wrapped.substr(before);
      const size_t nl = wrapped.rfind('\n');
      l = nl == std::string::npos ? wrapped : wrapped.substr(nl + 1);
    } else {
      l = wrapped;
    }
  };
  while (true) {
    const size_t a = m.find('<', q);
    if (a == std::string::npos) {
      if (q == 0) return wrapPlain(m, field);
      addRun(m.substr(q));
      return o;
    }
    addRun(m.substr(q, a - q));
    const size_t b = m.find('>', q);
    if (b == std::string::npos || b < a) return wrapPlain(m, field);  // a broken tag: wrap it all as text
    o += m.substr(a, b - a + 1);
    q = b + 1;
  }
}

void UScrollTextArea::afterLayout() {
  // The new length goes in before the jump, since the end position depends on it.
  engine_->setMaxLen(container_->height());
  if (isAutoMoveToEnd_) engine_->moveToEnd();
}

// Stacks the log from the top: a text height of 20 gives a field height of 26, and with a leading
// of 4 the next entry starts at 30. Leading therefore also spaces the entries, beyond its role in
// the text format.
void UScrollTextArea::changeItems() {
  const int leading = rt::toInt32(format_.leading.value_or(0));
  if (mode_ == MODE_MULTY) {
    double y = 0;
    for (const auto& f : entries_) {
      f->setX(0);
      f->setY(y);
      const int h = rt::toInt32(f->textHeight() + 6);
      f->setHeight(h);
      y += h + leading;
    }
  } else if (!entries_.empty()) {
    placeSingle();
  }
  afterLayout();
}

void UScrollTextArea::placeSingle() {
  // As tall as its text, as a log entry is: a pooled field's own height would cut a long text off.
  auto& f = entries_.front();
  f->setX(0);
  f->setY(0);
  f->setHeight(rt::toInt32(f->textHeight() + 6));
}

void UScrollTextArea::resize() {
  const int leading = rt::toInt32(format_.leading.value_or(0));
  // Fields get their outline in prepare(), so it is applied again here only after setStroke() has
  // changed it.
  const bool outline = stroke_ && strokeChanged_;
  if (mode_ == MODE_MULTY) {
    double y = 0;
    for (const auto& f : entries_) {
      f->setWidth(width() - 20);
      f->setY(y);
      // Read after the width is set, because word wrapping makes the text height depend on the
      // width.
      const int h = rt::toInt32(f->textHeight() + 10);
      f->setHeight(h);
      if (outline) Label::outline(*f, *stroke_);
      y += h + leading;
    }
  } else if (!entries_.empty()) {
    auto& f = entries_.front();
    f->setWidth(width() - 20);
    if (outline) Label::outline(*f, *stroke_);
    placeSingle();
  }
  strokeChanged_ = false;
  afterLayout();
}

void UScrollTextArea::changeSize() {
  Box::changeSize();
  if (!engine_) return;
  resize();
  background_->setWidth(width());
  background_->setHeight(height());
  // resize() has already moved to the end using the previous visible length, so the move is
  // repeated once the new one is known.
  engine_->setEndLen(height());
  if (isAutoMoveToEnd_) engine_->moveToEnd();
}

void UScrollTextArea::formatChange() {
  lineHeight_ = ObjectUtils::getTextField(format_).textHeight();
  engine_->setGap(lineHeight_);
  resize();
}

// Deferred, so that after a run of setters the line height is measured from the finished format.
void UScrollTextArea::queueFormat() { callLater(Handler(this, &UScrollTextArea::formatChange)); }

void UScrollTextArea::setFormat(const rt::TextFormat& f) {
  format_ = f;
  queueFormat();
}

void UScrollTextArea::setColor(const rt::Value& v) {
  format_.color = v.toUint32();
  queueFormat();
}

void UScrollTextArea::setFont(const std::string& v) {
  format_.font = v;
  queueFormat();
}

void UScrollTextArea::setAlign(const std::string& v) {
  format_.align = rt::parseTextAlign(v);
  queueFormat();
}

void UScrollTextArea::setBold(bool v) {
  format_.bold = v;
  queueFormat();
}

void UScrollTextArea::setLeading(double v) {
  format_.leading = v;
  queueFormat();
}

void UScrollTextArea::setIndent(double v) {
  format_.indent = v;
  queueFormat();
}

// With a scaleY of 1.5, 14.8 is cut to 14 and stored as 21.
void UScrollTextArea::setFontSize(double v) {
  format_.size = rt::toInt32(v) * MConfig::scaleY;
  queueFormat();
}

void UScrollTextArea::setUnderline(bool v) {
  format_.underline = v;
  queueFormat();
}

void UScrollTextArea::setLetterSpacing(double v) {
  format_.letterSpacing = v;
  queueFormat();
}

void UScrollTextArea::setStroke(const std::string& v) {
  if (stroke_ && *stroke_ == v) return;
  stroke_ = v;
  strokeChanged_ = true;
  callLater(Handler(this, &UScrollTextArea::resize));
}

void UScrollTextArea::setSkin(const std::string& v) {
  if (v == skin_) return;
  skin_ = v;
  // An unknown name leaves the background empty (the registry reports it).
  background_->setBitmap(v.empty() ? nullptr : App::asset().getBitmapData(v));
  background_->setWidth(width());
  background_->setHeight(height());
}

// Any other string is ignored and the old mode stays. Entries already held are not removed here;
// in single mode the layout places just the front one.
void UScrollTextArea::setMode(const std::string& v) {
  if (v == MODE_SINGLE || v == MODE_MULTY) mode_ = v;
}

// Detached and emptied before it is recycled, because another owner may take the field from the
// pool next.
void UScrollTextArea::removeEntry(const std::shared_ptr<rt::TextField>& field) {
  if (rt::Container* p = field->parent()) p->removeChild(field.get());
  field->setText("");
  LPoolFactory::getInstance().recycleItem(field.get());
}

void UScrollTextArea::removeAllEntries() {
  // Emptying the deque first means a pending wrapEntry() no longer finds these fields and leaves
  // them alone.
  auto all = std::move(entries_);
  entries_.clear();
  for (const auto& f : all) removeEntry(f);
}

// Going from 50 to 3 with five entries held removes the two oldest. Zero or a negative value
// removes them all, and appendText() then applies no limit.
void UScrollTextArea::setMaxNum(int v) {
  maxNum_ = v;
  while (static_cast<int>(entries_.size()) > std::max(v, 0)) {
    // Copied before the pop, since a reference to the front element would dangle afterwards.
    auto oldest = entries_.front();
    entries_.pop_front();
    removeEntry(oldest);
  }
}

void UScrollTextArea::setText(const std::string& text) {
  // Removal is immediate but the new entry is deferred, so length() is 0 in between.
  removeAllEntries();
  callLater(Handler(this, &UScrollTextArea::appendPlain), Args{text});
}

void UScrollTextArea::clear() {
  removeAllEntries();
  engine_->setPageIndex(0);
}

}  // namespace ulvar
