#include "runtime/device/Video.h"

#include <filesystem>

#include "runtime/core/Loop.h"
#include "runtime/display/Shape.h"

namespace rt {

namespace {

// No decoder on desktops: a black picture, and a stream that ends as soon as it starts (or is not found).
class StandInStream : public VideoStream, public std::enable_shared_from_this<StandInStream> {
public:
  void attachToPlane(const Rect&) override {}
  DisplayObjectPtr attachToVideo(double width, double height) override {
    auto picture = std::make_shared<Shape>();
    picture->graphics().beginFill(0x000000);
    picture->graphics().drawRect(0, 0, width, height);
    picture->graphics().endFill();
    return picture;
  }
  void play(const std::string& url) override {
    std::error_code ec;
    // The error_code form gives false for an unreadable path instead of throwing.
    const bool found = !url.empty() && std::filesystem::is_regular_file(url, ec);
    report(VideoStatus::PlayStart);
    // Posted second, so a missing file still reports PlayStart before StreamNotFound.
    report(found ? VideoStatus::PlayComplete : VideoStatus::StreamNotFound);
  }
  void close() override { closed_ = true; }

private:
  void report(VideoStatus s) {
    std::weak_ptr<StandInStream> weak = shared_from_this();
    Loop::current().post([weak, s] {
      auto self = weak.lock();
      // Checked at delivery, so close() also silences reports already posted, and a stream
      // released meanwhile is skipped.
      if (self && !self->closed_ && self->onStatus) self->onStatus(s);
    });
  }
  bool closed_ = false;
};

class StandInVideo : public VideoSystem {
public:
  void queryStageVideo(std::function<void(bool)> report) override {
    Loop::current().post([report] { report(false); });
  }
  void connect(std::function<void(VideoStreamPtr)> connected) override {
    Loop::current().post([connected] { connected(std::make_shared<StandInStream>()); });
  }
};

std::shared_ptr<VideoSystem>& current() {
  static std::shared_ptr<VideoSystem> system = std::make_shared<StandInVideo>();
  return system;
}

}  // namespace

VideoSystem& VideoSystem::instance() { return *current(); }

void VideoSystem::setInstance(std::shared_ptr<VideoSystem> system) {
  // The previous system is released here unless someone else still holds it; references from
  // instance() do not keep it alive.
  current() = system ? std::move(system) : std::make_shared<StandInVideo>();
}

}  // namespace rt
