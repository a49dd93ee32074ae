#pragma once
// What a player sees wrong on a stage at a glance, read from the display tree: a text that does not fit its
// field, a caption lying over another caption, a list's cell under a button, and a placeholder picture whose
// drawn name stands where the screen's own content belongs. Every screenshot of a stage runs it.
#include <string>
#include <vector>

namespace rt {
class Stage;
}

namespace screens {

/// One line per fault, naming the control by its layout class and var path.
std::vector<std::string> looksFaults(rt::Stage& stage);

/// Words a placeholder draws when its name says what the picture is rather than what it reads: such a
/// name never belongs on the screen ("宝箱名牌", "转盘指针", "剧情遮罩").
bool namesItsArt(const std::string& drawn);

}  // namespace screens
