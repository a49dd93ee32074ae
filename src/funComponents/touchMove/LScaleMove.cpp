/*
 * Scales and lays out a row of items from the position of an LTouchMove engine. The engine moves
 * the target and calls updateFun, which turns the position into a front item and a fraction,
 * scales the front and its neighbour, and has updateItemsPosition place the row. setItemSize
 * should come before addItems, because the base scales and the engine's length are computed there
 * from the sizes held at that moment. A tap goes through getIndex, which allows for the enlarged
 * front item, and back to the engine as a page.
 */
#include "funComponents/touchMove/LScaleMove.h"

#include <cmath>

#include "funComponents/touchMove/LDirection.h"
#include "runtime/display/Container.h"

namespace ulvar {

namespace {
/// To one decimal place, a half going up.
double oneDecimal(double v) { return std::isfinite(v) ? rt::roundHalfUp(v * 10) / 10.0 : 1; }
}  // namespace

LScaleMove::LScaleMove(std::shared_ptr<rt::DisplayObject> target, double itemW, double itemH, double gap,
                       const std::string& direction)
    : target_(target), direction_(direction), itemW_(rt::toInt32(itemW)), itemH_(rt::toInt32(itemH)),
      gap_(rt::toInt32(gap)) {
  engine_ = std::make_unique<LTouchMove>(target, 0, gap, 0, direction, [this] { updateFun(); });
  // The engine would take every page as equally long; clickHandler here replaces its tap handling,
  // and with both active one tap would ask for two moves.
  engine_->setAutoClickMove(false);
  setAutoClickMove(true);
}

LScaleMove::~LScaleMove() { setAutoClickMove(false); }

void LScaleMove::setAutoClickMove(bool v) {
  autoClickMove_ = v;
  auto t = target_.lock();
  if (!t) return;
  if (v) t->addEventListener(rt::MouseEvent::CLICK, this, &LScaleMove::clickHandler);
  else t->removeEventListener(rt::MouseEvent::CLICK, this, &LScaleMove::clickHandler);
}

void LScaleMove::setDirection(const std::string& d) {
  direction_ = d;
  engine_->setDirection(d);
}

// Items 100 wide with a gap of 10 give 110; without a valid axis the pitch is 0, which callers
// must not divide by.
int LScaleMove::pitch() const {
  if (LDirection::isHorizontal(direction_)) return itemW_ + gap_;
  if (LDirection::isVertical(direction_)) return itemH_ + gap_;
  return 0;
}

void LScaleMove::setItemSize(double w, double h, const std::string& direction, double endLen, double gap) {
  itemW_ = rt::toInt32(w);
  itemH_ = rt::toInt32(h);
  gap_ = rt::toInt32(gap);
  // Comes before pitch(), which reads direction_ to choose between width and height.
  setDirection(direction);
  if (LDirection::isHorizontal(direction_) || LDirection::isVertical(direction_)) {
    engine_->setGap(pitch());
    engine_->setEndLen(endLen);
  }
}

void LScaleMove::addItems(std::vector<LItemVoPtr> records) {
  items_.clear();
  data_.clear();
  auto t = target_.lock();
  for (auto& rec : records) {
    // A record without an item still gets an entry, so items_ and data_ share their indexes.
    ItemData d;
    if (rec->item) {
      if (rec->active && t) {
        if (auto* box = dynamic_cast<rt::Container*>(t.get())) box->addChild(rec->item);
      }
      // An item 300 wide shown at 100 gets 0.3; a zero width makes the quotient non-finite, and
      // oneDecimal returns 1.
      d.baseScaleX = oneDecimal(itemW_ / rec->item->width());
      d.baseScaleY = oneDecimal(itemH_ / rec->item->height());
    }
    items_.push_back(std::move(rec));
    data_.push_back(d);
  }
  // The length is the travel to the last item, not the size of the row: 5 items at pitch 110 give
  // 440.
  engine_->setMaxLen((static_cast<double>(items_.size()) - 1) * pitch());
  updateFun();
}

void LScaleMove::removeAll() {
  items_.clear();
  data_.clear();
}

// Indexes outside the list are ignored, so updateFun may pass k + 1 when the last item is in
// front.
void LScaleMove::scaleItem(int i, double s) {
  if (i < 0 || i >= static_cast<int>(items_.size())) return;
  const LItemVoPtr& rec = items_[i];
  if (!rec->active || !rec->item) return;
  rec->item->setScaleX(data_[i].baseScaleX * s);
  rec->item->setScaleY(data_[i].baseScaleY * s);
}

void LScaleMove::updateFun() {
  if (items_.empty()) return;
  const double c = engine_->position();
  const double d = pitch();
  const double s = scaleNum;
  // At position -165 with pitch 110, r is 1.5, so item 1 is the front and f is 0.5. With scaleNum
  // 2 both it and item 2 get 1.5, and the two factors add up to 3 at any fraction.
  const double r = d == 0 ? 0 : std::abs(c / d);
  const int k = rt::toInt32(r);
  const double f = r - k;
  if (c < 0) {
    scaleItem(k, s - f * (s - 1));
    scaleItem(k + 1, 1 + f * (s - 1));
    updateItemsPosition(k, k + 1, c);
  } else {
    // Pulled past the start, the front shrinks with the distance: 55 of a pitch of 110 gives 1.5
    // for scaleNum 2, and a full pitch gives 1.
    scaleItem(0, c < d ? s - (c / d) * (s - 1) : 1);
    scaleItem(1, 1);
    updateItemsPosition(0, 1, c);
  }
}

void LScaleMove::updateItemsPosition(int a, int b, double c) {
  const bool horizontal = LDirection::isHorizontal(direction_);
  if (!horizontal && !LDirection::isVertical(direction_)) return;
  const int n = static_cast<int>(items_.size());
  const double d = pitch();
  const double along = horizontal ? itemW_ : itemH_;
  // For an item length of 100, position 30 starts the row at 30, 150 starts it at 100, and -40
  // starts it at 0.
  double coord = c >= 0 && c < along ? c : (c >= along ? along : 0);
  auto place = [&](int j) {
    const LItemVoPtr& rec = items_[j];
    if (!rec->active || !rec->item) return;
    rt::DisplayObject& o = *rec->item;
    // Centred across the axis on a band as wide as an unscaled item.
    if (horizontal) {
      // At height 100 and scaleY 2, y becomes -50: the item spans -50 to 150 and its middle stays
      // at 50.
      o.setX(coord);
      o.setY(o.height() * (1 - o.scaleY()) * 0.5);
    } else {
      o.setY(coord);
      o.setX(o.width() * (1 - o.scaleX()) * 0.5);
    }
  };
  auto shown = [&](int j) {
    const LItemVoPtr& rec = items_[j];
    // A missing item takes the room of an unscaled one, so those after it keep their places.
    if (!rec->item) return d - gap_;
    return horizontal ? rec->item->width() * rec->item->scaleX() : rec->item->height() * rec->item->scaleY();
  };
  if (a < n) {
    for (int j = 0; j < a; ++j) {
      scaleItem(j, 1);
      place(j);
      coord += d;
    }
    place(a);
    coord += shown(a) + gap_;
  }
  if (b < n) {
    place(b);
    coord += shown(b) + gap_;
    for (int j = b + 1; j < n; ++j) {
      // The scale is reset before placing, because place() centres by the current scale.
      scaleItem(j, 1);
      place(j);
      coord += d;
    }
  }
}

int LScaleMove::getIndex(double x, double y) const {
  const bool horizontal = LDirection::isHorizontal(direction_);
  if (!horizontal && !LDirection::isVertical(direction_)) return 0;
  const double d = pitch();
  if (d == 0) return 0;
  const double c = engine_->position();
  const int base = rt::toInt32(std::abs(c / d));
  const double size = horizontal ? itemW_ : itemH_;
  // The front's enlarged length plus the gap: 100 at scaleNum 2 with gap 10 gives 210. A point at
  // 250 is then 40 into the next item, so the result is base + 1.
  const double p = size * scaleNum + gap_;
  const double v = horizontal ? x : y;
  if (v < 0) {
    // Before the front, the gap lies next to it: with gap 10 and pitch 110, -5 falls in the gap
    // and -30 in item base - 1.
    const int m = rt::toInt32(std::abs(std::fmod(v, d)));
    if (gap_ <= m && m <= d) return base + rt::toInt32(v / d) - 1;
  } else if (v <= p) {
    return base;
  } else {
    const int m = rt::toInt32(std::fmod(v - p, d));
    if (m <= size) return base + rt::toInt32((v - p) / d) + 1;
  }
  // A gap between two items other than the front's.
  return 0;
}

void LScaleMove::clickHandler(rt::MouseEvent& e) {
  if (engine_->isMoving() || engine_->moved()) return;
  auto t = target_.lock();
  if (!t) return;
  const rt::Point local = t->globalToLocal({e.stageX, e.stageY});
  // The front item starts at the scrolled distance in the target's space; subtracting it makes
  // getIndex measure from the front. Only the coordinate on the axis is used there.
  const double c = std::abs(engine_->position());
  engine_->moveTo(getIndex(local.x - c, local.y - c));
}

}  // namespace ulvar
