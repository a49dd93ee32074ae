#pragma once
// The chapter map's two pages: the chapter list and one chapter's stage list. Each window is built when its
// page shows and dropped when it hides.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::map {
class MapUI;
class MapStagesUI;
}  // namespace module::map

class MapView {
public:
  MapView();
  ~MapView();
  PageWindow<module::map::MapUI>& chapterPage() { return chapterPage_; }
  PageWindow<module::map::MapStagesUI>& stagePage() { return stagePage_; }

private:
  PageWindow<module::map::MapUI> chapterPage_;
  PageWindow<module::map::MapStagesUI> stagePage_;
};

}  // namespace tarvek
