#pragma once
// The tutorial: the login decision of how the game opens, and the hooks every screen calls.
#include <memory>
#include <string>
#include <vector>

#include "orvel/game/Controller.h"
#include "runtime/core/Value.h"
#include "runtime/display/Sprite.h"

namespace tarvek {

class WindowContainer;
class ControllerContainer;

class GuideController : public orvel::Controller {
public:
  static constexpr const char* kRecordType = "guide";

  GuideController(orvel::ICommand* command, WindowContainer* windowContainer, ControllerContainer* controllerContainer);

  /// Once per run: reads the "guide" record and opens the prologue battle or the main window. Returns at once.
  void judgeLoginGuide();

  /// Sends the tutorial event on the alert layer inside this call: a step waiting for it reacts before the
  /// caller goes on; with nobody waiting nothing happens.
  void dispatchGuideEvent(const std::string& name);
  /// Takes the current step's overlays away; blockers and the armed wait stay, so the next screen's event
  /// still plays the next step.
  void endGuide();
  /// Puts one overlay of the current step on the layer, to be taken away by endGuide.
  void showStepOverlay(const rt::DisplayObjectPtr& overlay);
  /// The overlays of the current step still shown.
  size_t stepOverlayCount() const { return stepOverlays_.size(); }

  /// The list of tutorials started; undefined until the login decision has read it.
  const rt::Value& guideTypeList() const { return _guideTypeList; }
  /// The parent of the overlays and the target of their events.
  const std::shared_ptr<rt::Sprite>& layer() const { return layer_; }
  bool guideMovieEnd = true;
  bool guideFightReady = true;
  bool prologueStarted() const { return prologueStarted_; }

private:
  void guideInfoHandler(const rt::Value& reply, const rt::Value& param);
  void startPrologue();

  ControllerContainer* controllerContainer;
  std::shared_ptr<rt::Sprite> layer_;
  rt::Value _guideTypeList;
  std::vector<rt::DisplayObjectPtr> stepOverlays_;
  bool judged_ = false;
  bool prologueStarted_ = false;
};

}  // namespace tarvek
