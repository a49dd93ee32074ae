#include "ulvar/core/managers/LogManager.h"

#include <cstdio>

#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

namespace {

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

}  // namespace

LogManager::LogManager() : panel_(std::make_shared<rt::Sprite>()) {
  panel_->setVisible(false);
  panel_->graphics().beginFill(0x333333, 0.9);
  panel_->graphics().drawRect(0, 0, 400, 300);
  panel_->graphics().endFill();
  addChild(panel_);
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &LogManager::onAddedToStage);
}

LogManager::~LogManager() {
  if (auto s = listened_.lock()) s->removeEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LogManager::onKeyDown);
}

void LogManager::onAddedToStage() {
  rt::Stage* s = stage();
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
  return "<p><font color='#" + std::string(hex) + "'><b>[" + level + "]</b></font> <font color='#EEEEEE'>" +
         joined(values) + "</font></p>";
}

void LogManager::print(const std::string& level, const std::vector<rt::Value>& values) {
  rt::trace("[" + level + "] " + joined(values));
  std::string msg = format(level, values);
  if (msgs_.size() > kMaxKept) msgs_.clear();
  msgs_.push_back(msg);
  if (showing() && isFilter(msg)) {
    appendToArea(msg);
    refresh(false);
  }
}

bool LogManager::showing() const { return panel_->visible(); }

void LogManager::toggle() {
  panel_->setVisible(!panel_->visible());
  if (showing()) refresh(true);
}

void LogManager::clear() {
  msgs_.clear();
  area_.clear();
  areaLines_ = 0;
  areaScroll_ = 0;
}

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
  if (canScroll_) refresh(true);
}

void LogManager::appendToArea(const std::string& msg) {
  area_ += msg;
  ++areaLines_;
}

void LogManager::refresh(bool rebuild) {
  if (rebuild) {
    area_.clear();
    areaLines_ = 0;
    for (const std::string& m : msgs_)
      if (isFilter(m)) appendToArea(m);
  }
  if (canScroll_) areaScroll_ = areaLines_ > 0 ? areaLines_ - 1 : 0;
}

}  // namespace ulvar
