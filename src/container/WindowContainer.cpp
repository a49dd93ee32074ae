/*
 * Stacks windows on three fixed layers and centres them in the game area. The constructor builds
 * the tree once: the clipped root holds layerContainer, which holds the system, pop-up and alert
 * layers in that child order. Each add method dereferences its window, which must not be null, and
 * centres it by the size it has at that moment.
 */
#include "container/WindowContainer.h"

#include "GlobalData.h"

namespace tarvek {

WindowContainer::WindowContainer()
    : layerContainer(std::make_shared<rt::Sprite>()),
      systemLayer(std::make_shared<rt::Sprite>()),
      popWindowLayer(std::make_shared<rt::Sprite>()),
      _alertWindowLayer(std::make_shared<rt::Sprite>()) {
  setScrollRect(rt::Rect{0, 0, double(GlobalData::windowRealWidth), double(GlobalData::windowRealHeight)});
  // The alert layer is never a press target itself; the windows on it still are.
  _alertWindowLayer->setMouseEnabled(false);
  addChild(layerContainer);
  layerContainer->addChild(systemLayer);
  layerContainer->addChild(popWindowLayer);
  layerContainer->addChild(_alertWindowLayer);
}

void WindowContainer::addOnSystemLayerDirectly(const Window& window) {
  centerWindow(*window);
  systemLayer->addChild(window);
}

void WindowContainer::removeOnSystemLayer(const Window& window) {
  if (window && window->parent() == systemLayer.get()) systemLayer->removeChild(window);
}

void WindowContainer::addOnPopLayer(const Window& window) {
  centerWindow(*window);
  popWindowLayer->addChild(window);
}

void WindowContainer::addOnTopLayer(const Window& window) {
  popWindowLayer->addChild(window);
  centerWindow(*window);
}

void WindowContainer::addOnAlertLayer(const Window& window) {
  _alertWindowLayer->addChild(window);
  centerWindow(*window);
}

void WindowContainer::centerWindow(ulvar::Component& window) {
  // In a 640-wide area, a 500-wide window gets (640 - 500) * 0.5 = 70; one wider than the area
  // gets a negative position.
  window.setX((GlobalData::windowRealWidth - window.width()) * 0.5);
  window.setY((GlobalData::windowRealHeight - window.height()) * 0.5);
}

void WindowContainer::empty(rt::Container& c) {
  while (c.numChildren() > 0) c.removeChildAt(0);
}

void WindowContainer::removeAllChildren() {
  empty(*_alertWindowLayer);
  empty(*popWindowLayer);
  empty(*systemLayer);
  empty(*layerContainer);
  empty(*this);
  // The fields still hold shared pointers to the layers, so the detached objects survive and can
  // be added again.
  addChild(layerContainer);
  layerContainer->addChild(systemLayer);
  layerContainer->addChild(popWindowLayer);
  layerContainer->addChild(_alertWindowLayer);
  systemLayer->setVisible(true);
}

}  // namespace tarvek
