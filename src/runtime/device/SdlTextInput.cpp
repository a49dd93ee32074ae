/*
 * Feeds SDL's keyboard and input method events to the focused text field. A focus observer turns
 * SDL text input on and off, and handle() returns true for the events it used, leaving the others
 * to the caller. The window and observer id live in one shared State, which install() fills and
 * uninstall() clears.
 */
#include "runtime/device/SdlTextInput.h"

#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {

struct State {
  SDL_Window* window = nullptr;
  // Zero means no observer is registered.
  uint64_t observer = 0;
};

State& state() {
  static State s;
  return s;
}

// The IME's candidate window goes by the caret, in window pixels.
void placeCandidates(TextField& field) {
  Stage* stage = field.stage();
  if (!stage || !state().window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(state().window, &w, &h);
  Viewport v = stage->viewportFor(w, h);
  Rect r = field.caretRectOnStage();
  // Stage units are scaled, then shifted: x 100 at scale 2 with offset 10 gives 210. A caret 0.4
  // pixels wide would truncate to 0, so each side is at least 1.
  SDL_Rect sr{static_cast<int>(r.x * v.scale + v.offsetX), static_cast<int>(r.y * v.scale + v.offsetY),
              std::max(1, static_cast<int>(r.width * v.scale)), std::max(1, static_cast<int>(r.height * v.scale))};
  SDL_SetTextInputRect(&sr);
}

}  // namespace

void SdlTextInput::install(SDL_Window* window) {
  // Drops an earlier observer first, so installing twice leaves only one.
  uninstall();
  state().window = window;
  SDL_StopTextInput();
  state().observer = TextField::addFocusObserver([](TextField* f) {
    if (f) {
      placeCandidates(*f);
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  });
}

void SdlTextInput::uninstall() {
  if (state().observer) TextField::removeFocusObserver(state().observer);
  state() = {};
}

bool SdlTextInput::handle(const SDL_Event& e) {
  TextField* field = TextField::focusedInput();
  if (!field) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      // The committed text takes the place of the composition, so that is cleared first.
      field->setComposition("");
      field->typeText(e.text.text);
      placeCandidates(*field);
      return true;
    case SDL_TEXTEDITING:
      field->setComposition(e.edit.text);
      return true;
    case SDL_KEYDOWN: {
      bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      // Plain keys are left to the caller; their characters arrive as SDL_TEXTINPUT.
      if (!ctrl) return false;
      SDL_Keycode k = e.key.keysym.sym;
      // In a password field copy and cut fall through to false, so its text is not put on the
      // clipboard here.
      if ((k == SDLK_c || k == SDLK_x) && !field->displayAsPassword()) {
        // An empty selection leaves the clipboard as it was.
        if (!field->selectedText().empty()) Clipboard::setText(field->selectedText());
        if (k == SDLK_x) field->deleteSelection();
        return true;
      }
      if (k == SDLK_v) {
        std::string t = Clipboard::text();
        if (!t.empty()) field->typeText(t);
        return true;
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace rt
