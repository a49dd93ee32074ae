#pragma once
// Tests that need a real window: the test program runs the test again in a child under xvfb-run, and the
// child feeds the window SDL events as a player's input would arrive.
#include <SDL.h>

#include <string>

namespace windowrun {

/// True in the child run, whose environment sets `flag` to 1.
bool inChild(const char* flag);
/// Runs this program's test `testName` in a child under xvfb-run with `flag`=1 and expects it to pass; skips
/// with the reason when xvfb-run is missing or no X server starts.
void runUnderXvfb(const char* flag, const std::string& testName);

/// Pushes an event into SDL's queue; the front end reads it on its next input pass.
void push(SDL_Event e);
SDL_Event mouseButton(Uint32 type, int x, int y);
SDL_Event key(SDL_Keycode k);
/// Text as SDL's text input delivers it (at most 31 bytes).
SDL_Event textInput(const char* utf8);

}  // namespace windowrun
