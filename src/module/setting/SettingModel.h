#pragma once
// What the settings hub reads: the mailbox list the mail store keeps.
#include "orvel/game/Model.h"

namespace tarvek {

class SettingModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// A mail of the last mailbox list is unread (isRead false or missing); false without a list.
  bool getHasNewMail() const;
};

}  // namespace tarvek
