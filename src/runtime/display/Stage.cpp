/*
 * Turns pointer, key and text input into events on the display tree and keeps the composed picture
 * up to date. Each pointer call stores the position and finds the object under it; all but the
 * wheel then settle the hover chain before sending their own event. Listeners may drop objects
 * while events go out, so hovered, pressed and focused objects are held by weak references and
 * checked before use. Drawing collects damage boxes, fills them with the stage colour and has
 * RenderPass paint the tree inside them.
 */
#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DamagePass.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/HitPass.h"
#include "runtime/display/RenderCache.h"
#include "runtime/display/RenderPass.h"
#include "runtime/display/TextEvent.h"

namespace rt {

namespace {

// Stages stand in order of construction, so when the newest one goes, current() falls back to the
// one before it.
std::vector<Stage*>& liveStages() {
  static std::vector<Stage*> s;
  return s;
}

// The object itself comes first and the outermost ancestor last; ancestors that are not
// interactive are left out, and null gives an empty chain.
std::vector<InteractiveObject*> chainOf(InteractiveObject* o) {
  std::vector<InteractiveObject*> out;
  for (DisplayObject* n = o; n; n = n->parent())
    if (auto* io = n->asInteractive()) out.push_back(io);
  return out;
}

// A remembered object is still usable only while something owns it (the stage owns itself).
InteractiveObject* live(const std::weak_ptr<DisplayObject>& w, InteractiveObject* raw, Stage* stage) {
  if (!raw) return nullptr;
  // A stage built without a shared_ptr has an empty weak reference, so it is recognised by address
  // instead.
  if (raw == stage) return raw;
  return w.expired() ? nullptr : raw;
}

}  // namespace

Stage::Stage(int width, int height) : width_(width), height_(height), screenW_(width), screenH_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  liveStages().push_back(this);
  if (Loop::hasCurrent()) {
    loop_ = &Loop::current();
    renderHook_ = loop_->addPhaseHook(Phase::Render, [this](bool frame) {
      if (!frame || !invalidated_) return;
      // Cleared before the broadcast, so a listener that calls invalidate() gets another
      // notification on the next frame.
      invalidated_ = false;
      broadcast(Event::RENDER);
    });
  }
}

Stage::~Stage() {
  // loop_ is used only if it is still the current loop, since that loop may have ended before the
  // stage.
  if (renderHook_ && Loop::hasCurrent() && &Loop::current() == loop_) loop_->removePhaseHook(renderHook_);
  std::erase(liveStages(), this);
  if (surface_) cairo_surface_destroy(surface_);
}

Stage* Stage::current() { return liveStages().empty() ? nullptr : liveStages().back(); }

double Stage::frameRate() const { return Loop::hasCurrent() ? Loop::current().frameRate() : 0; }
void Stage::setFrameRate(double fps) {
  if (Loop::hasCurrent()) Loop::current().setFrameRate(fps);
}

// ShowAll takes the smaller ratio: a 640 × 960 stage on a 1280 × 1080 screen gets min(2, 1.125) =
// 1.125, is 720 wide and, centred, starts at x = 280. NoScale keeps 1, so on a smaller screen the
// spare room and the offsets go negative.
Viewport Stage::viewportFor(int sw, int sh) const {
  Viewport v;
  if (scaleMode_ == StageScaleMode::ShowAll && width_ > 0 && height_ > 0)
    v.scale = std::min(double(sw) / width_, double(sh) / height_);
  double spareX = sw - width_ * v.scale, spareY = sh - height_ * v.scale;
  v.offsetX = align_ == StageAlign::Left ? 0 : spareX / 2;
  v.offsetY = align_ == StageAlign::Top ? 0 : spareY / 2;
  return v;
}

InteractiveObject* Stage::focus() const {
  auto f = focus_.lock();
  auto* io = f ? f->asInteractive() : nullptr;
  // An object taken off this stage does not count as focused, but it does again if it comes back
  // while still remembered.
  return io && io->stage() == this ? io : nullptr;
}

