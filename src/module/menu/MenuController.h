#pragma once
// The home page: the bottom page of the page stack, its show chain, feature buttons and marks, the robbers,
// devil-god and friend-request pushes, the VIP badge and the drifting clouds and birds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/menu/MenuConfig.h"
#include "module/menu/MenuModel.h"
#include "module/menu/MenuView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace ulvar {
class Component;
class FrameClip;
}  // namespace ulvar

namespace tarvek {

class ChatPanel;
class GiftBox;

class MenuController : public ModuleController {
public:
  /// A uniform random number in [0, 1); tests hand in a seeded one.
  using Random = std::function<double()>;

  MenuController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);
  ~MenuController() override;

  /// First show of the page; guideCallback runs at the end of the first later show that opens no sign-in window.
  void showWindow(const rt::Handler& guideCallback = {});
  /// After a hero level-up: raises the events highlight keys when a level reward needs exactly this level.
  void levelChange();
  /// Redraws the VIP digits.
  void vipLevelChange();

  // Observers of the standing pushes.
  void robberIsComing(const rt::Value& message, const rt::Value& param);
  void devilIsComing(const rt::Value& message, const rt::Value& param);
  void chatHandler(const rt::Value& message, const rt::Value& param);
  void systemHandler(const rt::Value& message, const rt::Value& param);
  void updateFriendApply(const rt::Value& message, const rt::Value& param);
  void giftHandler(const rt::Value& message, const rt::Value& param);
  /// The friends page's way into a private chat, opened at the page's next show.
  void showPrivateChat(const std::string& name);

  /// The page stack's hide function: the ambient animation stops and the page leaves its container.
  void hideHandler();

  void setRandom(Random random) { random_ = std::move(random); }
  /// The clouds and birds alone, on the stage's frames; the show starts them and the hide function stops them.
  void startAmbient();
  void stopAmbient();

  // ---- For the screens and tests that look in

  /// Null when the page could not be built.
  module::menu::MenuUI* window() { return view_.window(); }
  MenuModel& model() { return model_; }
  bool robberSignShown = false;
  bool devilSignShown = false;
  bool friendApplySignShown = false;
  /// The chat panel and the gift box that live on this page.
  ChatPanel& chat() { return *chat_; }
  GiftBox& gift() { return *gift_; }
  int windowOpens = 0;
  int levelChanges = 0;
  int vipLevelChanges = 0;
  bool initDone() const { return _init; }
  bool ambientRunning() const { return ambientOn_; }
  int birdWait() const { return _runBirdMaxCount; }
  int birdCount() const { return _runBirdCount; }
  bool birdRunning() const { return _birdRunning; }

private:
  // The show chain, one step each.
  void reShow();
  void chainDone();
  void setRedPoints();
  void setChatLimits();
  /// Puts the chat panel and the gift box on the page, once it is built.
  void hostParts(module::menu::MenuUI& ui);
  void setBeauty();
  void applyInvasionBoxes();
  void refreshHeader();
  void baseValuesRefreshed();
  void heroRefreshed();
  void headerRefreshFailed(const rt::Value& reply, const rt::Value& param);
  void showMarks();
  void finishShow();
  void signInRule();

  void wire();
  void setGlow(ulvar::FrameClip* ring, const char* key);
  void showBox(ulvar::Component* box, ulvar::FrameClip* clip, bool shown);
  void applyPushedSigns();
  bool pageShown() const;

  // Ambient animation.
  void birdReset();
  void onEnterFrame();

  // Taps.
  void onSign();
  void onCharge();
  void onWelfare();
  void onNews();
  void onVip();
  void onLuckyTable();
  void onMenu();
  void onFight();
  void onCompetition();
  void onLearnFight();
  void onArmyBattle();
  void onMagicTower();
  void onGeneral();
  void onBeauty();
  void onStrength();
  void onShop();
  void onTemple();
  void onSociety();
  void onThief();
  void onDevilGod();
  void onGiftBox();
  bool gate(int feature);

  MenuConfig config_;
  MenuModel model_;
  MenuView view_;
  Random random_;

  rt::Handler _guideCallback;
  bool _init = false;
  double _bigCloudSpeed = 1;
  double _smallCloudSpeed = 2;
  double _upCloudSpeed = 1;
  rt::Rect _bigCloudRect{0, 0, 640, 195};
  rt::Rect _upCloudRect{0, 0, 640, 221};
  int _runBirdCount = 0;
  int _runBirdMaxCount = 0;
  bool _birdRunning = false;
  std::unique_ptr<ChatPanel> chat_;
  std::unique_ptr<GiftBox> gift_;
  bool hosted_ = false;

  /// Owns the frame listener, so a controller that goes leaves none on the stage.
  rt::Lifetime life_;
  /// The show chain running: ended by its end or by the overlay giving up on it, whichever comes first.
  rt::Lifetime opening_;
  bool ambientOn_ = false;
  int upHalf_ = 0;
  int bigHalf_ = 0;
  bool observing_ = false;
  /// The header refresh awaited by the running show (500, 901), 0 when none.
  int refreshing_ = 0;
};

}  // namespace tarvek
