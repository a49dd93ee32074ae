/*
 * Feeds the notice bar: init sets it up with the looping and timed notices, and noticeHandler adds
 * those arriving in messages.
 */
#include "module/notice/NoticeController.h"

#include "data/TimeData.h"
#include "module/notice/NoticeType.h"
#include "orvel/core/implement/ResponseContent.h"

namespace tarvek {

void NoticeController::init(ulvar::Component* bar) {
  // A repeated call is ignored, so the first bar stays in use.
  if (bar_) return;
  bar_ = bar;
  auto* clock = data->getSubData<TimeData>();
  view_.init(bar, model_.playSpeed(), model_.getVoListOfType(NoticeType::LOOP),
             model_.getVoListOfType(NoticeType::TIME), [clock] { return clock ? clock->time() : 0; });
}

void NoticeController::noticeHandler(const rt::Value& message, const rt::Value&) {
  auto* rc = orvel::ResponseContent::from(message);
  if (!rc) return;
  for (const auto& vo : model_.getVoList(rc->content)) view_.addVo(vo);
}

}  // namespace tarvek
