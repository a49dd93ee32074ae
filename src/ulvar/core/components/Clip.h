#pragma once
// One frame of a bitmap sheet cut into clipX × clipY equal frames; frame lists are shared by every clip.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/ClipPlayer.h"

namespace ulvar {

class Clip : public ClipPlayer {
public:
  using Frames = std::vector<rt::BitmapDataPtr>;
  using FramesPtr = std::shared_ptr<Frames>;

  explicit Clip(const std::string& url = "", int clipX = 1, int clipY = 1);
  ~Clip() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  int frame() const override { return bitmap_->index(); }
  void setFrame(int n) override;
  int totalFrame() const override { return static_cast<int>(bitmap_->clips().size()); }
  /// Plays from `from` (0 for -1) to `to` (the last frame for -1) and runs complete there once.
  void playFromTo(int from = -1, int to = -1, const Handler& complete = {});

  const std::string& url() const { return url_; }
  void setUrl(const std::string& v);
  int clipX() const { return clipX_; }
  void setClipX(int v);
  int clipY() const { return clipY_; }
  void setClipY(int v);
  std::optional<double> clipWidth() const { return clipWidth_; }
  void setClipWidth(double v);
  std::optional<double> clipHeight() const { return clipHeight_; }
  void setClipHeight(double v);
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& v);
  void setSizeGrid(const std::string& v);
  bool smoothing() const { return bitmap_->smoothing(); }
  void setSmoothing(bool v) { bitmap_->setSmoothing(v); }
  AutoBitmap& bitmap() const { return *bitmap_; }
  const Frames& clips() const { return bitmap_->clips(); }
  void setClips(const FramesPtr& frames);

  void setWidth(double w) override;
  void setHeight(double h) override;
  void dispose(bool clearFromLoader = false);

  /// Builds pending frames at once.
  void commitMeasure() override;

  /// The shared frame list cut for a key "url,direction,clipX,clipY"; null when none.
  static FramesPtr cachedClips(const std::string& key);
  static void resetShared();

private:
  void changeClip();
  void framesReady(const std::string& url, const rt::BitmapDataPtr& bitmap);
  static std::map<std::string, FramesPtr>& clipsDic();

  std::string url_;
  int clipX_, clipY_;
  std::optional<double> clipWidth_, clipHeight_;
  std::string direction_ = BitmapUtils::NORMAL;
  int target_ = -1;
  AutoBitmapPtr bitmap_;
};

}  // namespace ulvar
