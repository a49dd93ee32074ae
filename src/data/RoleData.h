#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Role records of other players and the player, merged by name across replies.
class RoleData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::RoleData")

  /// The list of the last role reply, in the server's order.
  rt::Value roleData;

  /// The record of that name, or undefined. The same record object across replies.
  rt::Value getRoleData(const std::string& name) const { return store::find(roles_, name); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  TextTable roles_;
};

}  // namespace tarvek
