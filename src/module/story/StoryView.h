#pragma once
// The dialogue window: a full-screen box over the pop-up layer with the lines in three rows, the newest at
// the bottom. Every dialogue builds a window of its own.
#include <vector>

#include "module/story/StoryItemVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::story {
class StoryUI;
class StoryItemRendererUI;
}  // namespace module::story

class StoryView {
public:
  /// The list's page index on opening: the first line alone in the bottom row.
  static constexpr int kFirstPage = 1 - 3;

  StoryView();
  ~StoryView();
  PageWindow<module::story::StoryUI>& window() { return window_; }
  const PageWindow<module::story::StoryUI>& window() const { return window_; }
  /// Builds the window with the lines, the first one in the bottom row.
  module::story::StoryUI& show(const std::vector<StoryItemVoPtr>& lines);
  /// True when the bottom row already shows the last line.
  bool atEnd() const;
  /// Brings the next line in at the bottom.
  void next();
  /// The page index now (the line in the top row).
  int pageIndex() const;

  /// Wiring of a new window: the rows' drawing; the list is deaf to touches.
  static void prepare(module::story::StoryUI& ui);
  static void renderRow(module::story::StoryItemRendererUI* row, const rt::Value& data);

private:
  PageWindow<module::story::StoryUI> window_;
  int lineCount_ = 0;
  int page_ = kFirstPage;
};

}  // namespace tarvek
