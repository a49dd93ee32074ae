/*
 * Keeps modeless dialogs in box_ and modal ones in mask_, which is on display only while a modal
 * dialog is open. The dimming bitmap remains a child of mask_ throughout and is moved to lie just
 * under the top modal dialog. Stage resizes stretch both boxes and the dimming, and centre the
 * dialogs again.
 */
#include "ulvar/core/managers/DialogManager.h"

#include "runtime/display/Stage.h"
#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

DialogManager::DialogManager()
    : box_(make<Box>()), mask_(make<Box>()), maskBg_(ObjectUtils::createBitmap(10, 10, 0x000000, 0.4)) {
  mask_->addChild(maskBg_);
  addChild(box_);
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &DialogManager::onAddedToStage);
}

DialogManager::~DialogManager() {
  if (auto s = listened_.lock()) s->removeEventListener(rt::Event::RESIZE, this, &DialogManager::onResize);
}

void DialogManager::centre(Component& dialog) const {
  auto* d = dynamic_cast<IDialog*>(&dialog);
  rt::Stage* s = stage();
  // Off the stage nothing is centred; onAddedToStage makes up for it through onResize.
  if (!d || !d->popupCenter() || !s) return;
  dialog.setX((s->stageWidth() - dialog.width()) * 0.5);
  dialog.setY((s->stageHeight() - dialog.height()) * 0.5);
}

void DialogManager::show(const ComponentPtr& dialog, bool closeOther) {
  if (closeOther) box_->removeAll();
  centre(*dialog);
  box_->addChild(dialog);
}

void DialogManager::popup(const ComponentPtr& dialog, bool closeOther) {
  if (closeOther) mask_->removeAllChild(maskBg_.get());
  centre(*dialog);
  mask_->addChild(dialog);
  // Placed directly under the new dialog, the mask also dims modal dialogs opened earlier.
  mask_->insertBelow(maskBg_, dialog.get());
  addChild(mask_);
}

void DialogManager::close(Component* dialog) {
  if (!dialog) return;
  dialog->removeFromContainer();
  // The count includes maskBg_, so more than 1 means a modal dialog is still open.
  if (mask_->numChildren() > 1) {
    auto top = mask_->getChildAt(mask_->numChildren() - 1);
    // Closing the top dialog can leave the mask uppermost; the child below it is then the new top
    // dialog.
    if (top.get() == maskBg_.get()) top = mask_->getChildAt(mask_->numChildren() - 2);
    mask_->insertBelow(maskBg_, top.get());
  } else if (mask_->parent() == this) {
    removeChild(mask_.get());
  }
}

void DialogManager::closeAll() {
  box_->removeAll();
  mask_->removeAllChild(maskBg_.get());
  if (mask_->parent() == this) removeChild(mask_.get());
}

void DialogManager::onAddedToStage() {
  rt::Stage* s = stage();
  // Returning to the same stage adds no second listener; a different stage takes over from the old
  // one.
  if (s && listened_.lock().get() != s) {
    if (auto old = listened_.lock()) old->removeEventListener(rt::Event::RESIZE, this, &DialogManager::onResize);
    s->addEventListener(rt::Event::RESIZE, this, &DialogManager::onResize);
    listened_ = s->weak_from_this();
  }
  // Sizes everything at once, without waiting for the first resize.
  onResize();
}

void DialogManager::onResize() {
  rt::Stage* s = stage();
  if (!s) return;
  const double w = s->stageWidth(), h = s->stageHeight();
  box_->setSize(w, h);
  mask_->setSize(w, h);
  for (auto* b : {box_.get(), mask_.get()})
    for (const auto& child : b->children())
      if (auto* c = dynamic_cast<Component*>(child.get())) centre(*c);
  maskBg_->setWidth(w);
  maskBg_->setHeight(h);
}

}  // namespace ulvar
