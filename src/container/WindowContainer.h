#pragma once
// The root of every window: a 640 × 960 clipped container of three layers, system, pop-up and alert.
#include <memory>

#include "runtime/display/Sprite.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

class WindowContainer : public rt::Sprite {
public:
  using Window = ulvar::ComponentPtr;
  using Layer = std::shared_ptr<rt::Sprite>;

  WindowContainer();

  void addOnSystemLayer(const Window& window) { addOnSystemLayerDirectly(window); }
  void addOnSystemLayerDirectly(const Window& window);
  /// Nothing when window is null or not on the system layer.
  void removeOnSystemLayer(const Window& window);
  void addOnPopLayer(const Window& window);
  /// On the pop-up layer, centred after it is added.
  void addOnTopLayer(const Window& window);
  void addOnAlertLayer(const Window& window);
  /// Whole pixels through the kit's position setters (the fraction is dropped).
  void centerWindow(ulvar::Component& window);

  const Layer& getPopWindowContainer() const { return popWindowLayer; }
  int getPopWindowChildrenNum() const { return popWindowLayer->numChildren(); }
  const Layer& getAlertWindowLayer() const { return _alertWindowLayer; }
  /// A flag, not a count: one recoverLowerLayers undoes any number of removeLowerLayers.
  void removeLowerLayers() { systemLayer->setVisible(false); }
  void recoverLowerLayers() { systemLayer->setVisible(true); }
  /// Empties every layer and puts the same three layers back, the system layer visible.
  void removeAllChildren();

  const Layer& getSystemLayer() const { return systemLayer; }
  const Layer& getLayerContainer() const { return layerContainer; }

private:
  static void empty(rt::Container& c);

  Layer layerContainer;
  Layer systemLayer;
  Layer popWindowLayer;
  Layer _alertWindowLayer;
};

}  // namespace tarvek
