/*
 * Orders and filters card lists and translates country and star names to numbers. The two list
 * getters pass their input through filter steps inherited from ItemSortState, each with its own
 * selection array, while sortByOrder looks an order text up in one table and sorts in place. The
 * pick lists offer the same constants that the lookups compare against, so a text has to change in
 * both places together.
 */
#include "util/CardUtils.h"

#include <algorithm>

#include "module/constant/CardConstant.h"
#include "runtime/core/Services.h"

namespace tarvek {

namespace {

// One row per order text. The member pointer lets a single pair of comparisons serve every field,
// and forRunes marks the rows that still apply when sortByOrder is told to use rune orders only.
struct Order {
  const char* name;
  int32_t CardItemVo::*field;
  bool ascending;
  bool forRunes;
};

const Order kOrders[] = {
    {CardConstant::CARD_SORT_ATTACKUP, &CardItemVo::attack, true, false},
    {CardConstant::CARD_SORT_ATTACKDOWN, &CardItemVo::attack, false, false},
    {CardConstant::CARD_SORT_ACTIONUP, &CardItemVo::wait, true, false},
    {CardConstant::CARD_SORT_ACTIONDOWN, &CardItemVo::wait, false, false},
    {CardConstant::CARD_SORT_COSTUP, &CardItemVo::cost, true, false},
    {CardConstant::CARD_SORT_COSTDOWN, &CardItemVo::cost, false, false},
    {CardConstant::CARD_SORT_STRENGTHUP, &CardItemVo::level, true, true},
    {CardConstant::CARD_SORT_STRENGTHDOWN, &CardItemVo::level, false, true},
    // The default order: highest instance id first.
    {CardConstant::CARD_SORT_TIME, &CardItemVo::sId, false, true},
};

}  // namespace

CardUtils& CardUtils::instance() {
  static CardUtils one;
  // Registers the reset once, on the first call. The reset assigns a fresh value into the same
  // object, so references handed out earlier stay valid but see the cleared state.
  static const bool resettable = (rt::addServiceReset([] { one = CardUtils(); }), true);
  (void)resettable;
  return one;
}

// Hands the base the name lookup as a function, so that the base can turn a country name into its
// type.
CardUtils::CardUtils() : ItemSortState(CardConstant::CARD_TOTAL_NAME, &CardUtils::getCountryTypeByName, false) {}

// The items must not be null, since the comparisons dereference them. With runeOrdersOnly set, an
// attack, wait or cost order counts as unknown: the result is false and the list stays as it was.
bool CardUtils::sortByOrder(CardItemVoArray& items, const std::string& order, bool runeOrdersOnly) {
  for (const auto& o : kOrders) {
    if (order != o.name || (runeOrdersOnly && !o.forRunes)) continue;
    auto field = o.field;
    // The stable sort keeps equal cards in their earlier order: attacks 5, 3, 5 sorted upwards
    // give 3, 5, 5 with the first 5 still ahead of the second.
    if (o.ascending)
      std::stable_sort(items.begin(), items.end(), [field](const CardItemVoPtr& a, const CardItemVoPtr& b) { return (*a).*field < (*b).*field; });
    else
      std::stable_sort(items.begin(), items.end(), [field](const CardItemVoPtr& a, const CardItemVoPtr& b) { return (*a).*field > (*b).*field; });
    return true;
  }
  return false;
}

// The deck and strength steps run first and their result feeds the type, star and order step. A
// null list is handed back as null.
CardItemVoList CardUtils::getItemsBySortAndSelect(const CardItemVoList& input) {
  if (!input) return input;
  return typeStarOrder(deckAndStrengthSteps(input), sortArr);
}

// Reads sortArr2 instead of sortArr and leaves out the deck and strength steps.
CardItemVoList CardUtils::getItemsBySortAndSelect2(const CardItemVoList& input) {
  if (!input) return input;
  return typeStarOrder(input, sortArr2);
}

std::string CardUtils::getCountryNameByType(int type) {
  switch (type) {
    case CardConstant::CARD_WEI: return CardConstant::CARD_WEI_NAME;
    case CardConstant::CARD_SHU: return CardConstant::CARD_SHU_NAME;
    case CardConstant::CARD_WU: return CardConstant::CARD_WU_NAME;
    case CardConstant::CARD_QUN: return CardConstant::CARD_QUN_NAME;
    // Any value other than the four countries gives empty text.
    default: return "";
  }
}

int CardUtils::getCountryPicUrlByType(int type) {
  switch (type) {
    case CardConstant::CARD_WEI: return 3;
    case CardConstant::CARD_SHU: return 2;
    case CardConstant::CARD_WU: return 0;
    case CardConstant::CARD_QUN: return 1;
    // An unknown type gets frame 0, which is also the CARD_WU frame, so the result does not tell
    // the two apart.
    default: return 0;
  }
}

// Searches by way of getCountryNameByType, so the names are kept in one switch. A country added
// there must join this list too.
int CardUtils::getCountryTypeByName(const std::string& name) {
  for (int type : {CardConstant::CARD_WEI, CardConstant::CARD_SHU, CardConstant::CARD_WU, CardConstant::CARD_QUN})
    if (getCountryNameByType(type) == name) return type;
  return 0;
}

int CardUtils::getStarNumByName(const std::string& name) {
  // The position gives the count, so the order matters: CARD_THREE_STAR sits at index 2 and
  // returns 3.
  const char* names[] = {CardConstant::CARD_ONE_STAR, CardConstant::CARD_TWO_STAR, CardConstant::CARD_THREE_STAR,
                         CardConstant::CARD_FOUR_STAR, CardConstant::CARD_FIVE_STAR};
  for (int i = 0; i < 5; ++i)
    if (name == names[i]) return i + 1;
  return 0;
}

// The result has three more entries than were given: five countries make a list of eight, with the
// first real entry at index 1. Code that maps a list position to an entry must allow for the
// leading empty one.
std::vector<ChooseAlertVoPtr> CardUtils::pickList(std::initializer_list<ChooseAlertVo> entries) {
  std::vector<ChooseAlertVoPtr> out;
  out.push_back(std::make_shared<ChooseAlertVo>());
  for (const auto& e : entries) out.push_back(std::make_shared<ChooseAlertVo>(e));
  out.push_back(std::make_shared<ChooseAlertVo>());
  out.push_back(std::make_shared<ChooseAlertVo>());
  return out;
}

std::vector<ChooseAlertVoPtr> CardUtils::getCountrySortItems() {
  return pickList({ChooseAlertVo(CardConstant::CARD_TOTAL_NAME), ChooseAlertVo(CardConstant::CARD_WEI_NAME),
                   ChooseAlertVo(CardConstant::CARD_SHU_NAME), ChooseAlertVo(CardConstant::CARD_WU_NAME),
                   ChooseAlertVo(CardConstant::CARD_QUN_NAME)});
}

std::vector<ChooseAlertVoPtr> CardUtils::getStarSortItems() {
  return pickList({ChooseAlertVo(CardConstant::CARD_ALL_STAR), ChooseAlertVo(CardConstant::CARD_ONE_STAR),
                   ChooseAlertVo(CardConstant::CARD_TWO_STAR), ChooseAlertVo(CardConstant::CARD_THREE_STAR),
                   ChooseAlertVo(CardConstant::CARD_FOUR_STAR), ChooseAlertVo(CardConstant::CARD_FIVE_STAR)});
}

std::vector<ChooseAlertVoPtr> CardUtils::getNumSortItems() {
  using C = CardConstant;
  // Each first text must be a name in kOrders, or sortByOrder will not find it. The up and down
  // entries of a pair share their second text.
  return pickList({ChooseAlertVo(C::CARD_SORT_TIME), ChooseAlertVo(C::CARD_SORT_ATTACKUP, C::CARD_SORT_ATTACK),
                   ChooseAlertVo(C::CARD_SORT_ATTACKDOWN, C::CARD_SORT_ATTACK),
                   ChooseAlertVo(C::CARD_SORT_ACTIONUP, C::CARD_SORT_ACTION),
                   ChooseAlertVo(C::CARD_SORT_ACTIONDOWN, C::CARD_SORT_ACTION),
                   ChooseAlertVo(C::CARD_SORT_COSTUP, C::CARD_SORT_COST),
                   ChooseAlertVo(C::CARD_SORT_COSTDOWN, C::CARD_SORT_COST),
                   ChooseAlertVo(C::CARD_SORT_STRENGTHUP, C::CARD_SORT_STRENGTH),
                   ChooseAlertVo(C::CARD_SORT_STRENGTHDOWN, C::CARD_SORT_STRENGTH)});
}

}  // namespace tarvek
