#pragma once
// The notice bar: notices scroll from right to left through a clipped box, loop notices all the time, timed
// notices at their second of the day, announcements as they come, by priority.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "module/notice/NoticeVo.h"
#include "orvel/game/View.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
class Component;
}

namespace tarvek {

namespace module::notice {
class NoticeUI;
class NoticeItemRendererUI;
}  // namespace module::notice

class NoticeView : public orvel::View {
public:
  /// The visible box's width: items enter at this x and are full in once their right edge is left of it.
  static constexpr double kBoxWidth = 557;
  /// A late timer tick looks back this many seconds at most for timed notices it passed.
  static constexpr int kCatchUpSeconds = 5;
  using ServerTime = std::function<int32_t()>;

  /// Puts the bar's layout into host and starts the per-frame handler and the 1000 ms timer.
  void init(ulvar::Component* host, int playSpeed, std::vector<NoticeVoPtr> loops,
            const std::vector<NoticeVoPtr>& timed, ServerTime serverTime);
  /// 22 × speed ÷ (1000 ÷ frame rate), cut to an integer.
  static int setSpeed(int playSpeed, double frameRate);

  /// A notice from the push or the timed table.
  void addVo(const NoticeVoPtr& vo);

  void onFrame();
  void onTimer();

  // ---- For tests that look in
  const std::vector<std::shared_ptr<module::notice::NoticeItemRendererUI>>& items() const { return items_; }
  int step() const { return step_; }
  size_t pending() const { return pending_.size(); }
  module::notice::NoticeUI* ui() const { return ui_.get(); }

private:
  void addNext();
  void addItem(const NoticeVoPtr& vo);
  void clearItems();
  double rightOf(const module::notice::NoticeItemRendererUI& item) const;

  std::shared_ptr<module::notice::NoticeUI> ui_;
  std::vector<NoticeVoPtr> loops_;
  size_t loopIndex_ = 0;
  std::map<int, NoticeVoPtr> timed_;
  std::vector<NoticeVoPtr> pending_;
  int step_ = 0;
  std::vector<std::shared_ptr<module::notice::NoticeItemRendererUI>> items_;
  ServerTime serverTime_;
  /// The server second of the last timer tick; none before the first.
  std::optional<int64_t> lastSecond_;
  /// Owns the frame listener and the timer, so a view that goes leaves neither behind.
  rt::Lifetime life_;
};

}  // namespace tarvek
