#pragma once
// The sign-in screens, the server picker and role creation.
#include "container/ModuleController.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class PlayerController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Runs the sign-in; on success the screens call callback(account id, host, port, auth code).
  void getUserIdAndServerInfoByPlatformId(const rt::Handler& callback) { signInCallback_ = callback; }
  /// Shows role creation; every confirmed name calls callback(role name, sex, invitation code).
  void getRoleName(const rt::Handler& callback) {
    roleNameCallback_ = callback;
    ++roleNameRequests_;
  }

  /// What the sign-in screens answer with.
  const rt::Handler& signInCallback() const { return signInCallback_; }
  const rt::Handler& roleNameCallback() const { return roleNameCallback_; }
  /// How often role creation was asked for.
  int roleNameRequests() const { return roleNameRequests_; }

private:
  rt::Handler signInCallback_;
  rt::Handler roleNameCallback_;
  int roleNameRequests_ = 0;
};

}  // namespace tarvek
