#pragma once
// The game world on a kit with a stage, its connection a memory link: screens can be built and tapped,
// requests are read back from the link and replies handed in.
#include <memory>
#include <string>
#include <vector>

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/loader/LoaderController.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"
#include "ulvar/KitFixture.h"

namespace utiltest {

class KitLinkWorld : public kittest::KitFixture {
protected:
  KitLinkWorld() {
    rt::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::move(owned));
    world->loginGame("zemra", "s1", "uid-77001", "auth-77001", "127.0.0.1", 1);
    link->written.clear();
  }
  ~KitLinkWorld() override {
    world.reset();
    rt::setTraceSink(nullptr);
  }
  void reply(int code, const rt::Value& content = rt::Value::null(), int errorNo = 0) {
    link->arrive(testsupport::FakeGameServer::replyFrame(code, content, errorNo));
  }
  /// The codes of the requests written so far, in order.
  std::vector<int> sent() const {
    std::vector<int> out;
    for (const auto& f : link->written)
      out.push_back(rt::amf3::decode(f.data() + 4, f.size() - 4).value["cmd"].toInt32());
    return out;
  }
  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  tarvek::LoaderController& loader() { return *controllers().loaderController; }
  tarvek::WindowContainer& windows() { return world->windowContainer(); }
  orvel::ICommand* command() { return world->command(); }

  std::vector<std::string> traces;
  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
};

}  // namespace utiltest
