#pragma once
// The tutorial. Here: the login decision of how the game opens.
#include <memory>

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

  WindowContainer* windowContainer;
  ControllerContainer* controllerContainer;
  std::shared_ptr<rt::Sprite> layer_;
  rt::Value _guideTypeList;
  bool judged_ = false;
  bool prologueStarted_ = false;
};

}  // namespace tarvek