void Stage::setFocus(InteractiveObject* obj) {
  InteractiveObject* old = focus();
  if (old == obj) return;
  // Stored before the events, so listeners asking for focus() already see the new object.
  focus_ = obj ? obj->weak_from_this() : std::weak_ptr<DisplayObject>();
  if (old) old->dispatchEvent(FocusEvent(FocusEvent::FOCUS_OUT, obj));
  if (obj) obj->dispatchEvent(FocusEvent(FocusEvent::FOCUS_IN, old));
}

InteractiveObject* Stage::hitTarget(double x, double y) {
  InteractiveObject* t = HitPass::find(*this, {x, y});
  return t ? t : this;
}

InteractiveObject* Stage::hovered() const {
  if (hoverChain_.empty()) return nullptr;
  auto& [raw, weak] = hoverChain_.front();
  return live(weak, raw, const_cast<Stage*>(this));
}

void Stage::dispatchMouse(InteractiveObject* target, const char* type, double x, double y, int delta,
                          InteractiveObject* related) {
  if (!target) return;
  std::string t(type);
  // Roll events do not bubble because updateHover sends one to each object entered or left.
  bool bubbles = t != MouseEvent::ROLL_OVER && t != MouseEvent::ROLL_OUT;
  MouseEvent e(t, bubbles);
  e.stageX = x, e.stageY = y;
  Point l = target->globalToLocal({x, y});
  e.localX = l.x, e.localY = l.y;
  e.delta = delta;
  e.buttonDown = pressed_;
  e.relatedObject = related;
  target->dispatchEvent(e);
}

void Stage::updateHover(InteractiveObject* target, double x, double y) {
  InteractiveObject* old = hovered();
  if (old == target) return;
  std::vector<InteractiveObject*> oldChain;
  for (auto& [raw, weak] : hoverChain_)
    if (live(weak, raw, this)) oldChain.push_back(raw);
  auto newChain = target ? chainOf(target) : std::vector<InteractiveObject*>{};
  // Replaced before any event goes out, so hovered() already answers with the new target inside
  // the listeners.
  hoverChain_.clear();
  for (auto* o : newChain) hoverChain_.emplace_back(o, o->weak_from_this());
  auto in = [](const std::vector<InteractiveObject*>& v, InteractiveObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
  };
  // Moving from button A to button B in one panel sends mouseOut and rollOut to A, then rollOver
  // and mouseOver to B; the panel is in both chains and gets no roll event. Objects are left from
  // the inside out and entered from the outside in.
  if (old) dispatchMouse(old, MouseEvent::MOUSE_OUT, x, y, 0, target);
  for (auto* o : oldChain)
    if (!in(newChain, o)) dispatchMouse(o, MouseEvent::ROLL_OUT, x, y, 0, target);
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!in(oldChain, *it)) dispatchMouse(*it, MouseEvent::ROLL_OVER, x, y, 0, old);
  if (target) dispatchMouse(target, MouseEvent::MOUSE_OVER, x, y, 0, old);
}

void Stage::pointerMove(double x, double y) {
  pointerX_ = x, pointerY_ = y;
  InteractiveObject* t = hitTarget(x, y);
  updateHover(t, x, y);
  dispatchMouse(t, MouseEvent::MOUSE_MOVE, x, y);
}

void Stage::pointerDown(double x, double y) {
  pointerX_ = x, pointerY_ = y;
  pressed_ = true;
  InteractiveObject* t = hitTarget(x, y);
  updateHover(t, x, y);
  InteractiveObject* focusable = nullptr;
  // The nearest object willing to take focus wins; if there is none, the press clears the focus.
  for (auto* o : chainOf(t))
    if (o->takesFocusOnPress()) {
      focusable = o;
      break;
    }
  setFocus(focusable);
  pressTarget_ = t->weak_from_this();
  pressRaw_ = t;
  dispatchMouse(t, MouseEvent::MOUSE_DOWN, x, y);
}

