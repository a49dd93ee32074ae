/*
 * Plays the player: a dotted var path is resolved to a component, its centre becomes a stage
 * point, and pointer and wheel input goes to the stage rather than to the control, so whatever
 * lies on top receives it. Drags run frames between their moves, while a tap runs none, so callers
 * step the loop themselves to see later effects. A path that must exist but does not is recorded
 * as a test failure.
 */
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "support/Screens.h"
#include "ulvar/core/components/Label.h"

namespace screens {

namespace {

// "label_title[2]" → ("label_title", 2).
std::pair<std::string, size_t> splitIndex(const std::string& step) {
  // A step without a closing bracket at its end is taken whole, with index 0. The index counts
  // from zero, and std::stoul throws if the brackets hold no number.
  size_t open = step.find('[');
  if (open == std::string::npos || step.back() != ']') return {step, 0};
  return {step.substr(0, open), static_cast<size_t>(std::stoul(step.substr(open + 1, step.size() - open - 2)))};
}

// Components bound to the var, below `from` (not `from` itself), depth first in display order.
void collect(const rt::DisplayObject& from, const std::string& var, std::vector<ulvar::Component*>& out) {
  // The search goes on below a match, so a nested component with the same var follows its parent
  // in the numbering.
  auto* box = dynamic_cast<const rt::Container*>(&from);
  if (!box) return;
  for (const auto& child : box->children()) {
    if (auto* c = dynamic_cast<ulvar::Component*>(child.get())) {
      ulvar::LayoutNode xml = c->comXml();
      if (xml && var == xml.attribute("var").value()) out.push_back(c);
    }
    collect(*child, var, out);
  }
}

// The control itself counts as inside; a null hit gives false.
bool isInside(const rt::DisplayObject* hit, const rt::DisplayObject* control) {
  for (const rt::DisplayObject* o = hit; o; o = o->parent())
    if (o == control) return true;
  return false;
}

/// The hit lands on a disabled control or inside one.
bool disabledAt(const rt::DisplayObject* hit) {
  for (const rt::DisplayObject* o = hit; o; o = o->parent())
    if (auto* c = dynamic_cast<const ulvar::Component*>(o); c && c->disabled()) return true;
  return false;
}

}  // namespace

ScreenDriver::ScreenDriver(rt::Stage& stage, rt::Loop& loop, rt::DisplayObject* root)
    : stage_(stage), loop_(loop), root_(root) {}

// Without a given root, paths are searched from the stage.
rt::DisplayObject& ScreenDriver::root() const { return root_ ? *root_ : stage_; }

// Each step searches at any depth below the component found before: "list.label_title[2]" is the
// third label_title under the first list. An index past the matches gives null.
ulvar::Component* ScreenDriver::find(const std::string& path) const {
  const rt::DisplayObject* at = &root();
  ulvar::Component* found = nullptr;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('.', begin);
    if (end == std::string::npos) end = path.size();
    auto [var, index] = splitIndex(path.substr(begin, end - begin));
    std::vector<ulvar::Component*> matches;
    collect(*at, var, matches);
    if (index >= matches.size()) return nullptr;
    found = matches[index];
    at = found;
    begin = end + 1;
  }
  return found;
}

ulvar::Component& ScreenDriver::get(const std::string& path) const {
  ulvar::Component* c = find(path);
  if (!c) {
    // The failure is recorded first, then the throw leaves the function, which has no component to
    // return a reference to.
    ADD_FAILURE() << "no control at var path " << path;
    throw std::runtime_error("no control at " + path);
  }
  return *c;
}

rt::Point ScreenDriver::centreOf(const rt::DisplayObject& c) const {
  return c.localToGlobal({c.width() / 2, c.height() / 2});
}

bool ScreenDriver::reaches(const rt::DisplayObject& c) const {
  rt::Point p = centreOf(c);
  rt::InteractiveObject* hit = stage_.hitTarget(p.x, p.y);
  // A disabled control takes the hit and does nothing with it.
  if (disabledAt(hit)) return false;
  if (isInside(hit, &c)) return true;
  // A picture or shape is never a target itself: its nearest interactive container takes the hit for it.
  if (dynamic_cast<const rt::InteractiveObject*>(&c)) return false;
  for (const rt::DisplayObject* o = c.parent(); o; o = o->parent())
    if (dynamic_cast<const rt::InteractiveObject*>(o)) return o == hit;
  return false;
}

