/*
 * Defines the constructor and destructor where SettingUI is a complete type.
 */
#include "module/setting/SettingView.h"

#include "layouts/module/setting/SettingUI.h"

namespace tarvek {

SettingView::SettingView() = default;

SettingView::~SettingView() = default;

}  // namespace tarvek
