#pragma once
// The settings hub has no texts or constants of its own.

namespace tarvek {

struct SettingConfig {};

}  // namespace tarvek
