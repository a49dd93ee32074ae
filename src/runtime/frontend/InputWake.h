#pragma once
// Wakes the loop's io when the window system has input, so a still window costs nothing between frames.
#include <memory>

struct SDL_Window;

namespace rt {

class Loop;

class InputWake {
public:
  /// Watches the window system's connection where it has one (X11); elsewhere wakes the loop every 5 ms,
  /// as a loop without a watch would.
  InputWake(Loop& loop, SDL_Window* window);
  ~InputWake();
  InputWake(const InputWake&) = delete;
  InputWake& operator=(const InputWake&) = delete;

  /// Waits again; called once the pending events were read, since the connection stays readable until then.
  void rearm();

private:
  struct State;
  Loop& loop_;
  std::unique_ptr<State> state_;
};

}  // namespace rt
