#pragma once
// Filter and sort state of the owned-rune lists, and the rune-type tables.
#include <optional>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "util/ModelManager.h"

namespace tarvek {

/// Two state sets kept for the whole run: set 1 for the picker, set 2 for the deck editor.
class RuneUtils {
public:
  static RuneUtils& instance();

  std::vector<std::string> sortArr;
  std::vector<std::string> sortArr2;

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
  void setConfigedDic(ValueSet<int32_t> ids);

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
  CardItemVoList typeStarOrder(CardItemVoList list, const std::vector<std::string>& slots);

  std::optional<ValueSet<int32_t>> configedDic_;
};

}  // namespace tarvek
