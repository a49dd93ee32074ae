#pragma once
// Desktop text entry: SDL's text input (an IME's composition included) for the focused input field.
#include <SDL.h>

namespace rt {

class Stage;

class SdlTextInput {
public:
  /// Starts and stops SDL text input as input fields take and lose the focus, and keeps the IME's
  /// candidate window at the caret. The front end calls it once it has a window.
  static void install(SDL_Window* window);
  static void uninstall();
  /// Text, composition and the clipboard keys (Ctrl+C, Ctrl+X, Ctrl+V) for the focused input field.
  /// True when the event was used; other keys are the front end's to send to the stage.
  static bool handle(const SDL_Event& event);
};

}  // namespace rt
