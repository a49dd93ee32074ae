/*
 * Plays a video through a chain of asynchronous steps: being added to the stage asks for the stage
 * video plane, that answer asks for a connection, and the connection starts the playing. The
 * stream's status reports then lead to finish(), which a failed connection reaches directly. The
 * answers hold the player weakly, so one that arrives after the player is gone does nothing.
 */
#include "module/publicComponents/TarvekVideo.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

TarvekVideo::TarvekVideo(std::string url, double width, double height, std::function<void()> complete)
    : url_(std::move(url)), width_(width), height_(height), complete_(std::move(complete)) {
  addedId_ = addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAdded(); });
}

// Closes a stream that is still playing, without the completion call; after finish() there is no
// stream left to close.
TarvekVideo::~TarvekVideo() {
  if (stream_) stream_->close();
}

bool TarvekVideo::playsVideoOn(const std::string& osName) { return isIosDevice(osName); }

void TarvekVideo::onAdded() {
  removeEventListener(rt::Event::ADDED_TO_STAGE, addedId_);
  std::weak_ptr<TarvekVideo> weak = std::static_pointer_cast<TarvekVideo>(self());
  rt::VideoSystem::instance().queryStageVideo([weak](bool available) {
    if (auto me = weak.lock()) me->onStageVideo(available);
  });
}

void TarvekVideo::onStageVideo(bool available) {
  stageVideoInUse_ = available;
  std::weak_ptr<TarvekVideo> weak = std::static_pointer_cast<TarvekVideo>(self());
  rt::VideoSystem::instance().connect([weak](rt::VideoStreamPtr stream) {
    if (auto me = weak.lock()) me->onConnected(stream);
  });
}

// A null stream means the connection failed. It still ends in finish(), so whoever waits for the
// callback is not left hanging.
void TarvekVideo::onConnected(const rt::VideoStreamPtr& stream) {
  if (!stream) {
    rt::trace("Unable to open a video connection for: " + url_);
    finish();
    return;
  }
  stream_ = stream;
  std::weak_ptr<TarvekVideo> weak = std::static_pointer_cast<TarvekVideo>(self());
  // Set before play(), so that no early status is missed.
  stream_->onStatus = [weak](rt::VideoStatus s) {
    if (auto me = weak.lock()) me->onStatus(s);
  };
  if (stageVideoInUse_) {
    stream_->attachToPlane(rt::Rect{0, 0, width_, height_});
  } else if (auto picture = stream_->attachToVideo(width_, height_)) {
    addChild(picture);
  }
  stream_->play(url_);
}

void TarvekVideo::onStatus(rt::VideoStatus status) {
  switch (status) {
    case rt::VideoStatus::PlayComplete:
      finish();
      break;
    case rt::VideoStatus::StreamNotFound:
      rt::trace("Unable to locate video: " + url_);
      finish();
      break;
    case rt::VideoStatus::Failed:
      rt::trace("Video failed: " + url_);
      finish();
      break;
    case rt::VideoStatus::PlayStart:
      break;
  }
}

void TarvekVideo::finish() {
  if (finished_) return;
  // Set before closing and calling back, so a later end report, such as Failed after PlayComplete,
  // cannot call back twice.
  finished_ = true;
  if (stream_) {
    stream_->onStatus = nullptr;
    stream_->close();
    stream_.reset();
  }
  if (complete_) complete_();
}

}  // namespace tarvek
