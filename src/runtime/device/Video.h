#pragma once
// Full-screen video playback as the device offers it: stage-level video planes and streams on a local,
// progressive playback connection. Desktops have no decoder here, so a stand-in reports at once.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace rt {

/// What a stream reports while it plays.
enum class VideoStatus { PlayStart, PlayComplete, StreamNotFound, Failed };

/// One stream on a playback connection.
class VideoStream {
public:
  virtual ~VideoStream() = default;
  /// Status reports, always later than the call that caused them.
  std::function<void(VideoStatus)> onStatus;
  /// Shows the picture on the device's video plane beneath the display tree, in the viewport.
  virtual void attachToPlane(const Rect& viewport) = 0;
  /// The picture as an ordinary display object of the given size.
  virtual DisplayObjectPtr attachToVideo(double width, double height) = 0;
  virtual void play(const std::string& url) = 0;
  /// Stops and closes the connection; no report follows.
  virtual void close() = 0;
};

using VideoStreamPtr = std::shared_ptr<VideoStream>;

/// The device's video playback; one per process, replaceable (a device backend, tests).
class VideoSystem {
public:
  virtual ~VideoSystem() = default;
  /// Reports once, later, whether stage-level video planes are available.
  virtual void queryStageVideo(std::function<void(bool available)> report) = 0;
  /// Opens a local, progressive playback connection and reports, later, its stream (null when it failed).
  virtual void connect(std::function<void(VideoStreamPtr stream)> connected) = 0;

  static VideoSystem& instance();
  /// Null restores the stand-in.
  static void setInstance(std::shared_ptr<VideoSystem> system);
};

}  // namespace rt
