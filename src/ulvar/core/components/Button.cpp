/*
 * Turns pointer events, selection and disabling into a frame index and shows it in a deferred
 * step. State changes go through setState, which stores the index and queues changeState to move
 * the picture and recolour the caption. Skin, size, margin and font changes queue changeLabelSize
 * in the same way, which lays the caption out from the picture's current size. Code that needs
 * that layout at once calls commitLabelSize.
 */
#include "ulvar/core/components/Button.h"

#include "ulvar/MConfig.h"
#include "ulvar/Styles.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/App.h"
#include "ulvar/core/utils/BitmapUtils.h"
#include "ulvar/core/utils/ObjectUtils.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

namespace {
// Values 4 and 2 come out as "4,2", and an empty list as an empty text.
std::string joined(const std::vector<rt::Value>& list) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + list[i].toString();
  return s;
}
}  // namespace

Button::Button(std::optional<std::string> skin, const std::string& label)
    : bitmap_(std::make_shared<AutoBitmap>()),
      btnLabel_(make<Label>()),
      labelColors_(Styles::buttonLabelColors),
      labelMargin_(Styles::buttonLabelMargin) {
  addChild(bitmap_);
  addChild(btnLabel_);
  btnLabel_->setAlign("center");
  setSizeGrid("");
  for (const char* type : {rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT, rt::MouseEvent::MOUSE_DOWN,
                           rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
    addEventListener(type, this, &Button::onMouse);
  if (skin) setSkin(*skin);
  setLabel(label);
}

Button::~Button() = default;

const PropTable& Button::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      PropTable::prop("label", &Button::setLabel),
      PropTable::prop("skin", &Button::setSkin),
      PropTable::prop("selected", &Button::setSelected),
      PropTable::prop("toggle", &Button::setToggle),
      PropTable::prop("disabled", &Button::setDisabled),
      PropTable::prop("labelFont", &Button::setLabelFont),
      PropTable::prop("labelColors", &Button::setLabelColors),
      PropTable::prop("labelMargin", &Button::setLabelMargin),
      PropTable::prop("labelStroke", &Button::setLabelStroke),
      PropTable::prop("labelSize", &Button::setLabelSize),
      PropTable::prop("labelBold", &Button::setLabelBold),
      PropTable::prop("letterSpacing", &Button::setLetterSpacing),
      PropTable::prop("sizeGrid", &Button::setSizeGrid),
      PropTable::prop("width", &Button::setWidth),
      PropTable::prop("height", &Button::setHeight),
  });
  return table;
}

void Button::queueState() { callLater(Handler(this, &Button::changeState)); }
void Button::queueLabelSize() { callLater(Handler(this, &Button::changeLabelSize)); }
// The handler must name the same object and method as in queueLabelSize, as it is all that
// identifies the pending call.
void Button::commitLabelSize() { exeCallLater(Handler(this, &Button::changeLabelSize)); }

void Button::setLabel(const std::string& v) {
  if (v == btnLabel_->text()) return;
  btnLabel_->setText(v);
  queueState();
}

void Button::setSkin(const std::string& v) {
  // The skin is optional, so the first call goes through whatever text it brings; later only a
  // different name does.
  if (skin_ && *skin_ == v) return;
  skin_ = v;
  auto frames = App::asset().getClips(v, 1, 3);
  bitmap_->setClips(frames ? *frames : AutoBitmap::Frames{});
  // The first frame gives the content size, which width() and height() use only while no explicit
  // size is set. Without frames the earlier content size stays.
  if (autoSize_ && frames && !frames->empty()) {
    contentWidth_ = (*frames)[0]->width();
    contentHeight_ = (*frames)[0]->height();
  }
  queueLabelSize();
}

void Button::setSelected(bool v) {
  if (v == selected_) return;
  selected_ = v;
  setState(stateFor(v ? StateKey::Selected : StateKey::Out));
}

void Button::setDisabled(bool v) {
  if (v == disabled()) return;
  Component::setDisabled(v);
  // Disabling and enabling both return to the resting frame, so a hover or press frame does not
  // linger: 2 when selected and 0 otherwise in the plain map.
  setState(stateFor(selected_ ? StateKey::Selected : StateKey::Out));
}

void Button::setState(int s) {
  state_ = s;
  queueState();
}

void Button::changeState() {
  bitmap_->setIndex(state_);
  // A state beyond the colour list still moves the picture, but the caption keeps the colour it
  // had.
  if (state_ >= 0 && static_cast<size_t>(state_) < labelColors_.size())
    btnLabel_->setColor(labelColors_[static_cast<size_t>(state_)]);
}

