#pragma once
// The sign-in: the login screen and server picker, and role creation.
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/player/PlayerView.h"
#include "module/player/ServerInfoVO.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class TarvekVideo;

class PlayerController : public ModuleController {
public:
  PlayerController(orvel::ICommand* command, orvel::IData* data, WindowContainer* windowContainer,
                   ResourceContainer* resourceContainer, ControllerContainer* controllerContainer);
  ~PlayerController() override;

  /// Runs the whole sign-in; ends with callback(uid, host, port, game auth code).
  void getUserIdAndServerInfoByPlatformId(const rt::Handler& callback);
  /// Opens role creation; every accepted tap on enter calls callback(role name, sex, invite code).
  void getRoleName(const rt::Handler& callback);
  /// The login and role-creation windows off the screen and dropped.
  void cleanView();
  void playServerconnectFrame();
  void stopServerconnectFrame();
  /// The platform's logout: back to state 1 on the login screen, the app ends at any other time.
  void logoutHandler();
  /// The intro video plays on iOS devices only.
  static bool canPlayVideo();

  int viewState() const { return viewState_; }
  /// The list as shown, the server's last entry first.
  const std::vector<rt::Value>& servers() const { return servers_; }
  int lastLoginPosition() const { return lastLoginPosition_; }
  int pickedPosition() const { return pickedPosition_; }
  /// The picked position, else the last login, else 0; -1 without servers.
  int positionToEnter() const;
  PlayerView& view() { return view_; }

  /// What role creation answers with, and how often it was asked for.
  const rt::Handler& roleNameCallback() const { return roleNameCallback_; }
  int roleNameRequests() const { return roleNameRequests_; }

private:
  // Login screen
  void loginGroupLoaded();
  void startPlatformLogin();
  void platformLoginDone(const rt::Value& uid, const rt::Value& authCode);
  void requestServerList();
  void serverListReply(const rt::Value& reply);
  void serverListFailed();
  void showServerList();
  void render();
  void serverFieldTapped();
  void serverPicked(int position);
  void accountTapped();
  void startTapped();
  void enterGameReply(const rt::Value& reply);
  void enterGameFailed();
  /// The servers as the picker shows them.
  std::vector<ServerInfoVO> serverInfos() const;
  // Role creation
  void roleGroupLoaded();
  void playIntroVideo();
  void introVideoEnded();
  void openRoleWindow();
  void showRoleWindow();
  void whenInputBack(void (PlayerController::*step)());
  void diceTapped();
  void enterTapped();
  void inviteFocusIn();
  void inviteFocusOut();

  PlayerView view_;
  int viewState_ = 1;
  std::vector<rt::Value> servers_;
  int lastLoginPosition_ = -1;
  int pickedPosition_ = -1;
  /// The picked server's id, so a new list finds the same server at its new position.
  std::string pickedServerId_;
  std::string uid_;
  std::string authCode_;
  bool platformLoginPending_ = false;
  /// Steps that show a screen once the window container takes input again.
  std::vector<void (PlayerController::*)()> waitingForInput_;
  rt::ListenerId inputListener_ = 0;
  bool requestPending_ = false;
  /// The server being entered, kept from the tap to the reply.
  rt::Value entering_;
  rt::Handler signInCallback_;
  rt::Handler roleNameCallback_;
  int roleNameRequests_ = 0;
  bool roleWindowWired_ = false;
  std::shared_ptr<TarvekVideo> video_;
  std::vector<std::pair<rt::DisplayObject*, bool>> hiddenForVideo_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
