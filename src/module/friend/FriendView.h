#pragma once
// The friends module's five pages (the social hub, the friend list, search, requests and a friend's info),
// each built when its page shows and dropped when it hides, and the drawing of their friend rows.
#include <functional>
#include <string>
#include <vector>

#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::friend_ {
class CommunicationUI;
class FriendUI;
class FriendFindUI;
class FriendApplyUI;
class FriendInfoUI;
}  // namespace module::friend_
namespace module::publicComponents {
class FriendItemRendererUI;
}

class FriendItemVo;

class FriendView {
public:
  using RowHandler = std::function<void(const FriendItemVo&)>;
  using Row = module::publicComponents::FriendItemRendererUI;

  FriendView();
  ~FriendView();
  PageWindow<module::friend_::CommunicationUI>& chooseWindow() { return chooseWindow_; }
  PageWindow<module::friend_::FriendUI>& window() { return window_; }
  PageWindow<module::friend_::FriendFindUI>& findWindow() { return findWindow_; }
  PageWindow<module::friend_::FriendApplyUI>& applyWindow() { return applyWindow_; }
  PageWindow<module::friend_::FriendInfoUI>& infoWindow() { return infoWindow_; }

  /// The three callbacks of a friend-list row, each called with the row's value.
  void setGetHandler(RowHandler f) { getHandler_ = std::move(f); }
  void setGiveHandler(RowHandler f) { giveHandler_ = std::move(f); }
  void setItemClickHandler(RowHandler f) { itemClickHandler_ = std::move(f); }

  /// The rows' drawing and taps of a new window (its page's built hook calls these).
  void wireRows(module::friend_::FriendUI& ui);
  void wireRows(module::friend_::FriendFindUI& ui);
  void wireRows(module::friend_::FriendApplyUI& ui);
  /// A friend-list row: head, name, level, rank, win rate and the two gift buttons by their states.
  static void drawFriendRow(Row* row, const FriendItemVo& vo);
  /// The first visible line of the friend list; 0 while it is not shown.
  int friendListLine() const;
  std::vector<std::string> getSearchSelectionNames() const;
  std::vector<std::string> getApplySelectionNames() const;
  /// Fills the info page from the friend's value.
  void setInfoVo(const FriendItemVo& vo);

private:
  void friendRowRendered(Row* row, const rt::Value& data);
  void friendRowTapped(ulvar::ListClickEvent* click);
  /// A search row, drawn unchosen: scrolling the search list clears its choice.
  void searchRowRendered(Row* row, const rt::Value& data);
  /// A request row: the choice and its background are left as they are.
  void applyRowRendered(Row* row, const rt::Value& data);
  void rowSelected(Row* row, const rt::Value& data);

  PageWindow<module::friend_::CommunicationUI> chooseWindow_;
  PageWindow<module::friend_::FriendUI> window_;
  PageWindow<module::friend_::FriendFindUI> findWindow_;
  PageWindow<module::friend_::FriendApplyUI> applyWindow_;
  PageWindow<module::friend_::FriendInfoUI> infoWindow_;
  RowHandler getHandler_;
  RowHandler giveHandler_;
  RowHandler itemClickHandler_;
};

}  // namespace tarvek
