#include "module/menu/MenuController.h"

#include "core/GameError.h"
#include "orvel/core/implement/ResponseContent.h"

namespace tarvek {

namespace {
const rt::Value& contentOf(const rt::Value& message) {
  static const rt::Value none;
  auto* rc = orvel::ResponseContent::from(message);
  return rc ? rc->content : none;
}
int errnoOf(const rt::Value& message) {
  auto* rc = orvel::ResponseContent::from(message);
  return rc ? rc->errno_ : 0;
}
}  // namespace

void MenuController::robberIsComing(const rt::Value& message, const rt::Value&) {
  robberSignShown = contentOf(message)["robberAppear"].toBoolean();
}

void MenuController::devilIsComing(const rt::Value& message, const rt::Value&) {
  devilSignShown = contentOf(message)["isInvade"].toBoolean();
}

void MenuController::chatHandler(const rt::Value& message, const rt::Value&) {
  const rt::Value& c = contentOf(message);
  int errorNo = errnoOf(message);
  if (errorNo == 0 && !c.isNullish()) {
    chatLines.push_back({c["chatType"].toInt32(), c["content"].toString(), c["roleName"].toString(),
                         c["roleName2"].toString()});
  } else if (errorNo == GameError::ERROR_PLAYER_NOT_ON_LINE) {
    // The partner of a private line is not online; the chat says so in a private line.
    chatLines.push_back({3, "", "", c["roleName2"].toString()});
  }
}

void MenuController::systemHandler(const rt::Value&, const rt::Value&) {}

void MenuController::updateFriendApply(const rt::Value& message, const rt::Value&) {
  friendApplySignShown = contentOf(message) == rt::Value(1);
}

void MenuController::giftHandler(const rt::Value& message, const rt::Value&) {
  const rt::Value& c = contentOf(message);
  if (errnoOf(message) == 0 && !c.isNullish()) giftBoxShown = c["showFlag"].toBoolean();
}

}  // namespace tarvek
