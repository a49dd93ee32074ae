#include "module/setting/SettingView.h"

#include "layouts/module/setting/SettingUI.h"

namespace tarvek {

SettingView::SettingView() : page_(std::make_unique<PageWindow<module::setting::SettingUI>>()) {}

SettingView::~SettingView() = default;

}  // namespace tarvek
