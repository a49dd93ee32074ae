/*
 * Wraps one text field as a component with its own format, margins and outline. Format setters
 * change format_ and queue changeText, while setText runs it at once. changeSize then decides
 * whether the field follows its text or a set width and height. commitMeasure runs the pending
 * text step before the size step, because the size depends on the text.
 */
#include "ulvar/core/components/Label.h"

#include <utility>

#include "runtime/display/GlowFilter.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/Styles.h"
#include "ulvar/core/managers/LangManager.h"
#include "ulvar/core/utils/ObjectUtils.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

Label::Label(const std::string& text, std::optional<std::string> skin) : textField_(rt::TextField::create()) {
  format_.font = Styles::fontName;
  format_.size = Styles::fontSize;
  format_.color = Styles::labelColor;
  format_.bold = false;
  format_.align = rt::TextAlign::Left;
  format_.underline = false;
  format_.leading = 0;
  format_.indent = 0;
  format_.letterSpacing = 0;
  textField_->setSelectable(false);
  textField_->setAutoSize(rt::TextFieldAutoSize::Left);
  textField_->setWordWrap(false);
  textField_->setMultiline(false);
  textField_->setDisplayAsPassword(false);
  textField_->setBackground(false);
  textField_->setBackgroundColor(0xFFFFFF);
  addChild(textField_);
  setMouseEnabled(false);
  setMouseChildren(true);
  // Comes after the format defaults and field settings, because a non-empty text is shown
  // immediately with them.
  setText(text);
  if (skin) setSkin(*skin);
}

Label::~Label() = default;

const PropTable& Label::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      {"text", PropKind::Text,
       [](Component& c, const rt::Value& v) { static_cast<Label&>(c).setText(v.isNullish() ? "" : v.toString()); }},
      PropTable::prop("isHtml", &Label::setIsHtml),
      PropTable::prop("color", &Label::setColor),
      PropTable::prop("font", &Label::setFont),
      PropTable::prop("align", &Label::setAlign),
      PropTable::prop("bold", &Label::setBold),
      PropTable::prop("leading", &Label::setLeading),
      PropTable::prop("indent", &Label::setIndent),
      PropTable::prop("underline", &Label::setUnderline),
      PropTable::prop("letterSpacing", &Label::setLetterSpacing),
      PropTable::prop("size", &Label::setFontSize),
      PropTable::prop("stroke", &Label::setStroke),
      PropTable::prop("margin", &Label::setMargin),
      PropTable::prop("skin", &Label::setSkin),
      PropTable::prop("multiline", &Label::setMultiline),
      PropTable::prop("wordWrap", &Label::setWordWrap),
      PropTable::prop("selectable", &Label::setSelectable),
      PropTable::prop("asPassword", &Label::setAsPassword),
      PropTable::prop("autoSize", &Label::setAutoSize),
      PropTable::prop("background", &Label::setBackground),
      PropTable::prop("backgroundColor", &Label::setBackgroundColor),
      // Reads "" and ignores writes.
      {"sizeGrid", PropKind::Text, [](Component&, const rt::Value&) {}},
  });
  return table;
}

void Label::queueText() { callLater(Handler(this, &Label::changeText)); }

void Label::setText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  // Not deferred, so the field already holds the new text when CHANGE listeners run.
  changeText();
  sendEvent(rt::Event::CHANGE);
}

void Label::setIsHtml(bool v) {
  if (v == isHtml_) return;
  isHtml_ = v;
  queueText();
}

void Label::setColor(const rt::Value& v) {
  format_.color = v.toUint32();
  queueText();
}

void Label::setFont(const std::string& v) {
  format_.font = v;
  queueText();
}

// A format passed to setFormat may leave the alignment unset, which reads as left.
std::string Label::align() const { return rt::textAlignName(format_.align.value_or(rt::TextAlign::Left)); }

void Label::setAlign(const std::string& v) {
  format_.align = rt::parseTextAlign(v);
  queueText();
}

void Label::setBold(bool v) {
  format_.bold = v;
  queueText();
}

void Label::setLeading(double v) {
  format_.leading = v;
  queueText();
}

void Label::setIndent(double v) {
  format_.indent = v;
  queueText();
}

void Label::setUnderline(bool v) {
  format_.underline = v;
  queueText();
}

void Label::setLetterSpacing(const rt::Value& v) {
  format_.letterSpacing = v.toNumber();
  queueText();
}

void Label::setFontSize(const rt::Value& v) {
  // The fraction is cut before scaling: 20.7 becomes 20, and with scaleY 1 the stored size is 18.
  format_.size = rt::toInt32(v.toNumber()) * MConfig::scaleY * 0.9;
  queueText();
}

void Label::setFormat(const rt::TextFormat& f) {
  format_ = f;
  queueText();
}

