#pragma once
// The settings hub: nine square buttons to the handbooks, achievements, battle records, change log, system
// settings, arrest warrants, help and mailbox, with a mark on the mailbox while unread mail waits.
#include "container/ModuleController.h"
#include "module/setting/SettingConfig.h"
#include "module/setting/SettingModel.h"
#include "module/setting/SettingView.h"
#include "runtime/core/Handler.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::setting {
class SettingItemRendererUI;
}

class SettingController : public ModuleController {
public:
  /// The grid item whose index opens the mailbox, and carries the unread-mail mark.
  static constexpr int kMailIndex = 8;
  static constexpr int kItems = 9;

  SettingController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                    ResourceContainer* resources, ControllerContainer* controllers);

  /// Loads the hub's group, fetches the mailbox list (1201) and pushes the page; also its re-show function.
  virtual void showWindow();
  void setShowCenter(bool value) { showCenter_ = value; }
  void setLogout(bool value) { mayLogout_ = value; }
  /// What grid item `index` opens.
  void openItem(int index);

  SettingView& view() { return view_; }
  SettingModel& model() { return model_; }

private:
  void buildPage();
  void renderItem(module::setting::SettingItemRendererUI* item, const rt::Value& data);
  void itemTapped(ulvar::ListClickEvent* click);
  void buttonHandler();

  SettingModel model_;
  SettingView view_;
  bool showCenter_ = false;
  bool mayLogout_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
