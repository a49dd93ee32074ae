#pragma once
// Filter and sort state of the owned-card lists, and the country tables.
#include <optional>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "util/ModelManager.h"

namespace tarvek {

/// Two state sets kept for the whole run: set 1 for the picker, set 2 for the deck editor.
class CardUtils {
public:
  static CardUtils& instance();

  /// Slots: in-deck filter, unstrengthened filter, country, stars, order.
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

  /// Set 1 over the list. A filter step that applies builds a new list; one that does not hands on the list it
  /// got, so without any filter the caller's own list comes back, sorted in place.
  CardItemVoList getItemsBySortAndSelect(const CardItemVoList& list);
  /// Set 2: country, stars and order only.
  CardItemVoList getItemsBySortAndSelect2(const CardItemVoList& list);

  static std::string getCountryNameByType(int type);
  /// Frame of "png.public.clip_contryname" and "png.public.clip_beauty_country_back".
  static int getCountryPicUrlByType(int type);
  /// The country bit of a country name; 0 for any other text.
  static int getCountryTypeByName(const std::string& name);
  /// The star count of a star filter name; 0 for any other text.
  static int getStarNumByName(const std::string& name);

  // Pick lists: a fresh list each call, one empty entry first and two last.
  static std::vector<ChooseAlertVoPtr> getCountrySortItems();
  static std::vector<ChooseAlertVoPtr> getStarSortItems();
  static std::vector<ChooseAlertVoPtr> getNumSortItems();

  /// Pick list of the given entries between the empty ones.
  static std::vector<ChooseAlertVoPtr> pickList(std::initializer_list<ChooseAlertVo> entries);
  /// Sorts in place by the order text; false when the text names no order of the table.
  static bool sortByOrder(CardItemVoArray& items, const std::string& order, bool runeOrdersOnly);

private:
  CardUtils();
  CardItemVoList countryStarOrder(CardItemVoList list, const std::vector<std::string>& slots);

  std::optional<ValueSet<int32_t>> configedDic_;
};

}  // namespace tarvek
