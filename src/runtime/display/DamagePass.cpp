#include "runtime/display/DamagePass.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {

// Resampled bitmaps spread up to half a source pixel past their edges (soft edges, smoothing); a whole-pixel
// translation lands every pixel where it is.
double spreadOf(const Matrix& m) {
  if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)) return 0;
  return 1 + 0.5 * std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

}  // namespace

struct DamagePass::Walk {
  bool scanAll;
  std::vector<PixelBox>& out;

  void add(const PixelBox& b) {
    if (!b.isEmpty()) out.push_back(b);
  }

  // toStage maps o's local space to stage pixels; clip is what its parent lets it cover. recordOnly: an
  // ancestor already damaged all it covers, so only where things land is recorded.
  void visit(DisplayObject& o, const Matrix& toStage, const PixelBox& clip, bool recordOnly) {
    const uint8_t ch = o.changes_;
    o.changes_ = 0;
    if (!recordOnly && !ch && !scanAll) return;  // nothing below changed: it lands as it did
    if (!o.visible_ || o.alpha_ <= 0) {
      if (!recordOnly) add(o.drawn_);
      o.drawn_ = o.drawnOwn_ = o.lost_ = {};
      return;
    }
    const bool whole = recordOnly || (ch & DisplayObject::kPlaced);
    const size_t mark = out.size();
    if (!whole) {
      if (ch & DisplayObject::kLost) add(o.lost_);
    } else if (!recordOnly) {
      add(o.drawn_);
    }
    o.lost_ = {};

    PixelBox inner = clip;
    if (o.scrollRect_) inner = inner.intersection(PixelBox::covering(toStage.transformRect(*o.scrollRect_)));

    const uint64_t stamp = o.contentStamp();
    if (whole || (ch & DisplayObject::kContent) || stamp != o.drawnStamp_) {
      const Rect own = o.contentBounds();
      PixelBox now = own.isEmpty() ? PixelBox{}
                                   : PixelBox::covering(toStage.transformRect(own), spreadOf(toStage)).intersection(inner);
      if (!whole) {
        add(o.drawnOwn_);
        add(now);
      }
      o.drawnOwn_ = now;
    }
    o.drawnStamp_ = stamp;

    PixelBox sub = o.drawnOwn_;
    for (auto& k : o.childNodes()) {
      visit(*k, k->matrix().then(toStage), inner, whole);
      sub = sub.unite(k->drawn_);
    }
    if (!o.filters_.empty() && !sub.isEmpty()) {
      Rect r = sub.toRect();
      for (auto& f : o.filters_) r = f->extend(r);
      sub = PixelBox::covering(r).intersection(clip);
      // Any change inside a filtered object can show anywhere the filter reaches.
      if (!whole && out.size() > mark) {
        out.resize(mark);
        add(o.drawn_);
        add(sub);
      }
    }
    if (whole && !recordOnly) add(sub);
    o.drawn_ = sub;
  }
};

void DamagePass::collect(DisplayObject& root, const PixelBox& bounds, bool scanAll, bool everything,
                         std::vector<PixelBox>& out) {
  const uint8_t ch = root.changes_;
  root.changes_ = 0;
  // The root's own appearance is not drawn; a change of its content stands for "draw everything again".
  everything = everything || (ch & (DisplayObject::kPlaced | DisplayObject::kContent));
  if (!everything && !ch && !scanAll) return;
  Walk walk{scanAll, out};
  if (!everything && (ch & DisplayObject::kLost)) walk.add(root.lost_.intersection(bounds));
  root.lost_ = {};
  const size_t mark = out.size();
  PixelBox sub;
  for (auto& k : root.childNodes()) {
    walk.visit(*k, k->matrix(), bounds, everything);
    sub = sub.unite(k->drawn_);
  }
  root.drawn_ = sub;
  for (size_t i = mark; i < out.size(); ++i) out[i] = out[i].intersection(bounds);
  if (everything) out.push_back(bounds);
  std::erase_if(out, [](const PixelBox& b) { return b.isEmpty(); });
}

void DamagePass::simplify(std::vector<PixelBox>& boxes, size_t maxBoxes) {
  std::erase_if(boxes, [](const PixelBox& b) { return b.isEmpty(); });
  // Boxes whose union costs no more than the two apart become one (contained, overlapping, adjacent).
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        PixelBox u = boxes[i].unite(boxes[j]);
        if (u.area() <= boxes[i].area() + boxes[j].area()) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + long(j));
          merged = true;
          j = i;  // boxes[i] grew: compare it with the rest again
        }
      }
  }
  // Too many: rounds that pair each box with the one whose union wastes least, until few enough.
  while (boxes.size() > std::max<size_t>(1, maxBoxes)) {
    std::vector<PixelBox> next;
    std::vector<bool> used(boxes.size(), false);
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (used[i]) continue;
      used[i] = true;
      size_t best = boxes.size();
      long bestWaste = std::numeric_limits<long>::max();
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (used[j]) continue;
        long waste = boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
        if (waste < bestWaste) bestWaste = waste, best = j;
      }
      if (best == boxes.size()) {
        next.push_back(boxes[i]);
        continue;
      }
      used[best] = true;
      next.push_back(boxes[i].unite(boxes[best]));
      if (next.size() + (boxes.size() - i - 1) <= maxBoxes) {
        for (size_t k = i + 1; k < boxes.size(); ++k)
          if (!used[k]) next.push_back(boxes[k]);
        break;
      }
    }
    boxes = std::move(next);
  }
}

}  // namespace rt
