/*
 * Builds a button's five state frames at run time by layering a plate, a title, overlays and
 * filters, then hands them to the bitmap as clips. The skin setters store their value and queue
 * updateSkin, which composes the frames and lays out the caption. setState moves the caption along
 * with the artwork, which sits lower and further right when pressed or selected. The check box and
 * the radio button reuse all this but keep the layout's size and put the caption beside the
 * picture.
 */
#include "ulvar/core/components/UMenuButton.h"

#include "runtime/display/GlowFilter.h"
#include "ulvar/App.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

namespace {

rt::BitmapDataPtr canvas(int w, int h) { return rt::BitmapData::create(w, h, true, 0); }

void drawAt(rt::BitmapData& into, const rt::BitmapData& src, double x, double y) {
  rt::Matrix m = rt::Matrix::translation(x, y);
  into.draw(src, &m);
}

// The white glow of the pressed overlay.
const rt::GlowFilter& pressGlow() {
  static const rt::GlowFilter glow(0xFFFFFF, 0.9, 60, 60, 2, 2, false, false);
  return glow;
}

}  // namespace

// One handler shared by all buttons, returned by reference so that callers can assign it;
// runClickHandler uses it for buttons without their own.
Handler& UMenuButton::globalClick() {
  static Handler h;
  return h;
}

UMenuButton::UMenuButton() {}

const PropTable& UMenuButton::propertyTable() {
  static const PropTable table(&Button::propertyTable(), {
      PropTable::prop("skinDefault", &UMenuButton::setSkinDefault),
      PropTable::prop("skin", &UMenuButton::setSkinDefault),
      PropTable::prop("skinMouseUp", &UMenuButton::setSkinMouseUp),
      PropTable::prop("skinUpClipX", &UMenuButton::setSkinUpClipX),
      PropTable::prop("skinUpClipY", &UMenuButton::setSkinUpClipY),
      PropTable::prop("skinUpClipFrame", &UMenuButton::setSkinUpClipFrame),
      PropTable::prop("skinMouseDown", &UMenuButton::setSkinMouseDown),
      PropTable::prop("isDefaultGlow", &UMenuButton::setIsDefaultGlow),
      PropTable::prop("skinMouseSelected", &UMenuButton::setSkinMouseSelected),
      PropTable::prop("skinDisabled", &UMenuButton::setSkinDisabled),
      PropTable::prop("isEnableClickHandler", &UMenuButton::setIsEnableClickHandler),
  });
  return table;
}

// Composition is deferred, so it reads the skin fields as they stand when it runs, not as they
// were at the setter call.
void UMenuButton::queueSkin() { callLater(Handler(this, &UMenuButton::updateSkin)); }

void UMenuButton::setSkinDefault(const std::string& v) {
  skinDefault_ = v;
  queueSkin();
}
void UMenuButton::setSkinMouseUp(const std::string& v) {
  skinMouseUp_ = v;
  queueSkin();
}
void UMenuButton::setSkinUpClipX(int v) {
  skinUpClipX_ = v;
  queueSkin();
}
void UMenuButton::setSkinUpClipY(int v) {
  skinUpClipY_ = v;
  queueSkin();
}
void UMenuButton::setSkinUpClipFrame(int v) {
  if (v == skinUpClipFrame_) return;
  skinUpClipFrame_ = v;
  queueSkin();
}
void UMenuButton::setSkinMouseDown(const std::string& v) {
  skinMouseDown_ = v;
  queueSkin();
}
void UMenuButton::setIsDefaultGlow(bool v) {
  isDefaultGlow_ = v;
  queueSkin();
}
void UMenuButton::setSkinMouseSelected(const std::string& v) {
  skinMouseSelected_ = v;
  queueSkin();
}

void UMenuButton::setClickHandler(const Handler& h) {
  clickHandler_ = h;
  // Recorded apart from the handler itself: setting an empty handler silences the button, while
  // clearClickHandler brings the shared one back.
  hasOwnHandler_ = true;
}

