/*
 * The constructor points process-wide hooks (trace sink, asset paths, sound backend, platform) at
 * members of the fixture, and fresh() then builds server, fake and world in that order. A test
 * logs in with login() or startUp(), drives the shared loop through waitFor(), and reads the
 * effects back from the captured trace, the server's request log and the platform's reports. The
 * destructor takes the world down before it clears the hooks.
 */
#pragma once
// The whole game world against the fake server's fixture world over loopback, on a virtual clock, with the
// asset roots in a temporary directory (the five start-up sounds installed) and the trace captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/util/UrlManager.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/FakeGameServer.h"
#include "support/FixtureWorld.h"

namespace worldtest {

inline const char* kAuthCode = "auth-5ecret-77";
inline const char* kUserId = "uid-9911000";
inline const char* kServerId = "s1";

/// The publisher platform, recording each role report as "roleId name level zoneId zoneName".
struct RecordingPlatform : tarvek::PlatformInterface {
  std::vector<std::string> reports;
  bool showLogo() override { return false; }
  // Runs done before returning, so whatever the caller has waiting on the platform goes on inside
  // this call, without a tick of the loop.
  void init(const rt::Handler& done) override { done.execute(); }
  bool exit() override { return false; }
  void intoGame(const std::string& roleId, const std::string& roleName, int32_t roleLevel, const std::string& zoneId,
                const std::string& zoneName) override {
    reports.push_back(roleId + " " + roleName + " " + std::to_string(roleLevel) + " " + zoneId + " " + zoneName);
  }
};

/// A small WAV file: the recording sound layer measures it whatever its name.
inline std::vector<uint8_t> wavBytes() {
  auto le32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  // The RIFF size counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data
  // header, then 80 samples, 116 in all.
  le32(b, 36 + 80);
  tag("WAVE");
  tag("fmt ");
  le32(b, 16);
  for (uint8_t x : {1, 0, 1, 0}) b.push_back(x);  // PCM, mono
  le32(b, 8000);
  le32(b, 8000);                                    // byte rate: 80 bytes are 10 ms
  // Two little-endian 16-bit values: 1 byte per sample frame, 8 bits per sample.
  for (uint8_t x : {1, 0, 8, 0}) b.push_back(x);
  tag("data");
  le32(b, 80);
  // 8-bit WAV samples are unsigned, so 0x80 is the midpoint, silence.
  b.resize(b.size() + 80, 0x80);
  return b;
}

class World : public ::testing::Test {
protected:
  World() {
    rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    // The process id and the fixture's address keep test processes running side by side out of
    // each other's folders.
    dir = std::filesystem::temp_directory_path() / ("tarvek-world-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir / "storage");
    for (const char* s : {"bFight", "bNormal", "cMagicTower", "cFight", "cNormal"}) write("installed/sound/" + std::string(s) + ".mp3", wavBytes());
    tarvek::UrlManager::init((dir / "storage").string(), (dir / "installed").string());
    auto backend = std::make_unique<rt::RecordingSoundBackend>();
    // Taken before the move, which leaves backend empty; the fixture only looks at the recorder
    // and does not own it.
    sounds = backend.get();
    rt::SoundBackend::install(std::move(backend));
    tarvek::PlatformInterfaceManager::platformInterface = platform;
    tarvek::PlatformInterfaceManager::roleId = kUserId;
    tarvek::PlatformInterfaceManager::serverId = kServerId;
    tarvek::PlatformInterfaceManager::serverName = "桃园";
    fresh();
  }
  ~World() override {
    // Released by hand, users before what they use, while the backend, platform and trace sink are
    // still in place; left to member destruction, they would go after the hooks.
    world.reset();
    fake.reset();
    server.reset();
    rt::SoundBackend::install(nullptr);
    tarvek::PlatformInterfaceManager::platformInterface.reset();
    rt::setTraceSink(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
  }

  /// A new run: a new world against a new server (the fetch runs once per run).
  void fresh() {
    // The old world and fake go first, because replacing server destroys the one that fake was
    // built on. The loop, root and dir stay, so files under storage carry over into the next run.
    world.reset();
    fake.reset();
    server = std::make_unique<testsupport::FakeGameServer>(loop);
    fake = std::make_unique<testsupport::FixtureWorld>(*server);
    platform->reports.clear();
    // Cleared between the old world's end and the new one's start, so lines holds only the new
    // run's trace.
    lines.clear();
    world = std::make_unique<tarvek::TarvekGameWorld>(root.get());
  }

  void write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Port 0 stands for the current fake server's own port; another value sends the login elsewhere.
  void login(uint16_t port = 0) {
    world->loginGame("zemra", kServerId, kUserId, kAuthCode, testsupport::FakeGameServer::host(), port ? port : server->port());
  }
  bool waitFor(const std::function<bool()>& pred, double realMs = 5000) { return loop.runUntil(pred, realMs); }
  /// Logs in and waits until start-up has finished.
  void startUp() {
    login();
    // A failed ASSERT returns from startUp() only; the calling test goes on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer; }));
  }
  /// The request codes of one connection, in order.
  std::vector<int> codesOn(size_t connection) const {
    std::vector<int> out;
    for (const auto& r : server->requests())
      if (r.connection == connection) out.push_back(r.code);
    return out;
  }
  /// The 801/802 requests of a record type.
  size_t recordRequests(int code, const std::string& type) const {
    size_t n = 0;
    // An 801 request carries the type as its whole argument, while other codes are read through
    // their "type" field.
    for (const auto& r : server->requestsOf(code))
      if ((code == 801 ? r.args.toString() : r.args["type"].toString()) == type) ++n;
    return n;
  }
  size_t traced(const std::string& line) const { return size_t(std::count(lines.begin(), lines.end(), line)); }

  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  tarvek::AlertController& alerts() { return *controllers().alertController; }
  bool busy() { return controllers().loaderController->isShowing(); }
  bool alertQueued(const std::string& text) {
    const auto& q = alerts().queue();
    return std::any_of(q.begin(), q.end(), [&](const auto& a) { return a.text == text; });
  }

  std::vector<std::string> lines;
  std::filesystem::path dir;
  rt::RecordingSoundBackend* sounds = nullptr;
  std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
  // Declared ahead of server, which is built on it, so it is also destroyed later.
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  std::unique_ptr<testsupport::FakeGameServer> server;
  std::unique_ptr<testsupport::FixtureWorld> fake;
  std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
  std::unique_ptr<tarvek::TarvekGameWorld> world;
};

}  // namespace worldtest
