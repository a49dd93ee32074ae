#pragma once
// The friends store, role rows, models and the hero read at each call: rows, counts, caps and the
// new-request flag.
#include <memory>
#include <string>
#include <vector>

#include "module/friend/FriendItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class FriendModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The row of a name; only the name when no role row is held for it.
  std::shared_ptr<FriendItemVo> getFrindVo(const std::string& name) const;
  int getFiendsNum() const;
  /// The friend cap of the hero's level; 0 past the table or before any configuration.
  int getMaxFiendsNum() const;
  /// One row per friend, in order, with the give and get button states.
  rt::Value getFriendList() const;
  /// Friends, then requesters (the names the list asks role rows for).
  std::vector<std::string> getFriendsNameList() const;
  /// Below the daily caps; with no configuration ever received no cap holds a gift back.
  bool getIsAbleDonate() const;
  bool getIsAbleReceive() const;
  int getMaxDonateCount() const;
  int getMaxReceivedCount() const;
  std::vector<std::string> getSearchNameList() const;
  rt::Value getSearchList() const;
  rt::Value getFriendRequestList() const;
  bool hasNewApply() const;
  void setHasNewApply(bool v);

private:
  rt::Value rowsOf(const std::vector<std::string>& names) const;
  std::vector<std::string> namesOf(const char* field) const;
};

}  // namespace tarvek
