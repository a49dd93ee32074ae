#pragma once
// The root of the display tree: the design-size surface, pointer and key input, focus, render notification.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Container.h"

namespace rt {

class Stage;
using StagePtr = std::shared_ptr<Stage>;

/// How the stage is placed on a screen of another size.
enum class StageScaleMode { ShowAll, NoScale };
/// Which edge the content keeps when there are bars; spare room is split evenly across the other axis.
enum class StageAlign { Center, Top, Left };

/// Where the stage's design area lands on a screen: screen = stage · scale + offset.
struct Viewport {
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  Point toStage(double sx, double sy) const { return {(sx - offsetX) / scale, (sy - offsetY) / scale}; }
};

/// The stage. The front end (or a test) feeds it input in stage coordinates and has it draw into its surface.
class Stage : public Container {
public:
  static constexpr int kDesignWidth = 640;
  static constexpr int kDesignHeight = 960;

  /// Registers its render notification on the current loop; the newest live stage is current().
  explicit Stage(int width = kDesignWidth, int height = kDesignHeight);
  ~Stage() override;
  static StagePtr create(int width = kDesignWidth, int height = kDesignHeight) {
    return std::make_shared<Stage>(width, height);
  }
  /// The newest live stage, or null.
  static Stage* current();

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb) {
    if (rgb != color_) redrawAll();
    color_ = rgb;
  }
  double frameRate() const;
  void setFrameRate(double fps);

  StageScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
  StageAlign align() const { return align_; }
  void setAlign(StageAlign a) { align_ = a; }
  /// The screen (window) size the front end reports.
  int fullScreenWidth() const { return screenW_; }
  int fullScreenHeight() const { return screenH_; }
  Viewport viewportFor(int screenWidth, int screenHeight) const;
  Viewport viewport() const { return viewportFor(screenW_, screenH_); }

  InteractiveObject* focus() const;
  /// Sends focusOut to the old and focusIn to the new focus.
  void setFocus(InteractiveObject* obj);

  /// Asks for one "render" notification before the next draw.
  void invalidate() { invalidated_ = true; }

  // Input, in stage coordinates.
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void wheel(double x, double y, int delta);
  /// Returns false when a listener cancelled the key's default action.
  bool keyDown(uint32_t keyCode, uint32_t charCode = 0, bool ctrl = false, bool shift = false, bool alt = false);
  bool keyUp(uint32_t keyCode, uint32_t charCode = 0, bool ctrl = false, bool shift = false, bool alt = false);
  /// Typed text for the focused object.
  void textInput(const std::string& utf8);
  /// Sends activate or deactivate (only on a change).
  void setActive(bool active);
  bool active() const { return active_; }
  /// The screen changed size: "resize" goes to the stage's listeners.
  void setScreenSize(int width, int height);

  double pointerX() const { return pointerX_; }
  double pointerY() const { return pointerY_; }
  bool pointerPressed() const { return pressed_; }
  /// The object a pointer event at the stage point would target (the stage itself when nothing else is hit).
  InteractiveObject* hitTarget(double x, double y);
  /// The interactive object under the pointer now (for cursors).
  InteractiveObject* hovered() const;

  /// Composes what changed since the last time into the surface: only the damaged boxes are painted again,
  /// pixels outside them are left as they are. True when it composed anything.
  bool draw();
  /// The boxes the last draw that composed painted again (the whole surface on the first draw).
  const std::vector<PixelBox>& damage() const { return damage_; }
  /// The next draw paints everything again.
  void redrawAll() { redrawAll_ = true; }
  cairo_surface_t* surface() const { return surface_; }
  uint32_t pixelAt(int x, int y) const;
  bool writePng(const std::string& path);

private:
  void dispatchMouse(InteractiveObject* target, const char* type, double x, double y, int delta = 0,
                     InteractiveObject* related = nullptr);
  void updateHover(InteractiveObject* target, double x, double y);

  int width_, height_;
  uint32_t color_ = 0x000000;
  StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
  StageAlign align_ = StageAlign::Center;
  int screenW_, screenH_;
  std::weak_ptr<DisplayObject> focus_;
  // The hovered object and its ancestors as they were when it was entered (it may have moved since).
  std::vector<std::pair<InteractiveObject*, std::weak_ptr<DisplayObject>>> hoverChain_;
  std::weak_ptr<DisplayObject> pressTarget_;
  InteractiveObject* pressRaw_ = nullptr;
  double pointerX_ = 0, pointerY_ = 0;
  bool pressed_ = false;
  bool invalidated_ = false;
  bool active_ = true;
  cairo_surface_t* surface_ = nullptr;
  uint64_t drawnShared_ = ~0ull;
  bool redrawAll_ = true;
  std::vector<PixelBox> damage_;
  Loop* loop_ = nullptr;
  ListenerId renderHook_ = 0;
};

}  // namespace rt
