/*
 * Formats each message as markup, keeps it, and shows the kept ones in a filtered panel. print
 * appends to msgs_, the source of truth; area_ is the filtered markup derived from it and may lag
 * behind while the panel is hidden. refresh brings the two together and puts area_ into the text
 * field. Filter, pause and visibility changes all end in that same step.
 */
#include "ulvar/core/managers/LogManager.h"

#include <cstdio>

#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

namespace {

// print accepts any level name; one not listed here gets the light grey at the end.
uint32_t levelColor(const std::string& level) {
  if (level == "info") return 0x3EBDF4;
  if (level == "echo") return 0x00C400;
  if (level == "debug") return 0xDDDD00;
  if (level == "error") return 0xFF4646;
  if (level == "warn") return 0xFFFF80;
  return 0xEEEEEE;
}

std::string joined(const std::vector<rt::Value>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ' ';
    out += values[i].toString();
  }
  return out;
}

// Builds a text field that serves as a button; the caller adds the click listener.
std::shared_ptr<rt::TextField> link(const char* text, double x) {
  auto f = rt::TextField::create();
  rt::TextFormat fmt;
  fmt.color = 0x0080C0;
  f->setDefaultTextFormat(fmt);
  f->setAutoSize(rt::TextFieldAutoSize::Left);
  f->setSelectable(false);
  f->setText(text);
  f->setX(x);
  f->setFilters({std::make_shared<rt::GlowFilter>(0xFFFFFF, 0.8, 2, 2, 10)});
  return f;
}

}  // namespace

// The panel is 400 by 300 and starts hidden. The filter field (270 wide, 20 high) and the three
// links share the top strip; the message area fills the rest, 20 + 280 = 300.
LogManager::LogManager()
    : panel_(std::make_shared<rt::Sprite>()),
      filter_(rt::TextField::create()),
      clear_(link("Clear", 280)),
      pause_(link("Pause", 315)),
      copy_(link("Copy", 350)),
      areaField_(rt::TextField::create()) {
  panel_->setVisible(false);
  panel_->graphics().beginFill(0x333333, 0.9);
  panel_->graphics().drawRect(0, 0, 400, 300);
  panel_->graphics().endFill();

  rt::TextFormat filterFormat;
  filterFormat.font = "Arial";
  filterFormat.size = 12;
  filterFormat.color = 0xFFFFFF;
  filter_->setDefaultTextFormat(filterFormat);
  filter_->setType(rt::TextFieldType::Input);
  filter_->setBorder(true);
  filter_->setBorderColor(0xBFBFBF);
  filter_->setWidth(270);
  filter_->setHeight(20);
  filter_->addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LogManager::onFilterKey);
  filter_->addEventListener(rt::FocusEvent::FOCUS_OUT, this, &LogManager::onFilterFocusOut);

  clear_->addEventListener(rt::MouseEvent::CLICK, this, &LogManager::onClear);
  pause_->addEventListener(rt::MouseEvent::CLICK, this, &LogManager::onPause);
  copy_->addEventListener(rt::MouseEvent::CLICK, this, &LogManager::onCopy);

  rt::TextFormat areaFormat;
  areaFormat.font = "微软雅黑,Arial";
  areaField_->setDefaultTextFormat(areaFormat);
  areaField_->setMultiline(true);
  areaField_->setWordWrap(true);
  areaField_->setWidth(400);
  areaField_->setHeight(280);
  areaField_->setY(20);

  for (auto& child : std::vector<rt::DisplayObjectPtr>{filter_, clear_, pause_, copy_, areaField_}) panel_->addChild(child);
  addChild(panel_);
  // Keys are watched on the stage, which is not known until the panel's owner has been added to
  // one.
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &LogManager::onAddedToStage);
}

LogManager::~LogManager() {
  // The stage can outlive this object, so its listener has to go; a stage that has already ended
  // gives a null lock and needs nothing.
  if (auto s = listened_.lock()) s->removeEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LogManager::onKeyDown);
}

