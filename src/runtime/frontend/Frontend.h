#pragma once
// Shows the stage in a desktop window (SDL2), or keeps it headless; feeds window input to the stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"

namespace rt {

struct FrontendOptions {
  std::string title = "tarvek";
  /// Window size in screen pixels; 0 fits the design size to the desktop.
  int width = 0;
  int height = 0;
  /// No window: the stage surface is kept and can be written as PNG. TARVEK_HEADLESS=1 forces it.
  bool headless = false;
};

/// The window and its input. Registers the loop's Input phase (window events to the stage) and
/// Draw phase (compose and present, once per frame).
class Frontend {
public:
  Frontend(Stage& stage, Loop& loop, FrontendOptions options = {});
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  /// TARVEK_HEADLESS=1 is set, or there is no display to open a window on.
  static bool headlessRequested();

  /// Opens the window (headless: nothing to open). False, with a trace line, when no window could be made;
  /// the front end then stays headless.
  bool open();
  bool headless() const { return headless_; }
  int windowWidth() const { return winW_; }
  int windowHeight() const { return winH_; }
  /// A window point in stage coordinates.
  Point toStage(double wx, double wy) const;

  /// Reads pending window events into the stage.
  void pumpEvents();
  /// Composes the stage and shows what changed, or all of it when the window needs its picture again
  /// (shown, exposed, resized, focused, restored). True when the window was given a new picture.
  bool present();
  /// Pictures given to the window so far.
  uint64_t picturesShown() const { return pictures_; }
  /// The window pixels the last picture updated (the whole window after a repaint in full).
  const std::vector<PixelBox>& presentedBoxes() const { return presented_; }
  /// How pictures reach the window: "headless", "window surface" (software: only changed rectangles go out)
  /// or "renderer NAME" (a GPU: changed rectangles are uploaded, the frame is presented whole).
  /// TARVEK_PRESENT=surface or =renderer picks one where both can work.
  const char* presentPath() const;
  bool writeScreenshot(const std::string& path) { return stage_.writePng(path); }

  /// Runs when the window is closed or the back key was not cancelled; by default it quits the loop.
  std::function<void()> onQuit;

private:
  struct Sdl;
  void handle(const void* sdlEvent);
  void quit();
  bool openRenderer(bool keepSoftware);
  void presentToSurface(const std::vector<PixelBox>& boxes, bool full);
  void presentToRenderer(const std::vector<PixelBox>& boxes);

  Stage& stage_;
  Loop& loop_;
  FrontendOptions options_;
  bool headless_;
  int winW_ = 0, winH_ = 0;
  bool needsPicture_ = true;
  uint64_t pictures_ = 0;
  std::vector<PixelBox> presented_;
  std::unique_ptr<Sdl> sdl_;
  ListenerId inputHook_ = 0, drawHook_ = 0;
};

}  // namespace rt
