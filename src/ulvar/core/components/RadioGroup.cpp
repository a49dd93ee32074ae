/*
 * Builds or adopts radio buttons as children and gives them consecutive names, from which
 * initItems collects them into items_. Each collected button gets a click handler carrying its
 * position, so a click ends in setSelectedIndex, which swaps the selected states and reports the
 * change. Caption settings and direction are only stored by their setters; changeLabels later
 * applies them and positions the buttons. Code that changes the set of buttons has to call
 * initItems afterwards, or positions and handlers no longer match the children.
 */
#include "ulvar/core/components/RadioGroup.h"

#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

namespace {
std::string itemName(size_t k) { return "item" + std::to_string(k); }

// Set means not empty and not zero.
bool isSet(const rt::Value& v) {
  // changeLabels uses this to decide whether a shared setting is handed on; one that is not set
  // leaves the buttons as they are.
  if (v.isNullish()) return false;
  if (v.isString()) return !v.str().empty();
  if (v.isBool()) return v.toBoolean();
  if (v.isNumber()) return v.toNumber() != 0;
  return true;
}
}  // namespace

RadioGroup::RadioGroup(std::optional<std::string> labels, std::optional<std::string> skin) {
  // The skin comes first because setLabels creates its buttons with the skin stored at that
  // moment.
  if (skin) setSkin(*skin);
  if (labels) setLabels(*labels);
}

const PropTable& RadioGroup::propertyTable() {
  static const PropTable table(&Box::propertyTable(), {
      PropTable::prop("selectedIndex", &RadioGroup::setSelectedIndex),
      PropTable::prop("selectedValue", &RadioGroup::setSelectedValue),
      PropTable::prop("labels", &RadioGroup::setLabels),
      PropTable::prop("skin", &RadioGroup::setSkin),
      PropTable::prop("labelColors", &RadioGroup::setLabelColors),
      PropTable::prop("labelStroke", &RadioGroup::setLabelStroke),
      PropTable::prop("labelMargin", &RadioGroup::setLabelMargin),
      PropTable::prop("labelSize", &RadioGroup::setLabelSize),
      PropTable::prop("labelBold", &RadioGroup::setLabelBold),
      PropTable::prop("direction", &RadioGroup::setDirection),
  });
  return table;
}

void RadioGroup::queueLabels() { callLater(Handler(this, &RadioGroup::changeLabels)); }

std::shared_ptr<RadioButton> RadioGroup::at(int i) const {
  // An index of -1, one past the end and a button already destroyed all give null, so callers need
  // a single check.
  if (!items_ || i < 0 || static_cast<size_t>(i) >= items_->size()) return nullptr;
  return (*items_)[static_cast<size_t>(i)].lock();
}

std::optional<std::vector<std::shared_ptr<RadioButton>>> RadioGroup::items() const {
  if (!items_) return std::nullopt;
  std::vector<std::shared_ptr<RadioButton>> out;
  // Dead entries are left out, so a position in this result can be lower than the button's index
  // in the group.
  for (const auto& w : *items_)
    if (auto b = w.lock()) out.push_back(std::move(b));
  return out;
}

void RadioGroup::setSelectedIndex(int v) {
  // Choosing the current index again sends no event and calls no handler.
  if (v == selectedIndex_) return;
  if (auto old = at(selectedIndex_)) old->setSelected(false);
  // Stored before the event goes out, so a listener that reads selectedIndex or selection sees the
  // new choice.
  selectedIndex_ = v;
  if (auto now = at(v)) now->setSelected(true);
  sendEvent(UIEvent::SELECT);
  if (selectHandler_) selectHandler_.executeWith({rt::Value(v)});
}

std::shared_ptr<RadioButton> RadioGroup::selection() const { return at(selectedIndex_); }

void RadioGroup::setSelection(RadioButton* b) {
  int index = -1;
  // A null button or one outside the group leaves -1, which clears the selection. Testing b also
  // keeps null from matching an entry whose button is gone.
  if (items_ && b)
    for (size_t i = 0; i < items_->size(); ++i)
      if ((*items_)[i].lock().get() == b) index = static_cast<int>(i);
  setSelectedIndex(index);
}

rt::Value RadioGroup::selectedValue() const {
  auto b = selection();
  return b ? b->value() : rt::Value();
}

// When several buttons share a value the first one wins; when none has it, the selection stays as
// it was.
void RadioGroup::setSelectedValue(const rt::Value& v) {
  if (!items_) return;
  for (size_t i = 0; i < items_->size(); ++i) {
    auto b = (*items_)[i].lock();
    if (b && b->value() == v) {
      setSelectedIndex(static_cast<int>(i));
      return;
    }
  }
}

