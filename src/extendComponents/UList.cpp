/*
 * Builds a grid of item renderers, one for each data item, and handles their clicks and selection.
 * Setting data runs changeItems, which gives back the old renderers, takes new ones through
 * getItemInstance, places them and lets changeItemsRender fill them. Callbacks run in the middle
 * of these passes and may set data again, so buildSerial_ tells a pass that it is out of date.
 * Derived lists replace single steps but share items_, container_ and the take cursor. A second
 * list type at the end makes its own placeholder records from a count.
 */
#include "extendComponents/UList.h"

#include <algorithm>

#include "funComponents/pool/LPoolFactory.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/LogManager.h"

namespace ulvar {

UList::UList() = default;
UList::~UList() = default;

const PropTable& UList::propertyTable() {
  static const PropTable table(&List::propertyTable(), {
      PropTable::prop("direction", &UList::setDirection),
      PropTable::prop("selectType", &UList::setSelectType),
      PropTable::prop("selectable", &UList::setSelectable),
      PropTable::prop("isAutoRemoveItems", &UList::setIsAutoRemoveItems),
      PropTable::prop("viewRectGrid", &UList::setViewRectGrid),
  });
  return table;
}

void UList::createChildren() {
  List::createChildren();
  // Renderers go into this sprite, not into the list itself. Derived lists also work on it
  // (UScaleScrollList hands it to its scroller), so their createChildren must call this one first.
  container_ = std::make_shared<LAbstractSprite>();
  addChild(container_);
  setBackGroud(true);
  setIsAutoRemoveItems(true);
}

void UList::setIsAutoRemoveItems(bool v) {
  isAutoRemoveItems_ = v;
  if (v) addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &UList::onRemoved);
  else removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &UList::onRemoved);
}

void UList::setViewRectGrid(const std::string& v) {
  // The grid text is only stored here; changeSize turns it into a clip, because that needs the
  // list's width and height.
  viewRectGrid_ = v;
  invalidateSize();
}

void UList::setArray(const rt::Value& v) {
  array_ = v.isNullish() ? rt::Value::array() : v;
  changeItems();
}

rt::Value UList::pair(const UItemRendererPtr& r, const rt::Value& v) { return rt::Value::array({rt::Value(r), v}); }

void UList::render(const UItemRendererPtr& r, const rt::Value& item) {
  if (renderHandler && r) Image::renderRow(*r, [&] { renderHandler.executeWith({rt::Value(r), item}); });
  sendEvent(UIEvent::LIST_RENDER, pair(r, item));
}

// Steps are in scaled pixels, while the list's own size is divided back by the scale. With an item
// 100 wide, itemScale 1, spaceX 5 and scaleX 2, stepX_ is 110, and three columns make the list 330
// / 2 = 165 wide. The gap after the last column is counted too.
bool UList::measureFirst(const UItemRendererPtr& r) {
  if (!r) return false;
  itemWidth_ = rt::toInt32(r->width() * itemScale());
  itemHeight_ = rt::toInt32(r->height() * itemScale());
  stepX_ = itemWidth_ + spaceX() * MConfig::scaleX;
  stepY_ = itemHeight_ + spaceY() * MConfig::scaleY;
  setWidth(repeatX() * stepX_ / MConfig::scaleX);
  setHeight(repeatY() * stepY_ / MConfig::scaleY);
  return true;
}

// Each turn of the loop takes the next renderer before testing k, so n items leave n + 1 renderers
// in items_. The last is a spare: it is not placed, has no click listener and gets no data. A null
// renderer ends the loop early.
void UList::changeItems() {
  if (!itemRender()) return;
  ++buildSerial_;
  removeAllItems();
  const int n = length();
  if (n == 0) return;
  takeCursor_ = -1;
  UItemRendererPtr r = getItemInstance();
  if (!measureFirst(r)) return;
  const bool vertical = direction_ == "vertical", horizontal = direction_ == "horizontal";
  if (vertical || horizontal) {
    for (int k = 0; k < n && r; ++k) {
      r->setName("item" + std::to_string(k));
      r->setScale(itemScale());
      // Vertical lists fill row by row: with repeatX 3, item 4 lands in column 1, row 1.
      // Horizontal lists fill column by column: with repeatY 2, item 5 lands in column 2, row 1.
      // The repeat count used must not be 0, as it is an integer divisor.
      if (vertical) r->setPosition((k % repeatX()) * stepX_, (k / repeatX()) * stepY_);
      else r->setPosition((k / repeatY()) * stepX_, (k % repeatY()) * stepY_);
      r->index = k;
      addEvents(r);
      container_->addChild(r);
      r = getItemInstance();
    }
  }
  changeItemsRender();
}

