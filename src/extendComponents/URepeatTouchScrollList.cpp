/*
 * Shows long data with a few renderers by giving each item a light record and sharing the
 * renderers among the records. changeItems makes the records and assigns renderers to them in a
 * repeating ring. When the scroll engine reports a new line, pageIndexChangeFun moves the live
 * window, binds and places its renderers, and starts a timer for rendererItems, which fills them.
 * Owner callbacks run inside all these steps and may set new data, so each pass compares
 * buildSerial_ after calling out and stops if a newer build has taken over.
 */
#include "extendComponents/URepeatTouchScrollList.h"

#include <algorithm>

#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/managers/TimerManager.h"

namespace ulvar {

const PropTable& URepeatTouchScrollList::propertyTable() {
  static const PropTable table(&UTouchScrollList::propertyTable(), {
      PropTable::prop("beforeExtraNum", &URepeatTouchScrollList::setBeforeExtraNum),
      PropTable::prop("afterExtraNum", &URepeatTouchScrollList::setAfterExtraNum),
  });
  return table;
}

void URepeatTouchScrollList::createChildren() {
  UTouchScrollList::createChildren();
  // From here on the engine drives the window: its line changes arrive in pageIndexChangeFun.
  engine_->pageIndexChangeHandler = Handler(this, &URepeatTouchScrollList::pageIndexChangeFun);
}

// Lines run across the scroll direction, so a horizontal list counts columns and a vertical one
// rows.
int URepeatTouchScrollList::visibleLines() const { return direction() == "horizontal" ? repeatX() : repeatY(); }

// The most records that are live at once. One extra line before, 4 visible and 1 after, with 3
// items each, give 6 * 3 = 18.
int URepeatTouchScrollList::windowSize() const {
  return (beforeExtraNum_ + visibleLines() + afterExtraNum_) * perLine();
}

// This handler must name the same object and method as the one given to doOnce in
// pageIndexChangeFun, or the pending fill is not found.
void URepeatTouchScrollList::stopTimer() { App::timer().clearTimer(Handler(this, &URepeatTouchScrollList::rendererItems)); }

void URepeatTouchScrollList::changeItems() {
  const uint64_t serial = ++buildSerial_;
  if (itemRender()) {
    stopTimer();
    // Kept renderers leave the stage but stay in items_, and with the cursor back at -1
    // getItemInstance hands them out again before asking the pool.
    clearItems();
    takeCursor_ = -1;
    records_.clear();
    first_ = end_ = 0;
    const int n = length();
    if (n > 0) {
      UItemRendererPtr r = getItemInstance();
      if (r) {
        const bool horizontal = direction() == "horizontal";
        itemWidth_ = rt::toInt32(r->width() * itemScale());
        itemHeight_ = rt::toInt32(r->height() * itemScale());
        stepX_ = rt::toInt32(spaceX() * MConfig::scaleX + itemWidth_);
        stepY_ = rt::toInt32(spaceY() * MConfig::scaleY + itemHeight_);
        setWidth(repeatX() * stepX_ / MConfig::scaleX);
        setHeight(repeatY() * stepY_ / MConfig::scaleY);
        // The engine gets the same whole-pixel step that places the rows, so its lines and the
        // renderers' positions agree.
        const int gap = horizontal ? stepX_ : stepY_;
        engine_->setGap(gap);
        engine_->setMaxLen(static_cast<double>(gap) * linesFor(n, perLine()));
        engine_->setEndLen(horizontal ? width() : height());
        engine_->setDirection(direction());
        const int m = windowSize();
        for (int j = 0; j < m && r; ++j) {
          r->setScale(itemScale());
          addEvents(r);
          r = getItemInstance();
        }
        // The ring has one renderer more than the window. With a window of 18 it has 19, so record
        // 30 uses renderer 30 % 19 = 11. Any 18 records in a row therefore have different
        // renderers. Renderers left over from an earlier, larger window are not used.
        const size_t ring = items_.size() < static_cast<size_t>(m + 1) ? items_.size() : static_cast<size_t>(m + 1);
        records_.reserve(n);
        for (int k = 0; k < n; ++k) {
          auto rec = std::make_shared<LItemVo>();
          rec->data = array_.at(k);
          if (ring > 0) {
            const UItemRendererPtr& owner = items_[k % ring];
            rec->item = owner;
            // Each renderer ends up bound to the last record that maps to it. When the data fits
            // in the ring, that is already its only record, and pageIndexChangeFun then has
            // nothing to rebind.
            owner->setItemVo(rec);
            owner->data = rec->data;
          }
          records_.push_back(rec);
        }
        lastLine_ = std::max(0, n / perLine() + 1 - visibleLines());
      }
    } else {
      removeAllItems();
    }
  }
  commitSize();
  int line = engine_->pageIndex();
  // New data that ends before the current line: show its end rather than rows past it.
  if (!records_.empty()) line = std::min(line, engine_->endPage());
  // Each step calls owners, and an owner may set the data again: the newer build has done the rest.
  pageIndexChangeFun(line);
  if (serial != buildSerial_) return;
  engine_->setPageIndex(line);
  if (serial != buildSerial_) return;
  // Fills the rows now; the timer started by pageIndexChangeFun would leave them unfilled until
  // its delay is over.
  update();
}

void URepeatTouchScrollList::pageIndexChangeFun(int line) {
  if (line < 0 || line > lastLine_) return;
  const int count = static_cast<int>(records_.size());
  const int pl = perLine();
  const int first = std::max(0, (line - beforeExtraNum_) * pl);
  const int end = std::min(first + windowSize(), count);
  // Only the records of the old window can be active: the pass costs the window, not the data length.
  for (int k = first_; k < end_ && k < count; ++k)
    if (k < first || k >= end) records_[k]->active = false;
  const bool horizontal = direction() == "horizontal";
  // Copies: an init callback may set the data again, which rebuilds the records; this pass then ends.
  const std::vector<LItemVoPtr> records = records_;
  const uint64_t serial = buildSerial_;
  first_ = first;
  end_ = end;
  for (int k = first; k < end; ++k) {
    const LItemVoPtr rec = records[k];
    rec->active = true;
    auto r = std::static_pointer_cast<UItemRenderer>(rec->item);
    if (!r) continue;
    // Only a renderer that moves to another record is bound again and passed to the init callback;
    // one that stays in the window keeps its content.
    if (r->itemVo() != rec) {
      r->setItemVo(rec);
      r->data = rec->data;
      r->setScale(itemScale());
      if (initHandler) initHandler.executeWith({rt::Value(r), rec->data});
      if (serial != buildSerial_) return;
    }
    if (horizontal) r->setPosition((k / repeatY()) * stepX_, (k % repeatY()) * stepY_);
    else r->setPosition((k % repeatX()) * stepX_, (k / repeatX()) * stepY_);
    addEvents(r);
    container_->addChild(r);
  }
  if (pageChangeHandler) pageChangeHandler.executeWith({line});
  if (serial != buildSerial_) return;
  App::timer().doOnce(kRenderDelayMs, Handler(this, &URepeatTouchScrollList::rendererItems), std::nullopt, true,
                      lifeToken());
}

void URepeatTouchScrollList::rendererItems() {
  // Copies: a render callback may set the data again; the new build then fills its own slots.
  const std::vector<LItemVoPtr> records = records_;
  const uint64_t serial = buildSerial_;
  const int count = static_cast<int>(records.size());
  for (int k = first_; k < end_ && k < count && serial == buildSerial_; ++k) {
    const LItemVoPtr rec = records[k];
    auto r = std::static_pointer_cast<UItemRenderer>(rec->item);
    if (!rec->active || !r) continue;
    r->setItemVo(rec);
    r->data = rec->data;
    if (renderHandler) Image::renderRow(*r, [&] { renderHandler.executeWith({rt::Value(r), rec->data}); });
    if (serial != buildSerial_) return;
    // A renderer serves many records in turn, so its selected state has to come from the record.
    // The select callback runs for unselected rows too.
    r->setSelected(rec->selected);
    if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  }
}

int URepeatTouchScrollList::liveIndexOf(const UItemRenderer* r) const {
  const int count = static_cast<int>(records_.size());
  for (int k = first_; k < end_ && k < count; ++k)
    if (records_[k]->active && records_[k]->item.get() == r) return k;
  return -1;
}

// In single mode the live renderers are all cleared first, the clicked one included, so its select
// callback runs twice and ends on selected. Records outside the window only lose their flag, as
// they have no renderer of their own to redraw.
void URepeatTouchScrollList::setItemSelected(const UItemRendererPtr& r) {
  if (selectType() == SINGLE) {
    for (const auto& rec : records_) rec->selected = false;
    const int count = static_cast<int>(records_.size());
    for (int k = first_; k < end_ && k < count; ++k) {
      auto live = std::static_pointer_cast<UItemRenderer>(records_[k]->item);
      if (!records_[k]->active || !live) continue;
      live->setSelected(false);
      if (selectHandler) selectHandler.executeWith({rt::Value(live), live->data});
    }
    r->setSelected(true);
    if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  } else if (selectType() == MULTY) {
    r->setSelected(!r->selected());
    if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  }
  const int k = liveIndexOf(r.get());
  // Stored directly, because setSelectedIndex would run the callbacks again and, in multiple mode,
  // toggle the renderer back.
  if (k >= 0) selectedIndex_ = k;
  if (selectionChangedHandler) selectionChangedHandler.executeWith({rt::Value(r), r->data});
}

// The index is stored even when it is out of range, but then no renderer changes. In single mode
// an index outside the window unselects all live renderers; in multiple mode only a live index has
// an effect, and it toggles.
void URepeatTouchScrollList::setSelectedIndex(int v) {
  selectedIndex_ = v;
  const int count = static_cast<int>(records_.size());
  if (v < 0 || v >= count) return;
  const bool live = v >= first_ && v < end_ && records_[v]->active;
  if (selectType() == SINGLE) {
    for (int k = first_; k < end_ && k < count; ++k) {
      auto r = std::static_pointer_cast<UItemRenderer>(records_[k]->item);
      if (!records_[k]->active || !r) continue;
      r->setSelected(k == v);
      if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
    }
  } else if (selectType() == MULTY && live && records_[v]->item) {
    auto r = std::static_pointer_cast<UItemRenderer>(records_[v]->item);
    r->setSelected(!r->selected());
    if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  }
}

std::vector<rt::Value> URepeatTouchScrollList::getSelectionsData() const {
  std::vector<rt::Value> out;
  if (records_.size() < static_cast<size_t>(length())) return out;
  for (const auto& rec : records_)
    if (rec->selected) out.push_back(rec->data);
  return out;
}

std::vector<UItemRendererPtr> URepeatTouchScrollList::getSelections() const {
  std::vector<UItemRendererPtr> out;
  for (const auto& rec : records_)
    if (rec->selected && rec->item) out.push_back(std::static_pointer_cast<UItemRenderer>(rec->item));
  return out;
}

void URepeatTouchScrollList::removeAllItems() {
  // The records let go of the renderers before these return to the pool, where another list may
  // take them. The release callback still gets its data, which it reads from the renderer.
  for (const auto& rec : records_) {
    rec->item.reset();
    rec->data = rt::Value();
  }
  UTouchScrollList::removeAllItems();
}

void URepeatTouchScrollList::removedHandler() {
  // The pending fill is cancelled first, even when automatic removal is off and the base class
  // then keeps the renderers.
  stopTimer();
  UTouchScrollList::removedHandler();
}

}  // namespace ulvar
