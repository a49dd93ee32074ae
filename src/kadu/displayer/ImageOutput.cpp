/*
 * Fans one animation's frames out to displayers it holds weakly, passing itself along so that a
 * displayer can tell who drew last.
 */
#include "kadu/displayer/ImageOutput.h"

namespace tarvek::kadu {

void ImageOutput::addDisplayer(const DisplayerPtr& d) {
  if (d) displayerArray_.push_back(d);
}

void ImageOutput::removeDisplayer(const DisplayerPtr& d) {
  for (auto it = displayerArray_.begin(); it != displayerArray_.end(); ++it) {
    if (it->lock() == d) {
      displayerArray_.erase(it);
      return;
    }
  }
}

void ImageOutput::clearDisplayers() {
  // The hiding comes before the list is emptied, since it finds the displayers through it.
  clearOutput();
  displayerArray_.clear();
}

std::vector<DisplayerPtr> ImageOutput::live() const {
  std::vector<DisplayerPtr> out;
  for (auto& w : displayerArray_)
    if (auto d = w.lock()) out.push_back(d);
  return out;
}

void ImageOutput::output2(const ClipClass& cls, int frame, double x, double y, bool mirrored) {
  // The list from live() holds strong pointers, so no displayer dies during the loop.
  for (auto& d : live()) d->show2(cls, frame, x, y, mirrored, this);
}

void ImageOutput::clearOutput() {
  for (auto& d : live()) d->hide(this);
}

}  // namespace tarvek::kadu