void Button::onMouse(rt::MouseEvent& e) {
  // A selected button without toggle ignores every pointer event, clicks included, so it can't be
  // chosen twice. With toggle on, a selected button keeps its frame on hover and press but still
  // takes the click that deselects it.
  if (disabled() || (!toggle_ && selected_)) return;
  const std::string& type = e.type();
  if (type == rt::MouseEvent::CLICK) {
    // The selection flips first, so the click handler and the SELECT listeners both read the new
    // value.
    if (toggle_) setSelected(!selected_);
    runClickHandler();
    sendEvent(UIEvent::SELECT);
    return;
  }
  if (selected_) return;
  StateKey k = type == rt::MouseEvent::MOUSE_OVER  ? StateKey::Over
               : type == rt::MouseEvent::MOUSE_OUT ? StateKey::Out
               : type == rt::MouseEvent::MOUSE_DOWN ? StateKey::Press
                                                    : StateKey::Release;
  // With the plain map a full tap runs through frames 1 for over, 2 for press and 1 for release,
  // then 0 once the pointer leaves.
  setState(stateFor(k));
}

void Button::runClickHandler() {
  if (clickHandler_) clickHandler_.execute();
}

void Button::setLabelFont(const std::string& v) {
  btnLabel_->setFont(v);
  // The font can change the line height that changeLabelSize measures, so the caption box has to
  // be laid out again.
  queueLabelSize();
}

std::string Button::labelColors() const { return joined(labelColors_); }

void Button::setLabelColors(const std::string& v) {
  labelColors_ = StringUtils::fillArray(labelColors_, v, StringUtils::Kind::Number);
  queueState();
}

std::string Button::labelMargin() const { return joined(labelMargin_); }

void Button::setLabelMargin(const std::string& v) {
  labelMargin_ = StringUtils::fillArray(labelMargin_, v, StringUtils::Kind::Integer);
  queueLabelSize();
}

void Button::setLabelSize(const rt::Value& v) {
  btnLabel_->setFontSize(v);
  queueLabelSize();
}

void Button::setLabelBold(bool v) {
  btnLabel_->setBold(v);
  queueLabelSize();
}

void Button::setLetterSpacing(const rt::Value& v) {
  btnLabel_->setLetterSpacing(v);
  queueLabelSize();
}

std::string Button::sizeGrid() const {
  return bitmap_->sizeGrid() ? BitmapUtils::gridText(*bitmap_->sizeGrid()) : "";
}

void Button::setSizeGrid(const std::string& v) { bitmap_->setSizeGrid(BitmapUtils::parseSizeGrid(v)); }

void Button::setWidth(double w) {
  Component::setWidth(w);
  // width() is already scaled and cut to a whole number, and the picture takes it as it is: 33 at
  // a scale of 1.5 is stored as 49.5 and reaches the picture as 49.
  if (autoSize_) bitmap_->setWidth(width());
  queueLabelSize();
}

void Button::setHeight(double h) {
  Component::setHeight(h);
  if (autoSize_) bitmap_->setHeight(height());
  queueLabelSize();
}

void Button::setDataSource(const rt::Value& v) {
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setLabel(v.toString());
    return;
  }
  // A record is applied key by key through the property table, so a "label" key ends in setLabel
  // and a "selected" key in setSelected.
  Component::setDataSource(v);
}

void Button::changeLabelSize() {
  // The margins are left, top, right and bottom, and all four entries must exist because the
  // indexing is unchecked.
  const int ml = labelMargin_[0].toInt32(), mt = labelMargin_[1].toInt32(), mr = labelMargin_[2].toInt32(),
            mb = labelMargin_[3].toInt32();
  // The line height comes from a fixed sample in the label's format, so the caption's own text
  // does not affect the box; that is why setLabel queues no layout.
  const double line = ObjectUtils::getTextField(btnLabel_->format(), "Test").height();
  // The size setters multiply by the kit's scale, so the values go in divided by it.
  btnLabel_->setWidth((bitmap_->width() - ml - mr) / MConfig::scaleX);
  btnLabel_->setHeight((line - mt - mb) / MConfig::scaleY);
  btnLabel_->setX(ml);
  // This reads the label height set just above, so it must come after it. At scale 1, a picture 40
  // high, a line of 20 and margins of 2 above and 3 below give a label 15 high, and 12.5 + 2 =
  // 14.5 is cut to y 14.
  btnLabel_->setY(rt::toInt32((bitmap_->height() - btnLabel_->height()) * 0.5 + mt));
  btnLabel_->setAlign("center");
}

}  // namespace ulvar