// Reach and position are taken before the tap, since its handlers may move or remove the control.
// The tap is sent even if the control is not reached, and then lands on whatever is there.
bool ScreenDriver::tap(const rt::DisplayObject& c) {
  bool reached = reaches(c);
  rt::Point p = centreOf(c);
  tapAt(p.x, p.y);
  return reached;
}

void ScreenDriver::tapAt(double x, double y) {
  moveTo(x, y);
  press(x, y);
  release(x, y);
}

void ScreenDriver::press(double x, double y) { stage_.pointerDown(x, y); }
void ScreenDriver::moveTo(double x, double y) { stage_.pointerMove(x, y); }
void ScreenDriver::release(double x, double y) { stage_.pointerUp(x, y); }

void ScreenDriver::drag(const std::string& path, double dx, double dy, int steps) {
  rt::Point p = centreOf(path);
  dragAt(p.x, p.y, dx, dy, steps);
}

void ScreenDriver::dragAt(double x, double y, double dx, double dy, int steps, int holdFrames) {
  if (steps < 1) steps = 1;
  moveTo(x, y);
  press(x, y);
  // Lets the touch engine sample the pressed position before the first move.
  frame();
  // One move, then one frame: the touch engine samples the pointer once per frame, after the move.
  for (int i = 1; i <= steps; ++i) {
    // Each position is computed from the start: dx 90 in 3 steps gives 30, 60 and 90, so the last
    // move lands on the release point.
    moveTo(x + dx * i / steps, y + dy * i / steps);
    frame();
  }
  // The pointer stays down and still for these frames; hold passes 2 so that it rests before the
  // release.
  frame(holdFrames);
  release(x + dx, y + dy);
}

void ScreenDriver::fling(const std::string& path, double dx, double dy, int frames, double settleMs) {
  drag(path, dx, dy, frames);
  advance(settleMs);
}

void ScreenDriver::hold(const std::string& path, double dx, double dy, int steps, double settleMs) {
  rt::Point p = centreOf(path);
  dragAt(p.x, p.y, dx, dy, steps, 2);
  advance(settleMs);
}

void ScreenDriver::wheel(const rt::DisplayObject& control, int delta) {
  rt::Point p = centreOf(control);
  stage_.wheel(p.x, p.y, delta);
}

// Only a Label yields a field; for other components type returns false and shown records a
// failure.
rt::TextField* ScreenDriver::fieldOf(ulvar::Component& c) {
  if (auto* l = dynamic_cast<ulvar::Label*>(&c)) return &l->textField();
  return nullptr;
}

bool ScreenDriver::type(const std::string& path, const std::string& utf8) {
  rt::TextField* field = fieldOf(get(path));
  if (!field) return false;
  if (stage_.focus() != field) {
    // Tap where the text is: the label's own box may be larger than its field.
    rt::Point p = field->localToGlobal({field->width() / 2, field->height() / 2});
    tapAt(p.x, p.y);
  }
  // Something else may have taken the tap; without focus nothing is typed.
  if (stage_.focus() != field) return false;
  typeText(utf8);
  return true;
}

void ScreenDriver::key(uint32_t keyCode, uint32_t charCode, bool ctrl) {
  stage_.keyDown(keyCode, charCode, ctrl);
  stage_.keyUp(keyCode, charCode, ctrl);
}

std::string ScreenDriver::text(const std::string& path) const {
  if (auto* l = dynamic_cast<ulvar::Label*>(&get(path))) return l->text();
  ADD_FAILURE() << path << " is no label";
  return "";
}

// Reads the text field itself, where text asks the label.
std::string ScreenDriver::shown(const std::string& path) const {
  rt::TextField* field = fieldOf(get(path));
  if (!field) {
    ADD_FAILURE() << path << " has no text field";
    return "";
  }
  return field->text();
}

void ScreenDriver::frame(int n) {
  // About 33.34 ms, a hair over a thirtieth of a second, so rounding cannot leave a step just
  // short of a frame.
  for (int i = 0; i < n; ++i) loop_.advance(1000.0 / 30 + 0.01);
}

std::string ScreenDriver::screenshot(const std::string& name) {
  // Lets work waiting for the next frame happen before the picture is saved.
  frame();
  return save(stage_, name);
}

}  // namespace screens
