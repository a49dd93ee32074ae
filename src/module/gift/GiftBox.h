#pragma once
// The gift box: the home page's chest, following -2802, and the gift page (2800) with its collect-all (2801).
#include <string>

#include "module/util/PageLife.h"
#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Value.h"

namespace ulvar {
class Component;
}

namespace tarvek {

namespace module::gift {
class RewardsUI;
class RewardsItemRendererUI;
}  // namespace module::gift

class ControllerContainer;

/// How the home page drives it (MenuController owns one and forwards to it):
///   built once: setButton(box_box)    the chest; its visibility follows the pushes
///   observer:   giftHandler (-2802)
///   box_box tap: open()
class GiftBox {
public:
  GiftBox(orvel::ICommand* cmd, orvel::IData* data, ControllerContainer* controllers);
  ~GiftBox();

  void setButton(ulvar::Component* box);
  void giftHandler(const rt::Value& message, const rt::Value& param);
  /// A tap on the chest: asks 2800 and pushes the gift page.
  void open();
  /// The reply of 2800.
  void getRewards(const rt::Value& message, const rt::Value& param);

  bool buttonShown() const { return _shown; }
  /// The gift page while it is open.
  module::gift::RewardsUI* page() const;

private:
  void renderRow(module::gift::RewardsItemRendererUI* row, const rt::Value& item);
  void collect();
  void collected(const rt::Value& message, const rt::Value& param);
  void hidePage(double showing);
  void setShown(bool shown);

  orvel::ICommand* command_;
  orvel::IData* data_;
  ControllerContainer* controllers_;
  ulvar::Component* button_ = nullptr;
  bool _shown = false;
  PageWindow<module::gift::RewardsUI> page_;
};

}  // namespace tarvek