void RadioGroup::setLabels(const std::string& v) {
  // The same text again keeps the existing buttons instead of rebuilding them.
  if (v == labels_) return;
  labels_ = v;
  removeAll();
  queueLabels();
  if (!v.empty()) {
    size_t k = 0;
    for (const std::string& caption : StringUtils::split(v, ',')) {
      auto b = make<RadioButton>(skin_.empty() ? std::nullopt : std::optional(skin_), caption);
      // Names count up from zero: "Yes,No" gives item0 and item1, the sequence initItems looks
      // for.
      b->setName(itemName(k++));
      addChild(b);
    }
  }
  // Also runs for an empty text, which leaves a collected but empty list. selectedIndex_ is kept,
  // so a new button at that position comes up selected.
  initItems();
}

void RadioGroup::setItems(const std::vector<std::shared_ptr<RadioButton>>& radios) {
  removeAll();
  size_t k = 0;
  for (const auto& r : radios) {
    // A null entry uses up no number, so the names stay without gaps.
    if (!r) continue;
    r->setName(itemName(k++));
    addChild(r);
  }
  initItems();
}

void RadioGroup::addItem(const std::shared_ptr<RadioButton>& radio) {
  // The next free position is the current count: with three collected buttons the new one becomes
  // item3. The pointer must not be null.
  radio->setName(itemName(items_ ? items_->size() : 0));
  addChild(radio);
  initItems();
}

// Walks item0, item1 and so on, stopping at the first name that is absent or is not a radio
// button; children beyond a gap are not collected. States are set to match selectedIndex_ without
// sending "select". Running it again is harmless to the selection and gives each button a handler
// with its current position.
void RadioGroup::initItems() {
  std::vector<std::weak_ptr<RadioButton>> found;
  for (size_t k = 0;; ++k) {
    auto b = std::dynamic_pointer_cast<RadioButton>(getChildByName(itemName(k)));
    if (!b) break;
    b->setSelected(static_cast<int>(k) == selectedIndex_);
    // Owned by the group: a button that outlives it selects nothing.
    b->setClickHandler(
        Handler(this, &RadioGroup::setSelectedIndex, {rt::Value(static_cast<int>(k))}).ownedBy(lifeToken()));
    found.push_back(b);
  }
  items_ = std::move(found);
}

void RadioGroup::setSkin(const std::string& v) {
  if (v == skin_) return;
  skin_ = v;
  queueLabels();
}
void RadioGroup::setLabelColors(const std::string& v) {
  if (v == labelColors_) return;
  labelColors_ = v;
  queueLabels();
}
void RadioGroup::setLabelStroke(const std::string& v) {
  if (v == labelStroke_) return;
  labelStroke_ = v;
  queueLabels();
}
void RadioGroup::setLabelMargin(const std::string& v) {
  if (v == labelMargin_) return;
  labelMargin_ = v;
  queueLabels();
}
void RadioGroup::setLabelSize(const rt::Value& v) {
  if (v == labelSize_) return;
  labelSize_ = v;
  queueLabels();
}
void RadioGroup::setLabelBold(const rt::Value& v) {
  if (v == labelBold_) return;
  labelBold_ = v;
  queueLabels();
}
void RadioGroup::setDirection(const std::string& v) {
  direction_ = v;
  queueLabels();
}

void RadioGroup::setDataSource(const rt::Value& v) {
  // A string is read as an index here, not as captions: "2" selects the third button.
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setSelectedIndex(v.toInt32());
  } else if (auto list = v.asArray()) {
    storeDataSource(v);
    std::string joined;
    // Joined with commas because that is the form setLabels takes: a list of A and B becomes
    // "A,B".
    for (size_t i = 0; i < list->dense.size(); ++i) joined += (i ? "," : "") + list->dense[i].toString();
    setLabels(joined);
  } else {
    // The group's own properties, not its children's.
    Component::setDataSource(v);
  }
}

void RadioGroup::commitMeasure() { exeCallLater(Handler(this, &RadioGroup::changeLabels)); }

// Settings are applied before a button's size is read, since they can change it and the next
// button starts where this one ends. In a row, widths of 40 and 50 put the buttons at x 0 and 40,
// and a third at 90. Destroyed buttons take no room, and a direction other than "horizontal" gives
// a column.
void RadioGroup::changeLabels() {
  if (!items_) return;
  double along = 0;
  const bool row = direction_ == "horizontal";
  for (const auto& live : *items_) {
    auto b = live.lock();
    if (!b) continue;
    if (!skin_.empty()) b->setSkin(skin_);
    if (!labelColors_.empty()) b->setLabelColors(labelColors_);
    if (!labelStroke_.empty()) b->setLabelStroke(labelStroke_);
    if (isSet(labelSize_)) b->setLabelSize(labelSize_);
    if (isSet(labelBold_)) b->setLabelBold(labelBold_.toBoolean());
    if (!labelMargin_.empty()) b->setLabelMargin(labelMargin_);
    if (row) {
      b->setPosition(along, 0);
      along += b->width();
    } else {
      b->setPosition(0, along);
      along += b->height();
    }
  }
}

}  // namespace ulvar
