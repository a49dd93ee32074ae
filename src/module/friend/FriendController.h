#pragma once
// Friends: the social hub, the friend list with its daily stamina gifts, the search and request pages, a
// friend's info page with a friendly fight, a private chat and the end of the friendship.
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/friend/FriendModel.h"
#include "module/friend/FriendView.h"
#include "module/util/PageOpening.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class FriendController : public ModuleController {
public:
  FriendController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                   ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the social hub; also its re-show function.
  virtual void showWindow();
  /// Opens the search page after fetching the friend configuration and state (the robber screen's way in).
  void showFriendFindWindow();
  /// Sends one friend request for the names; nothing for none.
  void applyFriends(const std::vector<std::string>& names);
  /// Opens the info page of a friend of the list.
  void showInfoWindow(const FriendItemVo& vo);

  FriendView& view() { return view_; }
  FriendModel& model() { return model_; }
  /// The friend list's first visible line, applied each time it is drawn.
  int friendPageIndex() const { return _friendPageIndex; }

private:
  void pushHub();
  void showGlow(ulvar::Component* glow, bool on);
  void armyGroupTapped();
  void friendsTapped();

  void showFriendWindow();
  /// From the friend state on: 1101, the role rows of friends and requesters, then the list drawn.
  void fetchFriendState();
  void drawFriendWindow();
  void give(const FriendItemVo& vo);
  void get(const FriendItemVo& vo);
  /// A gift or a collection for one friend, unless its daily cap is reached (then its alert).
  void gift(int code, const std::string& name, bool belowCap, const std::string& capAlert);
  void saveFriendLine();

  void showFindWindow();
  void update();
  void searchTapped();
  void search(const rt::Value& name);
  void showSearchRows();
  void applyTapped();

  void showApplyWindow();
  void answerRequests(int code);

  void fightTapped();
  void fightReplied(const rt::Value& content);
  void chatTapped();
  void releaseTapped();
  void releaseConfirmed();

  FriendModel model_;
  FriendView view_;
  int _friendPageIndex = 0;
  std::string infoName_;
  // The hub's, the list's and the search page's openings: a late reply after the player left shows nothing.
  PageOpening opening_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