void UList::changeItemsRender() {
  // Copies: a render callback may set the list's data again ("load more"), which rebuilds it; this pass
  // then stops, the new build having filled its own renderers.
  const std::vector<UItemRendererPtr> items = items_;
  const rt::Value array = array_;
  const uint64_t serial = buildSerial_;
  // Taking the shorter length leaves out the spare renderer, and also covers a build that ran out
  // of renderers.
  const size_t n = std::min(array.length(), items.size());
  for (size_t i = 0; i < n && serial == buildSerial_; ++i) {
    const UItemRendererPtr& r = items[i];
    const rt::Value item = array.at(i);
    r->data = item;
    r->setDataSource(item);
    r->setSelected(false);
    render(r, item);
  }
}

// Advances the take cursor and reuses the renderer there if items_ still has one. UList's own
// build empties items_ first and so takes all from the pool, while lists that call clearItems get
// their kept renderers back. An object of the wrong class returns to the pool and gives null,
// logged once per list.
UItemRendererPtr UList::getItemInstance() {
  ++takeCursor_;
  UItemRendererPtr r;
  if (takeCursor_ < static_cast<int>(items_.size())) {
    r = items_[takeCursor_];
  } else {
    auto& pools = LPoolFactory::getInstance();
    rt::DisplayObjectPtr made = pools.getItem(LPoolFactory::poolClass(itemRender()));
    r = std::dynamic_pointer_cast<UItemRenderer>(made);
    if (!r) {
      pools.recycleItem(made.get());
      if (!reportedClass_)
        App::log().error("list " + name() + ": the renderer class " + itemRender().name + " is no item renderer");
      reportedClass_ = true;
      return nullptr;
    }
    items_.push_back(r);
  }
  // The renderer's own attributes are set first and the list's item attributes second, so the list
  // wins where both name the same property. Kept renderers go through this again at each build.
  updateAttributes(*r, r->comXml());
  updateAttributes(*r, itemXml());
  return r;
}

void UList::updateAttributes(Component& c, LayoutNode element) {
  if (!element) return;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    const std::string value = a.value();
    if (value == "true") c.setProperty(a.name(), true);
    else if (value == "false") c.setProperty(a.name(), false);
    else c.setProperty(a.name(), value);
  }
}

void UList::removeAllItems() {
  // A copy: a release callback may touch the list.
  auto all = items_;
  for (const auto& r : all) removeEvents(r);
  items_.clear();
}

// The release callback runs before the fields are reset, so it can still read the renderer's data.
// Afterwards the renderer and its slot record let go of each other, and position, size, visibility
// and scale are put back, so that the next user of the pooled renderer does not inherit them.
void UList::removeEvents(const UItemRendererPtr& r) {
  LPoolFactory::getInstance().recycleItem(r.get());
  r->removeEventListener(rt::MouseEvent::CLICK, this, &UList::itemClickHandler);
  if (releaseHandler) releaseHandler.executeWith({rt::Value(r), r->data});
  r->data = rt::Value();
  if (auto vo = r->itemVo()) {
    vo->item.reset();
    vo->data = rt::Value();
  }
  r->setPosition(0, 0);
  r->clearSize();
  r->setItemVo(nullptr);
  r->setDataSource(rt::Value());
  r->setVisible(true);
  if (rt::Container* p = r->parent()) p->removeChild(r.get());
  r->setScale(1);
}

void UList::addEvents(const UItemRendererPtr& r) {
  r->addEventListener(rt::MouseEvent::CLICK, this, &UList::itemClickHandler);
}

void UList::clearItems() {
  for (const auto& r : items_)
    if (rt::Container* p = r->parent()) p->removeChild(r.get());
}

UItemRendererPtr UList::rendererOf(const rt::MouseEvent& e) const {
  auto* d = dynamic_cast<UItemRenderer*>(e.currentTarget());
  if (!d) return nullptr;
  return std::static_pointer_cast<UItemRenderer>(d->shared_from_this());
}