void Stage::pointerUp(double x, double y) {
  pointerX_ = x, pointerY_ = y;
  InteractiveObject* t = hitTarget(x, y);
  updateHover(t, x, y);
  // Looked up after the hover events, whose listeners may have released the object. A destroyed
  // one gives null, so a new object at the same address is not clicked by mistake.
  InteractiveObject* down = live(pressTarget_, pressRaw_, this);
  bool wasPressed = pressed_;
  pressed_ = false;
  pressTarget_.reset();
  pressRaw_ = nullptr;
  dispatchMouse(t, MouseEvent::MOUSE_UP, x, y);
  // A click needs the press and the release on the same object, and that object still on this stage.
  if (wasPressed && down == t && t->stage() == this) dispatchMouse(t, MouseEvent::CLICK, x, y);
}

void Stage::wheel(double x, double y, int delta) {
  pointerX_ = x, pointerY_ = y;
  InteractiveObject* t = hitTarget(x, y);
  dispatchMouse(t, MouseEvent::MOUSE_WHEEL, x, y, delta);
}

namespace {
bool sendKey(InteractiveObject* target, const char* type, uint32_t code, uint32_t chr, bool ctrl, bool shift,
             bool alt) {
  KeyboardEvent e(type, code, chr);
  e.ctrlKey = ctrl, e.shiftKey = shift, e.altKey = alt;
  return target->dispatchEvent(e);
}
}  // namespace

bool Stage::keyDown(uint32_t code, uint32_t chr, bool ctrl, bool shift, bool alt) {
  InteractiveObject* t = focus();
  // Without a focused object, keys go to the stage itself.
  return sendKey(t ? t : this, KeyboardEvent::KEY_DOWN, code, chr, ctrl, shift, alt);
}

bool Stage::keyUp(uint32_t code, uint32_t chr, bool ctrl, bool shift, bool alt) {
  InteractiveObject* t = focus();
  return sendKey(t ? t : this, KeyboardEvent::KEY_UP, code, chr, ctrl, shift, alt);
}

void Stage::textInput(const std::string& utf8) {
  InteractiveObject* t = focus();
  TextEvent e(TextEvent::TEXT_INPUT, utf8);
  (t ? t : this)->dispatchEvent(e);
}

void Stage::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  broadcast(active ? Event::ACTIVATE : Event::DEACTIVATE);
}

void Stage::setScreenSize(int width, int height) {
  screenW_ = width, screenH_ = height;
  Event e(Event::RESIZE);
  dispatchEvent(e);
}

bool Stage::draw() {
  const PixelBox all{0, 0, width_, height_};
  std::vector<PixelBox> boxes;
  // A lazy hook (a text field laying itself out) may move things while they are measured: walk again then.
  for (int pass = 0; pass < 3 && (changes_ || redrawAll_ || drawnShared_ != sharedChanges()); ++pass) {
    const bool scanAll = drawnShared_ != sharedChanges();
    // Noted before the walk, so a shared change made by a hook during it makes the counts differ
    // and brings another pass.
    drawnShared_ = sharedChanges();
    DamagePass::collect(*this, all, scanAll, redrawAll_, boxes);
    redrawAll_ = false;
  }
  if (boxes.empty()) return false;
  DamagePass::simplify(boxes);
  damage_ = std::move(boxes);
  cairo_t* cr = cairo_create(surface_);
  // The rectangles form one path, so the clip is their union and pixels outside them stay as they
  // were.
  for (auto& b : damage_) cairo_rectangle(cr, b.x0, b.y0, b.width(), b.height());
  cairo_clip(cr);
  // For 0x3366CC the three parts are 51, 102 and 204, giving 0.2, 0.4 and 0.8.
  cairo_set_source_rgb(cr, ((color_ >> 16) & 255) / 255.0, ((color_ >> 8) & 255) / 255.0, (color_ & 255) / 255.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Uses drawInner rather than draw, so the stage's own transform, alpha and filters play no part.
  RenderPass::drawInner(cr, *this, &damage_);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
  return true;
}

uint32_t Stage::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  uint32_t a = p >> 24;
  if (a == 0 || a == 255) return p;
  // Undoes cairo's premultiplied alpha with rounding: a channel of 64 at alpha 128 gives (16320 +
  // 64) / 128 = 128.
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
}

bool Stage::writePng(const std::string& path) {
  // Brings pending changes into the surface before it is saved.
  draw();
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace rt
