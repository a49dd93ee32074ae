#pragma once
// The home page's reads of the stores, answered at the moment of the call.
#include <string>

#include "orvel/game/Model.h"

namespace tarvek {

class MenuConfig;

class MenuModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// Some shop item on sale can be taken free now.
  bool hasFreeBuyItems() const;
  /// Some hero-level reward row is unclaimed and within the hero's level.
  bool getHasHeroLevelWelfare() const;
  bool hasNewApply() const;
  /// The player's corps record names a corps.
  bool hasGroup() const;
  /// Today is already signed.
  bool getIsFirstTimeSign() const;
  int getVipLevel() const;
  std::string getHeroName() const;

  const MenuConfig* config = nullptr;
};

}  // namespace tarvek
