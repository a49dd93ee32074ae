#pragma once
// Drives a screen headless as a player would: finds controls by var path, taps through the stage's hit
// test, types, drags, reads texts, moves the virtual clock and takes screenshots.
#include <string>

#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "ulvar/core/components/Component.h"

namespace rt {
class TextField;
}

namespace screens {

class ScreenDriver {
public:
  /// Controls are looked for under root (the whole stage when null).
  ScreenDriver(rt::Stage& stage, rt::Loop& loop, rt::DisplayObject* root = nullptr);

  /// The control bound to a var path: names joined by "." ("box_panel.label_title"), each looked for under
  /// the one before, depth first in display order; "name[2]" takes the third match. Null when absent.
  ulvar::Component* find(const std::string& path) const;
  template <class T>
  T* find(const std::string& path) const {
    return dynamic_cast<T*>(find(path));
  }
  /// As find, but a missing control fails the test.
  ulvar::Component& get(const std::string& path) const;

  /// The control's centre in stage coordinates.
  rt::Point centreOf(const std::string& path) const { return centreOf(get(path)); }
  rt::Point centreOf(const rt::DisplayObject& control) const;
  /// Whether a pointer at the control's centre lands on the control or inside it (not covered, not disabled);
  /// for a picture inside a control, whether the control takes the hit.
  bool reaches(const std::string& path) const { return reaches(get(path)); }
  bool reaches(const rt::DisplayObject& control) const;

  /// Press and release at the control's centre through the hit test; true when the control was reached.
  /// The clock does not move: call frame() to let deferred redraws run.
  bool tap(const std::string& path) { return tap(get(path)); }
  bool tap(const rt::DisplayObject& control);
  void tapAt(double x, double y);
  /// Pointer input at a stage point.
  void press(double x, double y);
  void moveTo(double x, double y);
  void release(double x, double y);
  /// Presses at the control's centre, moves by (dx, dy) in steps with one frame after each, releases.
  /// The release follows the last step at once, so a touch list flings on with the last frame's speed.
  void drag(const std::string& path, double dx, double dy, int steps = 10);
  /// As drag, from a stage point, holding the pointer still for holdFrames frames before the release.
  void dragAt(double x, double y, double dx, double dy, int steps = 10, int holdFrames = 0);
  /// A quick drag over a few frames released in motion, then the clock runs on while the content settles.
  void fling(const std::string& path, double dx, double dy, int frames = 3, double settleMs = 1500);
  /// A drag that stops before the release (no speed left), then the clock runs on while the content settles.
  void hold(const std::string& path, double dx, double dy, int steps = 10, double settleMs = 500);
  void wheel(const std::string& path, int delta) { wheel(get(path), delta); }
  void wheel(const rt::DisplayObject& control, int delta);

  /// Taps the control to give its text field the focus, then types the text as the keyboard sends it.
  /// False when the control has no text field or it did not take the focus.
  bool type(const std::string& path, const std::string& utf8);
  /// Text typed into whatever has the focus.
  void typeText(const std::string& utf8) { stage_.textInput(utf8); }
  void key(uint32_t keyCode, uint32_t charCode = 0, bool ctrl = false);

  /// A label's own text (Label::text); a control without one fails the test and gives "".
  std::string text(const std::string& path) const;
  /// What the control's text field shows now.
  std::string shown(const std::string& path) const;

  /// Moves the virtual clock.
  void advance(double ms) { loop_.advance(ms); }
  /// One frame (30 fps) or n of them.
  void frame(int n = 1);

  /// Lets pending redraws run (one frame), then writes the stage under the build's screens/ folder.
  std::string screenshot(const std::string& name);

  rt::Stage& stage() { return stage_; }
  rt::Loop& loop() { return loop_; }

private:
  rt::DisplayObject& root() const;
  static rt::TextField* fieldOf(ulvar::Component& c);

  rt::Stage& stage_;
  rt::Loop& loop_;
  rt::DisplayObject* root_;
};

}  // namespace screens
