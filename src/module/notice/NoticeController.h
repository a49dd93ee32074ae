#pragma once
// The scrolling notice bar at the top of the main window.
#include "container/ModuleController.h"
#include "module/notice/NoticeModel.h"
#include "module/notice/NoticeView.h"
#include "runtime/core/Value.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

class NoticeController : public ModuleController {
public:
  NoticeController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                   ResourceContainer* resources, ControllerContainer* controllers)
      : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

  /// The main window hands over its bar when it first opens; the bar scrolls from then on, with the notice
  /// configuration of that moment.
  void init(ulvar::Component* bar);
  ulvar::Component* bar() const { return bar_; }
  /// The system-notice push, through the chat's handler: its announcements join the bar in order.
  void noticeHandler(const rt::Value& message, const rt::Value& param);

  NoticeView& view() { return view_; }
  NoticeModel& model() { return model_; }

private:
  ulvar::Component* bar_ = nullptr;
  NoticeModel model_;
  NoticeView view_;
};

}  // namespace tarvek
