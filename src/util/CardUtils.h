#pragma once
// Filter and sort state of the owned-card lists, and the country tables.
#include <optional>
#include <string>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/ChooseAlertVo.h"
#include "util/ItemSortState.h"
#include "util/ModelManager.h"

namespace tarvek {

class CardUtils : public ItemSortState {
public:
  static CardUtils& instance();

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
};

}  // namespace tarvek
