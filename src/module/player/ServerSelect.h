#pragma once
// The server picker inside the login window: the last-login row and the list of every server.
#include <vector>

#include "module/player/ServerInfoVO.h"
#include "runtime/core/Handler.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::player {
class LoginUI;
class ServerItemRendererUI;
}  // namespace module::player

class ServerSelect {
public:
  explicit ServerSelect(module::player::LoginUI& ui) : ui_(ui) {}

  /// Opens the picker; callback(position) reports the server chosen, and the panel closes.
  void showView(const std::vector<ServerInfoVO>& servers, int lastLoginPosition, const rt::Handler& callback);

private:
  void renderRow(module::player::ServerItemRendererUI* row, const rt::Value& data);
  void lastLoginTapped();
  void rowTapped(ulvar::ListClickEvent* click);
  void choose(int position);
  static void showServer(module::player::ServerItemRendererUI& row, const rt::Value& data, const std::string& colour);

  module::player::LoginUI& ui_;
  bool wired_ = false;
  int lastLoginPosition_ = -1;
  rt::Handler callback_;
};

}  // namespace tarvek
