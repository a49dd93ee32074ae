#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Friends: limits by hero level, the player's friends and requests, search results, the new-request mark.
class FriendData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::FriendData")

  rt::Value configInfo;   // 1100
  rt::Value friendsInfo;  // 1101
  rt::Value searchData;   // 1106
  /// Set by the -1120 push and by the friends screen when it shows its requests.
  bool hasNewApply = false;

  int32_t getMaxCount(int32_t level) const { return store::intAt(maxFriendCount_, level); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable maxFriendCount_;
};

}  // namespace tarvek
