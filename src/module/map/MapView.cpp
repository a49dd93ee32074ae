/*
 * Defines constructor and destructor where both page layouts are complete types.
 */
#include "module/map/MapView.h"

#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"

namespace tarvek {

MapView::MapView() = default;
MapView::~MapView() = default;

}  // namespace tarvek
