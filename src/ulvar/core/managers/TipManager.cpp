/*
 * Turns the tip events heard on the stage into a layer placed near the pointer. A show event
 * starts a timer that ends in showTip, which fills the layer and calls place; a hide event, or a
 * press while the tip follows the pointer, ends in closeAll. The stages listened to are held
 * weakly, so listeners come off the same stage they were put on without keeping it alive.
 */
#include "ulvar/core/managers/TipManager.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/Styles.h"
#include "ulvar/core/handlers/HandlerValue.h"
#include "ulvar/core/managers/TimerManager.h"

namespace ulvar {

TipManager::TipManager() : tipBox_(std::make_shared<rt::Sprite>()), tipText_(rt::TextField::create()) {
  tipText_->setX(5);
  tipText_->setY(5);
  tipText_->setAutoSize(rt::TextFieldAutoSize::Left);
  tipText_->setMultiline(true);
  tipText_->setTextColor(Styles::tipTextColor);
  tipBox_->addChild(tipText_);
  // The tip lies close to the pointer and must not take mouse events from the components beneath
  // it.
  setMouseEnabled(false);
  setMouseChildren(false);
  defaultTipHandler = Handler(this, &TipManager::showDefaultTip);
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &TipManager::onAddedToStage);
}

TipManager::~TipManager() {
  stopFollowing();
  if (auto s = listened_.lock()) {
    s->removeEventListener(UIEvent::SHOW_TIP, this, &TipManager::onShowTip);
    s->removeEventListener(UIEvent::HIDE_TIP, this, &TipManager::onHideTip);
  }
}

void TipManager::onAddedToStage() {
  rt::Stage* s = stage();
  // Returning to the same stage must not register twice; on another stage the listeners move over.
  if (!s || listened_.lock().get() == s) return;
  if (auto old = listened_.lock()) {
    old->removeEventListener(UIEvent::SHOW_TIP, this, &TipManager::onShowTip);
    old->removeEventListener(UIEvent::HIDE_TIP, this, &TipManager::onHideTip);
  }
  s->addEventListener(UIEvent::SHOW_TIP, this, &TipManager::onShowTip);
  s->addEventListener(UIEvent::HIDE_TIP, this, &TipManager::onHideTip);
  listened_ = s->weak_from_this();
}

void TipManager::onShowTip(UIEvent& e) {
  // The timer covers by method, so a second show event replaces the pending tip and starts the
  // delay anew.
  App::timer().doOnce(MConfig::tipDelay, Handler(this, &TipManager::showTip), Args{e.data});
}

void TipManager::onHideTip(UIEvent&) { closeAll(); }

// An empty string or a value of another kind adds no content. A Handler has to add its own
// children to the layer, and closeAll removes them.
void TipManager::showTip(const rt::Value& tip) {
  if (tip.isString()) {
    if (!tip.str().empty()) defaultTipHandler.executeWith({tip});
  } else if (const Handler* h = HandlerValue::of(tip)) {
    h->execute();
  }
  if (MConfig::tipFollowMove) {
    // Skipped when this stage is already followed, so repeated tips add no second pair of
    // listeners.
    if (rt::Stage* s = stage(); s && followed_.lock().get() != s) {
      stopFollowing();
      s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TipManager::onStageMove);
      s->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TipManager::onStagePress);
      followed_ = s->weak_from_this();
    }
  }
  // Comes after the content is in, because the layer's size decides how far it may go.
  place();
}

void TipManager::onStageMove(rt::MouseEvent&) { place(); }

void TipManager::onStagePress(rt::MouseEvent&) { closeAll(); }

// Keeps the layer inside the stage: 800 wide, a tip of 120 and the pointer at 750 give 760, which
// is pulled back to 680.
void TipManager::place() {
  rt::Stage* s = stage();
  if (!s) return;
  double x = s->pointerX() + offsetX;
  double y = s->pointerY() + offsetY;
  const double w = width(), h = height();
  if (x < 0) x = 0;
  else if (x > s->stageWidth() - w) x = s->stageWidth() - w;
  if (y < 0) y = 0;
  else if (y > s->stageHeight() - h) y = s->stageHeight() - h;
  setX(x);
  setY(y);
}

void TipManager::stopFollowing() {
  if (auto s = followed_.lock()) {
    s->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TipManager::onStageMove);
    s->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TipManager::onStagePress);
  }
  // Reset even if the stage is gone, so that the next tip registers again.
  followed_.reset();
}

void TipManager::closeAll() {
  // An equal Handler makes an equal key, so this finds the timer that onShowTip started.
  App::timer().clearTimer(Handler(this, &TipManager::showTip));
  stopFollowing();
  removeChildren();
}

void TipManager::showDefaultTip(const std::string& text) {
  tipText_->setHtmlText(text);
  // Measured after the text is set, since the field sizes itself to it. A text of 100 by 20 gets a
  // box of 110 by 30, which leaves the field's 5 pixels on each side.
  const double tw = tipText_->width(), th = tipText_->height();
  auto& g = tipBox_->graphics();
  g.clear();
  g.lineStyle(1, Styles::tipBorderColor);
  g.beginFill(Styles::tipBgColor);
  g.drawRoundRect(0, 0, tw + 10, th + 10, 4, 4);
  g.endFill();
  addChild(tipBox_);
}

}  // namespace ulvar