void LogManager::onAddedToStage() {
  rt::Stage* s = stage();
  // Being added again to the same stage keeps the one listener; a second would toggle the panel
  // twice per key press.
  if (!s || listened_.lock().get() == s) return;
  if (auto old = listened_.lock()) old->removeEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LogManager::onKeyDown);
  s->addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LogManager::onKeyDown);
  listened_ = s->weak_from_this();
}

void LogManager::onKeyDown(rt::KeyboardEvent& e) {
  if (e.ctrlKey && e.keyCode == 76) toggle();
}

std::string LogManager::format(const std::string& level, const std::vector<rt::Value>& values) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", levelColor(level));
  // Only the values are masked; the level goes into the markup as given.
  return "<p><font color='#" + std::string(hex) + "'><b>[" + level + "]</b></font> <font color='#EEEEEE'>" +
         rt::maskSecrets(joined(values)) + "</font></p>";
}

void LogManager::print(const std::string& level, const std::vector<rt::Value>& values) {
  rt::trace("[" + level + "] " + joined(values));
  std::string msg = format(level, values);
  // The list can reach 501 messages; the next one empties it and is then the only one kept.
  if (msgs_.size() > kMaxKept) msgs_.clear();
  msgs_.push_back(msg);
  // A hidden panel costs no layout work: the message is in msgs_, and toggle rebuilds the area
  // from there.
  if (showing() && isFilter(msg)) {
    area_ += msg;
    refresh(false);
  }
}

bool LogManager::showing() const { return panel_->visible(); }

void LogManager::toggle() {
  panel_->setVisible(!panel_->visible());
  if (showing()) refresh(true);
}

void LogManager::clear() {
  // The kept messages go as well as the shown text, otherwise the next rebuild would bring them
  // back. The filter words stay.
  msgs_.clear();
  area_.clear();
  areaField_->setHtmlText("");
}

// Matching is case-sensitive and words are alternatives: "error,warn" passes either level through
// its "[error]" or "[warn]" tag, while "font" passes every message because of the markup.
bool LogManager::isFilter(const std::string& msg) const {
  if (filters_.empty()) return true;
  for (const std::string& word : filters_)
    if (msg.find(word) != std::string::npos) return true;
  return false;
}

void LogManager::setFilterText(const std::string& text) {
  filters_ = text.empty() ? std::vector<std::string>{} : StringUtils::split(text, ',');
  refresh(true);
}

void LogManager::toggleScroll() {
  canScroll_ = !canScroll_;
  // The label names what the next click does. While paused, messages still arrive in the area;
  // only the scroll position is held.
  pause_->setText(canScroll_ ? "Pause" : "Start");
  if (canScroll_) refresh(true);
}

void LogManager::refresh(bool rebuild) {
  if (rebuild) {
    area_.clear();
    for (const std::string& m : msgs_)
      if (isFilter(m)) area_ += m;
  }
  // Read before the text is replaced, so a paused view can return to the line it showed.
  const int kept = areaField_->scrollV();
  areaField_->setHtmlText(area_);
  areaField_->numLines();  // lays the new text out before its last line is asked for
  areaField_->setScrollV(canScroll_ ? areaField_->maxScrollV() : kept);
}

void LogManager::onClear(rt::MouseEvent&) { clear(); }

void LogManager::onPause(rt::MouseEvent&) { toggleScroll(); }

// Takes the text of the area, so messages the filter left out are not copied.
void LogManager::onCopy(rt::MouseEvent&) { rt::Clipboard::setText(areaField_->text()); }

void LogManager::onFilterKey(rt::KeyboardEvent& e) {
  if (e.keyCode != 13) return;
  // Enter only moves the focus away; the focus-out handler then applies the filter, the same path
  // as clicking elsewhere.
  if (rt::Stage* s = stage()) s->setFocus(panel_.get());
}

void LogManager::onFilterFocusOut(rt::FocusEvent&) { setFilterText(filter_->text()); }

}  // namespace ulvar
