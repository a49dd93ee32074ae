#pragma once
#include <memory>
#include <vector>

#include "kadu/displayer/Displayer.h"

namespace tarvek::kadu {

/// Sends each frame of one animation to every displayer attached to it; the displayers belong to the display tree.
class ImageOutput {
public:
  ImageOutput() = default;
  ImageOutput(const ImageOutput&) = delete;
  ImageOutput& operator=(const ImageOutput&) = delete;

  void addDisplayer(const DisplayerPtr& d);
  /// Its first occurrence goes; what it shows stays.
  void removeDisplayer(const DisplayerPtr& d);
  void clearDisplayers();
  void output2(const ClipClass& cls, int frame, double x, double y, bool mirrored);
  void clearOutput();
  int displayerSize() const { return static_cast<int>(displayerArray_.size()); }

private:
  std::vector<DisplayerPtr> live() const;

  // Weak: a displayer dropped from the tree is not kept alive by the animation it showed.
  std::vector<std::weak_ptr<Displayer>> displayerArray_;
};

}  // namespace tarvek::kadu