void UMenuButton::clearClickHandler() {
  clickHandler_ = Handler();
  hasOwnHandler_ = false;
}

void UMenuButton::runClickHandler() {
  if (!isEnableClickHandler_) return;
  if (hasOwnHandler_) {
    if (clickHandler_) clickHandler_.execute();
  } else if (const Handler& g = globalClick()) {
    g.execute();
  }
}

void UMenuButton::setDisabled(bool v) {
  // A repeated value must not reach setState below, which would replace the pressed or other state
  // now showing.
  if (v == disabled()) return;
  Component::setDisabled(v);
  ObjectUtils::gray(*this, false);  // frame 4 carries the disabled look
  setState(v ? stateFor(StateKey::Disabled) : selected_ ? stateFor(StateKey::Selected) : stateFor(StateKey::Release));
}

void UMenuButton::setState(int s) {
  Button::setState(s);
  placeCaption();
}

double UMenuButton::captionBaseX() const { return labelMargin_[0].toInt32(); }

// Works from the base position each time, so repeated calls do not add up the offset. A bitmap 40
// high, a label 20 high and a top margin of 3 give y = 10 + 3 = 13, plus kOffsetY in states 2 and
// 3, whose frames are shifted as well.
void UMenuButton::placeCaption() {
  const bool down = state_ == 2 || state_ == 3;
  const double y = rt::toInt32((bitmap_->height() - btnLabel_->height()) * 0.5 + labelMargin_[1].toInt32());
  btnLabel_->setX(captionBaseX() + (down ? kOffsetX : 0));
  btnLabel_->setY(y + (down ? kOffsetY : 0));
}

void UMenuButton::changeLabelSize() {
  if (captionBoxed()) Button::changeLabelSize();
  placeCaption();
}

void UMenuButton::updateSkin() {
  // With no plate named, the frames and the size already in place are left alone.
  if (skinDefault_.empty()) return;
  auto& asset = App::asset();
  std::vector<rt::BitmapDataPtr> frames;
  const rt::BitmapDataPtr plate = asset.getBitmapData(skinDefault_);
  if (plate) {
    const int w = plate->width() + kOffsetX, h = plate->height() + kOffsetY;
    // Every frame is 2 px higher than the plate: room for the press offset.
    auto up = canvas(w, h);
    drawAt(*up, *plate, 0, 0);
    if (!skinMouseUp_.empty()) {
      auto sheet = asset.getClips(skinMouseUp_, skinUpClipX_, skinUpClipY_);
      if (sheet && !sheet->empty()) {
        int k = skinUpClipFrame_;
        // An index outside the sheet shows the first clip: with three clips, 3 and -1 both become
        // 0. The negative test comes first because the cast would turn -1 into a huge number.
        if (k < 0 || static_cast<size_t>(k) >= sheet->size()) k = 0;
        drawAt(*up, *(*sheet)[static_cast<size_t>(k)], 0, 0);
      }
    }
    // Copies the plate's area of the normal frame to the offset, leaving a clear strip at the top
    // and left. Each call makes a new canvas, so the pressed and selected frames can be drawn on
    // separately.
    auto shifted = [&] {
      auto c = canvas(w, h);
      c->copyPixels(*up, {0, 0, double(w - kOffsetX), double(h - kOffsetY)}, {double(kOffsetX), double(kOffsetY)});
      return c;
    };
    // Loaded once for two frames: the pressed one may add the glow, the selected one draws it
    // plain.
    const rt::BitmapDataPtr downOverlay = skinMouseDown_.empty() ? nullptr : asset.getBitmapData(skinMouseDown_);
    auto pressed = shifted();
    if (downOverlay) {
      if (isDefaultGlow_) {
        // The glow stays inside the overlay's own rectangle.
        auto glowed = canvas(downOverlay->width(), downOverlay->height());
        glowed->applyFilter(*downOverlay, downOverlay->rect(), {0, 0}, pressGlow());
        drawAt(*pressed, *glowed, kOffsetX, kOffsetY);
      } else {
        drawAt(*pressed, *downOverlay, kOffsetX, kOffsetY);
      }
    }
    auto selectedFrame = shifted();
    // Without a selected skin this frame is just the shifted normal one, and the pressed overlay
    // is not added either.
    if (!skinMouseSelected_.empty()) {
      if (auto sel = asset.getBitmapData(skinMouseSelected_)) drawAt(*selectedFrame, *sel, kOffsetX, kOffsetY);
      if (downOverlay) drawAt(*selectedFrame, *downOverlay, kOffsetX, kOffsetY);
    }
    auto disabledFrame = canvas(w, h);
    if (!skinDisabled_.empty()) {
      if (auto dis = asset.getBitmapData(skinDisabled_)) drawAt(*disabledFrame, *dis, 0, 0);
      if (!skinMouseUp_.empty())
        if (auto title = asset.getBitmapData(skinMouseUp_)) drawAt(*disabledFrame, *title, 0, 0);
    } else {
      // With no disabled skin, the finished normal frame, title included, is grayed.
      disabledFrame->applyFilter(*up, up->rect(), {0, 0}, *ObjectUtils::grayFilter());
    }
    // The order is fixed by the state numbers: 0 and 1 normal, 2 pressed, 3 selected, 4 disabled.
    // The first two share one bitmap, so drawing into either would change both.
    frames = {up, up, pressed, selectedFrame, disabledFrame};
  }
  // Read before setClips replaces the frames: if the plate is not available the list is empty, and
  // the bitmap's earlier size is kept.
  const double w = plate ? plate->width() + kOffsetX : bitmap_->width();
  const double h = plate ? plate->height() + kOffsetY : bitmap_->height();
  bitmap_->setClips(frames);
  if (autoSize_) {
    // The composed size replaces any size the layout gave.
    setWidth(w);
    setHeight(h);
  }
  // Comes last because the caption is placed from the bitmap's new size.
  changeLabelSize();
}

