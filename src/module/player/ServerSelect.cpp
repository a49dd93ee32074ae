/*
 * Fills the server picker and reports one chosen position. showView turns each server into a
 * record that carries its index in the given vector, and hands the records to the list, which
 * draws them through renderRow. A tap on a list row or on the last-login row ends in choose, which
 * closes the panel and runs the callback stored by the latest showView.
 */
#include "module/player/ServerSelect.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/player/LoginUI.h"
#include "layouts/module/player/ServerItemRendererUI.h"
#include "module/player/PlayerConfig.h"

namespace tarvek {

using module::player::ServerItemRendererUI;

namespace {
rt::Value recordOf(const ServerInfoVO& vo, int position) {
  return rt::Value::object({{"name", vo.name},
                            {"aliasName", vo.aliasName},
                            {"state", vo.state},
                            {"color", vo.color},
                            {"position", position}});
}
}  // namespace

void ServerSelect::showView(const std::vector<ServerInfoVO>& servers, int lastLoginPosition,
                            const rt::Handler& callback) {
  callback_ = callback;
  lastLoginPosition_ = lastLoginPosition;
  // The handlers are attached on the first opening only, and before the list gets its rows, so
  // that renderRow is in place when they arrive.
  if (!wired_) {
    wired_ = true;
    ui_.list_all_server->renderHandler = rt::Handler(this, &ServerSelect::renderRow);
    ui_.list_all_server->clickHandler = rt::Handler(this, &ServerSelect::rowTapped);
    ui_.render_last_login_server->addEventListener(rt::MouseEvent::CLICK, this, &ServerSelect::lastLoginTapped);
  }
  // With three servers, positions 0 to 2 show the last-login row; -1 or 3 hides it, which also
  // keeps the index below within the vector.
  const bool hasLastLogin = lastLoginPosition >= 0 && lastLoginPosition < static_cast<int>(servers.size());
  ui_.box_last_login_server->setVisible(hasLastLogin);
  if (hasLastLogin)
    showServer(*ui_.render_last_login_server, recordOf(servers[lastLoginPosition], lastLoginPosition),
               PlayerConfig::kHighlight);
  rt::Value rows = rt::Value::array();
  for (size_t i = 0; i < servers.size(); ++i) rows.push(recordOf(servers[i], static_cast<int>(i)));
  ui_.list_all_server->setArray(rt::Value::array());
  ui_.list_all_server->setArray(rows);
  ui_.box_server_select->setVisible(true);
}

void ServerSelect::renderRow(ServerItemRendererUI* row, const rt::Value& data) {
  if (!row) return;
  showServer(*row, data, data["color"].toString());
}

void ServerSelect::showServer(ServerItemRendererUI& row, const rt::Value& data, const std::string& colour) {
  // The record stays on the row, because rowTapped reads the position back from the tapped row's
  // data.
  row.data = data;
  row.label_name->setText(ServerInfoVO::fontText(data["name"].toString(), colour));
  row.label_alias->setText(ServerInfoVO::fontText(data["aliasName"].toString(), colour));
  row.label_state->setText(ServerInfoVO::fontText(data["state"].toString(), colour));
}

void ServerSelect::lastLoginTapped() { choose(lastLoginPosition_); }

void ServerSelect::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  const rt::Value& data = click->currentTarget->data;
  if (!data.isObject()) return;
  choose(data["position"].toInt32());
}

void ServerSelect::choose(int position) {
  // Hidden before the callback runs, so a callback that opens the picker again is not undone.
  ui_.box_server_select->setVisible(false);
  callback_.executeWith({position});
}

}  // namespace tarvek
