#include "runtime/frontend/InputWake.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <optional>

#include "runtime/core/Loop.h"
#include "runtime/core/LoopInput.h"

namespace rt {

namespace {

// The X11 connection's descriptor, or -1 when the window is not on X11.
int windowSystemFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace

struct InputWake::State {
  std::optional<asio::posix::stream_descriptor> connection;
  std::optional<asio::steady_timer> tick;
  // Shared with the wait in flight: it may complete (cancelled) after this state is gone.
  std::shared_ptr<bool> waiting = std::make_shared<bool>(false);
};

InputWake::InputWake(Loop& loop, SDL_Window* window) : loop_(loop), state_(std::make_unique<State>()) {
  int fd = windowSystemFd(window);
  // A copy of the descriptor: the watch closes its own, and SDL keeps the connection's.
  int own = fd >= 0 ? ::dup(fd) : -1;
  if (own >= 0) {
    state_->connection.emplace(loop_.io(), own);
    setInputWakesLoop(loop_, true);
  } else {
    state_->tick.emplace(loop_.io());
  }
  rearm();
}

InputWake::~InputWake() {
  if (state_->connection) setInputWakesLoop(loop_, false);
}

void InputWake::rearm() {
  State& s = *state_;
  if (*s.waiting) return;
  *s.waiting = true;
  auto done = [waiting = s.waiting](const asio::error_code&) { *waiting = false; };
  if (s.connection) {
    s.connection->async_wait(asio::posix::stream_descriptor::wait_read, done);
  } else {
    s.tick->expires_after(std::chrono::milliseconds(5));
    s.tick->async_wait(done);
  }
}

}  // namespace rt