UCheckBox::UCheckBox() {
  toggle_ = true;
  // Keeps updateSkin from shrinking the component to the picture, as the caption lies outside it.
  autoSize_ = false;
}

const PropTable& UCheckBox::propertyTable() {
  static const PropTable table(&UMenuButton::propertyTable(), {});
  return table;
}

void UCheckBox::setDataSource(const rt::Value& v) {
  if (v.isBool()) {
    storeDataSource(v);
    setSelected(v.toBoolean());
  } else if (v.isString()) {
    storeDataSource(v);
    // Only the exact text "true" selects; "True" or "1" clears the selection.
    setSelected(v.str() == "true");
  } else {
    UMenuButton::setDataSource(v);
  }
}

// The margin counts from the picture's right edge: a bitmap 20 wide and a margin of 5 start the
// caption at 25.
double UCheckBox::captionBaseX() const { return bitmap_->width() + labelMargin_[0].toInt32(); }

// Brings the caption's size up to date before it is measured.
void UCheckBox::commitMeasure() { commitLabelSize(); }

URadioButton::URadioButton() { autoSize_ = false; }

const PropTable& URadioButton::propertyTable() {
  static const PropTable table(&UMenuButton::propertyTable(), {
      PropTable::prop("value", &URadioButton::setValue),
  });
  return table;
}

// A button given no value answers with its name.
rt::Value URadioButton::value() const { return value_.isUndefined() ? rt::Value(name()) : value_; }

double URadioButton::captionBaseX() const { return bitmap_->width() + labelMargin_[0].toInt32(); }

void URadioButton::runClickHandler() {
  UMenuButton::runClickHandler();
  // Selected after the handler has run, so the handler still sees the earlier selection. This
  // happens even when click handlers are switched off, and a second click never deselects.
  setSelected(true);
}

void URadioButton::commitMeasure() { commitLabelSize(); }

}  // namespace ulvar
