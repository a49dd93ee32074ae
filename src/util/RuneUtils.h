#pragma once
// Filter and sort state of the owned-rune lists, and the rune-type tables.
#include <optional>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "util/ItemSortState.h"
#include "util/ModelManager.h"

namespace tarvek {

class RuneUtils : public ItemSortState {
public:
  static RuneUtils& instance();

  /// Set 1 over the list; with maxLevelFlag only runes below their highest level are kept (always a new list).
  CardItemVoList getItemsBySortAndSelect(const CardItemVoList& list, bool maxLevelFlag = false);
  CardItemVoList getItemsBySortAndSelect2(const CardItemVoList& list);

  static std::string getRuneTypeName(int type);
  /// Frame of "png.public.clip_runesmalltype".
  static int getRuneImgByType(int type);
  /// Frame of "png.public.clip_beauty_country_back".
  static int getRuneImgBackByType(int type);
  /// The rune type of a type name; 0 for any other text.
  static int getRuneTypeByName(const std::string& name);

  static std::vector<ChooseAlertVoPtr> getTypeSortItems();
  static std::vector<ChooseAlertVoPtr> getNumSortItems();

private:
  RuneUtils();
};

}  // namespace tarvek
