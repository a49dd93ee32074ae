/*
 * Builds the game world over a MemoryLink with nullptr as its first argument, logs in and drops
 * what the login wrote, so link->written starts with the test's own requests. reply() turns a code
 * and content into a server frame and lets it arrive there.
 */
#pragma once
// The game world on a connection without a socket: replies are handed in and dispatched at once.
#include <memory>
#include <string>

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "module/loader/LoaderController.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"

namespace utiltest {

struct LinkWorld {
  LinkWorld() {
    rt::setTraceSink([](const std::string&) {});
    auto owned = std::make_unique<testsupport::MemoryLink>();
    // Taken before the move hands ownership to the world, so `link` is valid only as long as the
    // world keeps it.
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(nullptr, std::move(owned));
    world->loginGame("zemra", "s1", "uid-77001", "auth-77001", "127.0.0.1", 1);
    link->written.clear();
  }
  ~LinkWorld() {
    world.reset();
    rt::setTraceSink(nullptr);
  }
  void reply(int code, const rt::Value& content = rt::Value::null(), int errorNo = 0) {
    link->arrive(testsupport::FakeGameServer::replyFrame(code, content, errorNo));
  }
  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  bool busy() { return controllers().loaderController->isShowing(); }

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
};

}  // namespace utiltest