// Runs the click callback first and selection second. A press that has dragged skips the callback;
// clickFilter holds back selection only, so the callback still hears clicks on filtered controls.
void UList::itemClickHandler(rt::MouseEvent& e) {
  UItemRendererPtr r = rendererOf(e);
  if (!r) return;
  auto* hit = dynamic_cast<rt::DisplayObject*>(e.target());
  if (clickHandler && !moved()) {
    auto click = std::make_shared<ListClickEvent>();
    click->currentTarget = r;
    if (hit) click->target = hit->shared_from_this();
    click->stageX = e.stageX;
    click->stageY = e.stageY;
    clickHandler.executeWith({rt::Value(click)});
  }
  if (!clickFilter.empty()) {
    // The control clicked is the nearest component from the hit object up to the renderer.
    for (rt::DisplayObject* d = hit; d && d != r.get(); d = d->parent()) {
      auto* c = dynamic_cast<Component*>(d);
      if (!c) continue;
      // Only the nearest component's var is tested. If a label component inside a filtered button
      // is hit, the label's name decides, not the button's.
      const std::string var = c->comXml().attribute("var").value();
      if (std::find(clickFilter.begin(), clickFilter.end(), var) != clickFilter.end()) return;
      break;
    }
  }
  if (selectable()) setItemSelected(r);
}

// The select callback runs for renderers that lose selection as well, so it must read the
// renderer's selected state. Only the SELECT event is limited to the chosen one.
void UList::select(const UItemRendererPtr& r, bool dispatchSelect) {
  if (selectHandler) selectHandler.executeWith({rt::Value(r), r->data});
  if (dispatchSelect) sendEvent(UIEvent::SELECT, pair(r, r->data));
  sendEvent(UIEvent::LIST_RENDER, pair(r, r->data));
}

void UList::setItemSelected(const UItemRendererPtr& r) {
  if (selectType_ == SINGLE) {
    auto all = items_;
    for (const auto& it : all) {
      it->setSelected(it == r);
      select(it, it == r);
    }
  } else if (selectType_ == MULTY) {
    // The search stops at the data length, so the spare renderer cannot be toggled.
    const size_t n = std::min(items_.size(), array_.length());
    auto end = items_.begin() + static_cast<std::ptrdiff_t>(n);
    if (std::find(items_.begin(), end, r) != end) {
      r->setSelected(!r->selected());
      select(r, true);
    }
  }
  if (selectionChangedHandler) selectionChangedHandler.executeWith({rt::Value(r), r->data});
}

void UList::setSelectedIndex(const std::vector<int>& positions) {
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->setSelected(std::find(positions.begin(), positions.end(), static_cast<int>(i)) != positions.end());
}

std::vector<rt::Value> UList::getSelectionsData() const {
  std::vector<rt::Value> out;
  for (const auto& r : getSelections()) out.push_back(r->data);
  return out;
}

std::vector<UItemRendererPtr> UList::getSelections() const {
  std::vector<UItemRendererPtr> out;
  const size_t n = array_.length();
  // With fewer renderers than data items, as after a failed build, the result is empty; the loop
  // below would otherwise read past items_.
  if (items_.size() < n) return out;
  for (size_t i = 0; i < n; ++i)
    if (items_[i]->selected()) out.push_back(items_[i]);
  return out;
}

void UList::removedHandler() {
  if (!isAutoRemoveItems_) return;
  // removeAllItems is virtual, so derived lists drop their records here too. The data is emptied
  // along with the renderers, and the list holds nothing until data is set again.
  removeAllItems();
  storeDataSource(rt::Value::array());
  array_ = rt::Value::array();
}

void UList::changeSize() {
  // An empty grid text clears the stored clip, which sends changeView back to the base class's
  // view.
  gridClip_ = viewRectGrid_.empty() ? std::nullopt : clipFromGrid(viewRectGrid_, width(), height());
  List::changeSize();
}

void UList::changeView() {
  if (isLimitView() && gridClip_) setScrollRect(*gridClip_);
  else List::changeView();
}

const PropTable& USelfRepeatList::propertyTable() {
  static const PropTable table(&UList::propertyTable(), {
      PropTable::prop("selfRepeatNum", &USelfRepeatList::setSelfRepeatNum),
  });
  return table;
}

void USelfRepeatList::createChildren() {
  // The base call switches automatic removal on, so switching it off has to come after it.
  UList::createChildren();
  // Its owners are item views that leave the stage each time their own list gives them back.
  setIsAutoRemoveItems(false);
}

void USelfRepeatList::setSelfRepeatNum(int n) {
  // Counts come from server records (stars): a bad one must not build without end.
  n = std::clamp(n, 0, kMaxRepeatNum);
  selfRepeatNum_ = n;
  rt::Value records = rt::Value::array();
  for (int i = 0; i < n; ++i) records.push(rt::Value::object({{"index", i}}));
  // Written directly, since setArray would build at once. A count of 3 gives the indexes 0, 1 and
  // 2; a negative count becomes 0 and gives an empty list.
  array_ = records;
  // changeItems is declared in UList, so the member pointer has UList's type, and the object is
  // cast to match it.
  callLater(Handler(static_cast<UList*>(this), &USelfRepeatList::changeItems));
}

}  // namespace ulvar
