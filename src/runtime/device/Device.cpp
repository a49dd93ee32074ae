/*
 * Answers questions about the device from a few process-wide settings, the system's uname call and
 * SDL. One lazily made State holds the name override, the keep-awake wish and the exit request.
 * The screen and clipboard calls reach SDL only while its video subsystem is up.
 */
#include "runtime/device/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"

namespace rt {

namespace {

struct State {
  std::string osName;
  bool keepAwake = false;
  bool exitRequested = false;
  int exitCode = 0;
};

State& state() {
  static State s;
  return s;
}

bool haveWindow() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string Device::osName() {
  // An empty override counts as none, so uname is asked on each such call.
  if (!state().osName.empty()) return state().osName;
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

void Device::setOsName(std::string name) { state().osName = std::move(name); }

void Device::setKeepAwake(bool on) {
  // Stored before the window test, so keepAwake() reports the wish even when headless.
  state().keepAwake = on;
  if (!haveWindow()) return;
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool Device::keepAwake() { return state().keepAwake; }

void Device::exit(int code) {
  // Flag and code are set before the loop is told to quit, so code running after it finds both.
  state().exitRequested = true;
  state().exitCode = code;
  trace("device: exit requested with code " + std::to_string(code));
  Loop::current().quit();
}

bool Device::exitRequested() { return state().exitRequested; }
int Device::exitCode() { return state().exitCode; }

void Device::resetExit() {
  state().exitRequested = false;
  state().exitCode = 0;
}

std::string Clipboard::text() {
  if (!haveWindow() || !SDL_HasClipboardText()) return {};
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  // SDL hands over the buffer, so it is freed once copied.
  SDL_free(t);
  return out;
}

void Clipboard::setText(std::string_view text) {
  if (!haveWindow()) return;
  std::string s(text);
  if (SDL_SetClipboardText(s.c_str()) != 0) trace(std::string("device: the clipboard refused the text: ") + SDL_GetError());
}

}  // namespace rt
