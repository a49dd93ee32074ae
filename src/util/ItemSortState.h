#pragma once
// The filter and sort state that the card and the rune lists share.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "util/ModelManager.h"

namespace tarvek {

/// The items of a list that keep passes, as a new list.
CardItemVoList keptItems(const CardItemVoList& list, const std::function<bool(const CardItemVo&)>& keep);

/// Two state sets kept for the whole run: set 1 for the picker, set 2 for the deck editor.
class ItemSortState {
public:
  /// Slots: in-deck filter, unstrengthened filter, type (country or rune type), stars, order.
  std::vector<std::string> sortArr;
  /// Set 2 reads only slots 2 to 4.
  std::vector<std::string> sortArr2;

  // Memo fields of the sort buttons; the pipeline never reads them.
  int countryIndex = 1;
  int starIndex = 1;
  int sortIndex = 1;
  std::string countrySkin;
  std::string starSkin;
  std::string sortSkin;
  int countryIndex2 = 1;
  int starIndex2 = 1;
  int sortIndex2 = 1;
  std::string countrySkin2;
  std::string starSkin2;
  std::string sortSkin2;

  void setSortState(size_t index, const std::string& value);
  void setSortState2(size_t index, const std::string& value);
  /// The ids placed in any deck, for the in-deck filter.
  void setConfigedDic(ValueSet<int32_t> ids);

protected:
  /// allTypes: the slot-2 text that filters no type.
  ItemSortState(const std::string& allTypes, std::function<int(const std::string&)> typeOfName, bool runeOrdersOnly);
  /// The in-deck and unstrengthened steps of set 1; a step that does not apply hands on the list it got.
  CardItemVoList deckAndStrengthSteps(CardItemVoList list) const;
  /// The type, star and order steps of one state set.
  CardItemVoList typeStarOrder(CardItemVoList list, const std::vector<std::string>& slots) const;

private:
  std::string allTypes_;
  std::function<int(const std::string&)> typeOfName_;
  bool runeOrdersOnly_;
  std::optional<ValueSet<int32_t>> configedDic_;
};

}  // namespace tarvek
