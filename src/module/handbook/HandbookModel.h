#pragma once
// The handbook's entries: every configured card or rune of the chosen countries or types, those never owned
// locked.
#include <cstdint>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class HandbookModel : public orvel::Model {
public:
  using orvel::Model::Model;
  CardItemVoList getCardList(const std::vector<int32_t>& countries) const;
  CardItemVoList getRuneList(const std::vector<int32_t>& runeTypes) const;
};

}  // namespace tarvek
