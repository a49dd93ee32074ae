#pragma once
// The home page: feature buttons, chat, gift box, robber and devil-god signs.
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MenuController : public ModuleController {
public:
  using ModuleController::ModuleController;

  struct ChatLine {
    int chatType = 0;
    std::string content;
    std::string roleName;
    std::string roleName2;
  };

  /// Opens the home page; guideCallback runs at the end of its show (the page comes with its module).
  void showWindow(const rt::Handler& guideCallback = {}) {
    guideCallback_ = guideCallback;
    ++windowOpens;
  }
  /// After a hero level-up: marks the events box when new level rewards exist.
  void levelChange() { ++levelChanges; }
  /// A value push carried a VIP level: redraws the VIP badge.
  void vipLevelChange() { ++vipLevelChanges; }

  // Observers of the standing pushes; each tests errno itself where that matters.
  void robberIsComing(const rt::Value& message, const rt::Value& param);
  void devilIsComing(const rt::Value& message, const rt::Value& param);
  void chatHandler(const rt::Value& message, const rt::Value& param);
  void systemHandler(const rt::Value& message, const rt::Value& param);
  void updateFriendApply(const rt::Value& message, const rt::Value& param);
  void giftHandler(const rt::Value& message, const rt::Value& param);

  bool robberSignShown = false;
  bool devilSignShown = false;
  bool friendApplySignShown = false;
  bool giftBoxShown = false;
  std::vector<ChatLine> chatLines;
  int windowOpens = 0;
  int levelChanges = 0;
  int vipLevelChanges = 0;

private:
  rt::Handler guideCallback_;
};

}  // namespace tarvek