void Label::changeText() {
  // The default format applies to text set afterwards, so it has to come before the text. This is
  // also why a format change sets the text again.
  textField_->setDefaultTextFormat(format_);
  // Only the field gets the result of getLang; text_ keeps what was set, so the lookup is repeated
  // at each re-show.
  const std::string shown = App::lang().getLang(text_);
  if (isHtml_) textField_->setHtmlText(shown);
  else textField_->setText(shown);
}

void Label::setStroke(const std::string& v) {
  // stroke_ starts without a value, so even a first empty stroke goes through and clears the
  // field's glow.
  if (stroke_ && *stroke_ == v) return;
  stroke_ = v;
  outline(*textField_, v);
}

void Label::outline(rt::TextField& field, const std::string& stroke) {
  // The former glow is removed first, so outlines do not pile up; an empty stroke stops there and
  // leaves none.
  ObjectUtils::clearFilter<rt::GlowFilter>(field);
  if (stroke.empty()) return;
  // Entries 0 to 5 are read without a length check, so the filled array must hold at least six.
  auto f = StringUtils::fillArray(Styles::labelStroke, stroke, StringUtils::Kind::Number);
  ObjectUtils::addFilter(field, std::make_shared<rt::GlowFilter>(f[0].toUint32(), f[1].toNumber(), f[2].toNumber(),
                                                                  f[3].toNumber(), f[4].toNumber(), f[5].toInt32()));
}

std::string Label::margin() const {
  return std::to_string(margin_[0]) + "," + std::to_string(margin_[1]) + "," + std::to_string(margin_[2]) + "," +
         std::to_string(margin_[3]);
}

void Label::setMargin(const std::string& v) {
  // The order is left, top, right, bottom. The present margins are handed to fillArray as its
  // starting values.
  std::vector<rt::Value> current(margin_.begin(), margin_.end());
  auto m = StringUtils::fillArray(current, v, StringUtils::Kind::Integer);
  for (size_t i = 0; i < 4; ++i) margin_[i] = m[i].toInt32();
  textField_->setX(margin_[0]);
  textField_->setY(margin_[1]);
  invalidateSize();
}

void Label::setSkin(const std::string& v) {
  if (skin_ && *skin_ == v) return;
  // The name is only stored here, but having one keeps an empty label from measuring 0 in width()
  // and height().
  skin_ = v;
}

namespace {
constexpr std::pair<const char*, rt::TextFieldAutoSize> kAutoSizes[] = {
    {"none", rt::TextFieldAutoSize::None},
    {"left", rt::TextFieldAutoSize::Left},
    {"center", rt::TextFieldAutoSize::Center},
    {"right", rt::TextFieldAutoSize::Right},
};
}  // namespace

std::string Label::autoSize() const {
  for (const auto& [name, value] : kAutoSizes)
    if (value == textField_->autoSize()) return name;
  return "none";
}

void Label::setAutoSize(const std::string& v) {
  // An unknown name matches no entry and leaves the field's mode as it is.
  for (const auto& [name, value] : kAutoSizes)
    if (v == name) textField_->setAutoSize(value);
}

void Label::setSelectable(bool v) {
  textField_->setSelectable(v);
  // The label itself takes the mouse only while its text can be selected.
  setMouseEnabled(v);
}

double Label::width() const {
  // An empty label with neither a set width nor a skin reports 0 whatever its text field measures,
  // so it takes no room in a row.
  if (!width_ && !skin_ && text_.empty()) return 0;
  return Component::width();
}

double Label::height() const {
  if (!height_ && !skin_ && text_.empty()) return 0;
  return Component::height();
}

void Label::setDataSource(const rt::Value& v) {
  // Numbers and strings become the text directly; everything else is left to the base class.
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setText(v.toString());
    return;
  }
  Component::setDataSource(v);
}

void Label::commitMeasure() {
  // A pending re-show first: a format written this frame already counts in the size.
  exeCallLater(Handler(this, &Label::changeText));
  commitSize();
}

void Label::changeSize() {
  if (width_) {
    textField_->setAutoSize(rt::TextFieldAutoSize::None);
    // The margins come out of the set width: 100 with left 5 and right 5 leaves the field 90.
    textField_->setWidth(*width_ - margin_[0] - margin_[2]);
    if (!height_ && textField_->wordWrap()) {
      // With wrapping and no set height, the width stays fixed and the field grows downwards with
      // its lines.
      textField_->setAutoSize(rt::TextFieldAutoSize::Left);
    } else {
      // The default is stored in height_, so later passes see it as a set height until one without
      // a width resets it.
      if (!height_) height_ = 20;
      textField_->setHeight(*height_ - margin_[1] - margin_[3]);
    }
  } else {
    // A height counts only together with a width; without one it is discarded and the field takes
    // the size of its text.
    height_.reset();
    textField_->setAutoSize(rt::TextFieldAutoSize::Left);
  }
  // The base step comes last, once the field has its final mode and size.
  Component::changeSize();
}

}  // namespace ulvar
