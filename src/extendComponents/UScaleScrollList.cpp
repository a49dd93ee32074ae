/*
 * Provides two lists whose items are laid out and moved by LScaleMove instead of a fixed grid. The
 * first lets UList build one renderer for each item, then wraps them in records for the scroller.
 * The second makes a record for each item but shares a small ring of renderers, moved along by
 * pageIndexChangeFun and filled by rendererItems. In both, the scroller gets its records only
 * after the rows have been filled, and a build gives up when buildSerial_ shows that a callback
 * has started a newer one.
 */
#include "extendComponents/UScaleScrollList.h"

#include <algorithm>

#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/managers/TimerManager.h"

namespace ulvar {

UScaleScrollList::UScaleScrollList() = default;
UScaleScrollList::~UScaleScrollList() = default;

const PropTable& UScaleScrollList::propertyTable() {
  static const PropTable table(&UList::propertyTable(), {
      PropTable::prop("scaleNum", &UScaleScrollList::setScaleNum),
      PropTable::prop("enableMove", &UScaleScrollList::setEnableMove),
      PropTable::prop("redundancyMove", &UScaleScrollList::setRedundancyMove),
      PropTable::prop("movedRange", &UScaleScrollList::setMovedRange),
      PropTable::prop("autoClickMove", &UScaleScrollList::setAutoClickMove),
      PropTable::prop("direction", &UScaleScrollList::setDirection),
  });
  return table;
}

void UScaleScrollList::createChildren() {
  UList::createChildren();
  // The container exists only after the base call, and the scroller is built on it.
  scaleMove_ = std::make_unique<LScaleMove>(container_);
  engine().setMouseArea(this);
}

void UScaleScrollList::setDirection(const std::string& v) {
  UList::setDirection(v);
  // The direction may be set before the scroller exists. Nothing is lost then, since each build
  // passes direction() to setItemSize.
  if (scaleMove_) scaleMove_->setDirection(v);
}

void UScaleScrollList::changeItems() {
  const uint64_t serial = buildSerial_;
  UList::changeItems();
  // One build adds exactly 1 to the serial. Starting from 4, a plain build ends at 5; a 6 means
  // that a callback set data during the pass, and that inner build has already given the scroller
  // its records.
  if (buildSerial_ > serial + 1) return;  // a render callback built the list anew
  const int n = length();
  if (n == 0 || items_.empty()) {
    scaleMove_->removeAll();
    return;
  }
  const UItemRendererPtr first = items_[0];
  const double s = scaleMove_->scaleNum;
  // The scroller takes the size before enlargement: a renderer 200 wide with scaleNum 2 goes in as
  // 100. Only the gap along the scroll direction is passed.
  scaleMove_->setItemSize(first->width() / s, first->height() / s, direction(), 0, horizontal() ? spaceX() : spaceY());
  commitSize();
  std::vector<LItemVoPtr> records;
  // Stops at the data length, so the spare renderer from UList's build gets no record.
  for (int k = 0; k < n && k < static_cast<int>(items_.size()); ++k) {
    auto rec = std::make_shared<LItemVo>();
    rec->active = true;
    rec->item = items_[k];
    rec->data = items_[k]->data;
    records.push_back(rec);
  }
  scaleMove_->addItems(std::move(records));
  // New data starts at the first item, whatever page was showing before.
  engine().setPageIndex(0);
}

const PropTable& URepeatScaleScrollList::propertyTable() {
  static const PropTable table(&UScaleScrollList::propertyTable(), {
      PropTable::prop("beforeExtraNum", &URepeatScaleScrollList::setBeforeExtraNum),
      PropTable::prop("afterExtraNum", &URepeatScaleScrollList::setAfterExtraNum),
  });
  return table;
}

void URepeatScaleScrollList::createChildren() {
  UScaleScrollList::createChildren();
  // The engine belongs to the scroller, which the base call creates, so the handler can only be
  // set afterwards.
  engine().pageIndexChangeHandler = Handler(this, &URepeatScaleScrollList::pageIndexChangeFun);
}

void URepeatScaleScrollList::stopTimer() { App::timer().clearTimer(Handler(this, &URepeatScaleScrollList::rendererItems)); }

void URepeatScaleScrollList::changeItems() {
  if (!itemRender()) return;
  const uint64_t serial = ++buildSerial_;
  // A fill still waiting from the previous build is dropped before the records it would draw are
  // replaced.
  stopTimer();
  clearItems();
  takeCursor_ = -1;
  records_.clear();
  first_ = last_ = 0;
  const int count = length();
  if (count > 0) {
    UItemRendererPtr r = getItemInstance();
    if (r) {
      itemWidth_ = rt::toInt32(r->width() * itemScale());
      itemHeight_ = rt::toInt32(r->height() * itemScale());
      setWidth(repeatX() * (itemWidth_ + spaceX()) / MConfig::scaleX);
      setHeight(repeatY() * (itemHeight_ + spaceY()) / MConfig::scaleY);
      const double s = scaleMove_->scaleNum;
      // The width includes itemScale, the height is the view's own: as the deck editor's numbers need.
      scaleMove_->setItemSize(itemWidth_ / s, r->height() / s, direction(), 0, horizontal() ? spaceX() : spaceY());
      const int n = visibleNum() + beforeExtraNum_ + afterExtraNum_;
      for (int j = 0; j < n && r; ++j) {
        r->setScale(itemScale());
        addEvents(r);
        r = getItemInstance();
      }
      // With 5 visible and 1 extra on each side, n is 7 and the ring holds 8, so record 9 uses
      // renderer 1. A window has at most 7 records, so no two live records share a renderer.
      const size_t ring = std::min(items_.size(), static_cast<size_t>(n + 1));
      for (int k = 0; k < count; ++k) {
        auto rec = std::make_shared<LItemVo>();
        // The renderer is not bound to the record here. The first window pass sees the difference,
        // binds it and runs the init callback.
        if (ring > 0) rec->item = items_[k % ring];
        rec->data = array_.at(k);
        records_.push_back(rec);
      }
    }
  } else {
    removeAllItems();
  }
  commitSize();
  // Each step calls owners, and an owner may set the data again: the newer build has done the rest.
  pageIndexChangeFun(0);
  if (serial != buildSerial_) return;
  // Filled at once, without waiting for the timer that the window pass has just started.
  rendererItems();
  if (serial != buildSerial_) return;
  // The scroller gets all records, not just the live ones, because the active flags change as the
  // window moves.
  scaleMove_->addItems(records_);
  engine().setPageIndex(0);
}

void URepeatScaleScrollList::pageIndexChangeFun(int page) {
  const int count = static_cast<int>(records_.size());
  // The page past the last item has no slot of its own: no step, so owners never see an index past their data.
  // Empty data has page 0 all the same, so owners hear of it.
  if (page < 0 || page > count || (page == count && count > 0)) return;
  // With the same numbers, page 3 makes records 2 to 8 live. Page 0 has nothing before it and
  // gives only 0 to 5, since the end is counted from the page and not from the start of the
  // window.
  const int first = std::max(0, page - beforeExtraNum_);
  const int last = std::min(page + visibleNum() + afterExtraNum_, count);
  for (int k = first_; k < last_ && k < count; ++k)
    if (k < first || k >= last) records_[k]->active = false;
  // Copies: an init callback may set the data again, which rebuilds the records; this pass then ends.
  const std::vector<LItemVoPtr> records = records_;
  const uint64_t serial = buildSerial_;
  first_ = first;
  last_ = last;
  for (int k = first; k < last; ++k) {
    const LItemVoPtr rec = records[k];
    rec->active = true;
    auto r = std::static_pointer_cast<UItemRenderer>(rec->item);
    if (!r) continue;
    // A renderer still on its old record is left as it is, so the init callback runs only for
    // slots that enter the window or come from a new build.
    if (r->itemVo() != rec) {
      r->setItemVo(rec);
      r->data = rec->data;
      if (initHandler) initHandler.executeWith({rt::Value(r), rec->data});
      if (serial != buildSerial_) return;
    }
    addEvents(r);
    container_->addChild(r);  // on top: later slots lie above earlier ones
  }
  // Owners hear of the page after its renderers are bound and on stage, but before the delayed
  // fill.
  if (pageChangeHandler) pageChangeHandler.executeWith({page});
  if (serial != buildSerial_) return;
  App::timer().doOnce(kRenderDelayMs, Handler(this, &URepeatScaleScrollList::rendererItems), std::nullopt, true,
                      lifeToken());
}

void URepeatScaleScrollList::rendererItems() {
  // Copies: a render callback may set the data again; the new build then draws its own slots.
  const std::vector<LItemVoPtr> records = records_;
  const uint64_t serial = buildSerial_;
  const int count = static_cast<int>(records.size());
  for (int k = first_; k < last_ && k < count; ++k) {
    const LItemVoPtr rec = records[k];
    auto r = std::static_pointer_cast<UItemRenderer>(rec->item);
    // Binding is left to pageIndexChangeFun; this pass only draws slots that are live and have a
    // renderer.
    if (!rec->active || !r) continue;
    if (renderHandler) Image::renderRow(*r, [&] { renderHandler.executeWith({rt::Value(r), rec->data}); });
    if (serial != buildSerial_) return;
    // The record keeps the selection while its renderer serves other items, so it is copied back
    // at each fill.
    r->setSelected(rec->selected);
    if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  }
}

std::vector<rt::Value> URepeatScaleScrollList::getSelectionsData() const {
  std::vector<rt::Value> out;
  // Records can be fewer than the data items when no renderer could be made; the result is then
  // empty, and the loop does not index past the records.
  if (records_.size() < static_cast<size_t>(length())) return out;
  for (int k = 0; k < length(); ++k)
    if (records_[k]->selected) out.push_back(records_[k]->data);
  return out;
}

std::vector<UItemRendererPtr> URepeatScaleScrollList::getSelections() const {
  std::vector<UItemRendererPtr> out;
  if (records_.size() < static_cast<size_t>(length())) return out;
  for (int k = 0; k < length(); ++k)
    if (records_[k]->selected && records_[k]->item)
      out.push_back(std::static_pointer_cast<UItemRenderer>(records_[k]->item));
  return out;
}

// Records drop their renderers first, then the base class returns these to the pool, and last the
// scroller, which was given the same records, is emptied.
void URepeatScaleScrollList::removeAllItems() {
  for (const auto& rec : records_) {
    rec->item.reset();
    rec->data = rt::Value();
  }
  UScaleScrollList::removeAllItems();
  scaleMove_->removeAll();
}

void URepeatScaleScrollList::removedHandler() {
  // The delayed fill is cancelled before the base class can release the renderers it would draw.
  stopTimer();
  UScaleScrollList::removedHandler();
}

}  // namespace ulvar
