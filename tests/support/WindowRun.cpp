/*
 * Runs a window test twice over: the parent starts its own binary again on a virtual display and
 * judges the child by its output and exit status, while the child, recognised by the flag, builds
 * SDL events and pushes them.
 */
#include "support/WindowRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace windowrun {

bool inChild(const char* flag) {
  const char* v = std::getenv(flag);
  return v && std::string(v) == "1";
}

void runUnderXvfb(const char* flag, const std::string& testName) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run"))
    GTEST_SKIP() << "xvfb-run is not installed: no X server to open a window on";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // TARVEK_HEADLESS is removed for the child only, and 2>&1 puts its error output into the text
  // read below.
  std::string cmd = "xvfb-run -a -s '-screen 0 800x1000x24' env -u TARVEK_HEADLESS " + std::string(flag) + "=1 '" +
                    self + "' --gtest_filter=" + testName + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  // Without gtest's RUN line the test never began, which counts as a skip rather than a failure.
  if (out.find("[ RUN      ]") == std::string::npos)
    GTEST_SKIP() << "no X server could be started (xvfb-run said: " << out.substr(0, 300) << ")";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  // A child test that skips itself also exits with 0, but reports 0 passed tests and so fails
  // here.
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event textInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
  return e;
}

}  // namespace windowrun
