#pragma once
// Plays one video over the whole screen once it is on the stage, then calls back.
#include <functional>
#include <memory>
#include <string>

#include "runtime/device/Video.h"
#include "runtime/display/Sprite.h"

namespace tarvek {

class TarvekVideo : public rt::Sprite {
public:
  /// Nothing plays before the player is added to the stage; make it with std::make_shared.
  TarvekVideo(std::string url, double width, double height, std::function<void()> complete = {});
  ~TarvekVideo() override;

  /// Whether the intro video is played on a system of this name (iOS devices only).
  static bool playsVideoOn(const std::string& osName);

  /// The stage-level video plane was available and is used.
  bool usesStageVideo() const { return stageVideoInUse_; }

private:
  void onAdded();
  void onStageVideo(bool available);
  void onConnected(const rt::VideoStreamPtr& stream);
  void onStatus(rt::VideoStatus status);
  /// Closes the stream and calls back once, whatever ended the playing: input waits for this call.
  void finish();

  std::string url_;
  double width_, height_;
  std::function<void()> complete_;
  bool stageVideoInUse_ = false;
  bool finished_ = false;
  rt::ListenerId addedId_ = 0;
  rt::VideoStreamPtr stream_;
};

}  // namespace tarvek
