/*
 * Makes pictures in memory, packs them into asset packages and stands in for the two ways bytes
 * can arrive, a transfer and an HTTP server. Canvases from paint() or solid() go into a
 * PackageSpec, which encodes them as PNG, lists them in a manifest and loads the result into the
 * program's class domain, where components find them by name. ScriptedTransfer keeps the listener
 * it was given and calls it only from the test's own calls. LoopbackHttp answers real socket
 * requests on a second thread, sharing only an atomic stop flag and an atomic counter that change
 * while it runs.
 */
#pragma once
// Pictures and packages made at test time for the kit's picture components, and a transfer the test drives.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/PackageBuilder.h"
#include "runtime/display/BitmapData.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/core/managers/ResTransfer.h"

namespace kittest {

/// A canvas whose pixel (x, y) is colour(x, y) (0xAARRGGBB).
inline rt::BitmapDataPtr paint(int w, int h, const std::function<uint32_t(int, int)>& colour) {
  auto b = rt::BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, colour(x, y));
  return b;
}

/// An opaque canvas of one colour.
inline rt::BitmapDataPtr solid(int w, int h, uint32_t argb) {
  return paint(w, h, [argb](int, int) { return argb; });
}

// Encodes through cairo's stream writer, which hands over the PNG in pieces. The callback has to
// be a plain function, so the lambda captures nothing and gets the output vector through the
// closure pointer.
inline std::vector<uint8_t> pngOf(const rt::BitmapData& b) {
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      b.surface(),
      [](void* c, const unsigned char* d, unsigned int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(c);
        // Appending matters because one picture can take several calls.
        v->insert(v->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

/// A package of bitmap classes and sheet animations, as bytes.
struct PackageSpec {
  struct Anim {
    std::string name;
    rt::BitmapDataPtr sheet;
    int columns;
    rt::Value labels = rt::Value::object();
  };
  std::vector<std::pair<std::string, rt::BitmapDataPtr>> bitmaps;
  std::vector<Anim> animations;

  // Builds the package afresh on each call. The counter runs on across both loops, so two bitmaps
  // and one animation become b0.png, b1.png and a2.png, and the manifest ties each class name to
  // its file.
  std::vector<uint8_t> bytes() const {
    rt::PackageBuilder builder;
    rt::Value classes = rt::Value::object();
    int n = 0;
    for (const auto& [name, bmp] : bitmaps) {
      std::string file = "b" + std::to_string(n++) + ".png";
      builder.addFile(file, pngOf(*bmp));
      classes.set(name, rt::Value::object({{"kind", "bitmap"}, {"file", file}}));
    }
    for (const auto& a : animations) {
      std::string file = "a" + std::to_string(n++) + ".png";
      builder.addFile(file, pngOf(*a.sheet));
      // A sheet is a single row of frames: a picture 80 pixels wide with 20 columns has frames 4
      // pixels wide.
      classes.set(a.name, rt::Value::object({{"kind", "animation"}, {"sheet", file}, {"columns", a.columns},
                                              {"rows", 1}, {"frameRate", 24}, {"labels", a.labels}}));
    }
    builder.setManifest(rt::Value::object({{"classes", classes}}));
    std::vector<uint8_t> out;
    std::string error;
    // This has to be an EXPECT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the caller still gets whatever is in out.
    EXPECT_TRUE(builder.toBytes(out, &error)) << error;
    return out;
  }
  /// Defines the classes in the program's domain at once (the first definition of a name stays).
  void define(const std::string& origin) const {
    std::string error;
    // A failed ASSERT leaves only define(), not the test or constructor that called it.
    ASSERT_TRUE(rt::ClassDomain::program().loadNow(bytes(), origin, &error)) << error;
  }
};

inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream o(p, std::ios::binary);
  o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A fresh folder of this test program under the temp folder.
inline std::filesystem::path tempDir(const std::string& tag) {
  // The process id keeps test programs running side by side apart. A second call with the same tag
  // in one process empties the folder again, so files from the first call are lost.
  auto d = std::filesystem::temp_directory_path() / ("tarvek-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

/// A transfer that reports only what the test tells it to.
class ScriptedTransfer : public ulvar::ResTransfer {
public:
  // Only records the request. Nothing is reported until the test calls progress(), complete() or
  // fail(), and a second start() replaces the listener of the first.
  void start(const std::string& address, Listener l) override {
    started.push_back(address);
    listener = std::move(l);
    open = true;
  }
  // Dropping the listener silences any later report. The counter goes up even when nothing was
  // open, while complete() and fail() leave it alone.
  void close() override {
    open = false;
    listener = {};
    ++closed;
  }
  void progress(double loaded, double total) {
    if (open && listener.progress) listener.progress(loaded, total);
  }
  // Ends the transfer before telling the listener. Because the listener is moved out and open is
  // cleared first, a callback may call start() on this same object and its new listener survives.
  // A second complete() or a late fail() does nothing.
  void complete(std::vector<uint8_t> bytes) {
    if (!open) return;
    open = false;
    auto l = std::move(listener);
    if (l.complete) l.complete(std::move(bytes));
  }
  void fail(const std::string& why = "Error #2032") {
    if (!open) return;
    open = false;
    auto l = std::move(listener);
    if (l.error) l.error(why);
  }

  std::vector<std::string> started;
  Listener listener;
  bool open = false;
  int closed = 0;
};

}  // namespace kittest

namespace kittest {

/// How many console messages contain the text.
inline int logged(const std::string& text) {
  int n = 0;
  // The comparison adds 1 or 0, so a message that holds the text twice still counts once.
  for (const auto& m : ulvar::App::log().messages()) n += m.find(text) != std::string::npos;
  return n;
}

}  // namespace kittest

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

namespace kittest {

/// A loopback HTTP server on its own thread: GET of a path in `files` answers 200 with its body, anything else 404.
class LoopbackHttp {
public:
  // The port is left at 0, so the system picks a free one, and getsockname() reads it back for
  // url(). Listening starts before the thread does, so a client can connect as soon as the
  // constructor returns.
  explicit LoopbackHttp(std::map<std::string, std::string> files) : files_(std::move(files)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  // The thread must end before the socket is closed, since serve() still polls it.
  ~LoopbackHttp() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit brings the loop back to the stop flag when no client connects; without it
      // the destructor's join could wait forever.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string req;
      char buf[2048];
      // A request may arrive in several pieces, so reading goes on until the blank line that ends
      // the headers, or until the client closes or an error occurs.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
      }
      ++requests_;
      // Takes what lies between the first two spaces. For "GET /a.png HTTP/1.1" they are at 3 and
      // 10, so six characters from 4 on give "/a.png". The method itself is not looked at, and a
      // request without a space gives an empty path.
      const size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
      const std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
      auto it = files_.find(path);
      const std::string body = it == files_.end() ? "missing" : it->second;
      const std::string head = std::string(it == files_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
      const std::string all = head + body;
      ::send(c, all.data(), all.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  std::map<std::string, std::string> files_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace kittest
