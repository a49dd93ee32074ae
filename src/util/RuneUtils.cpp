/*
 * Filters and orders rune lists, and maps between a rune type's number, its name and its picture
 * frames. One constant table answers all the type lookups, and the name lookup is also handed to
 * the ItemSortState base. Both list methods end in typeStarOrder but pass different sort sets,
 * sortArr and sortArr2, so two lists can be ordered independently. That state lives in the single
 * instance and lasts until a service reset.
 */
#include "util/RuneUtils.h"

#include "module/constant/CardConstant.h"
#include "module/constant/RuneConstant.h"
#include "runtime/core/Services.h"
#include "util/CardUtils.h"

namespace tarvek {

namespace {

struct RuneType {
  int type;
  const char* name;
  int typeFrame;
  int backFrame;
};

constexpr RuneType kTypes[] = {
    {RuneConstant::RUNE_HUO, RuneConstant::RUNE_HUO_TYPE, 1, 0},
    {RuneConstant::RUNE_LIN, RuneConstant::RUNE_LIN_TYPE, 2, 2},
    {RuneConstant::RUNE_FENG, RuneConstant::RUNE_FENG_TYPE, 0, 3},
    {RuneConstant::RUNE_SHAN, RuneConstant::RUNE_SHAN_TYPE, 3, 1},
};

const RuneType* runeType(int type) {
  for (const auto& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

RuneUtils& RuneUtils::instance() {
  static RuneUtils one;
  // Registered once, on the first call. The reset assigns into the same object, so references
  // handed out earlier stay valid and see the fresh state.
  static const bool resettable = (rt::addServiceReset([] { one = RuneUtils(); }), true);
  (void)resettable;
  return one;
}

RuneUtils::RuneUtils() : ItemSortState(RuneConstant::RUNE_TOTAL_TYPE, &RuneUtils::getRuneTypeByName, true) {}

CardItemVoList RuneUtils::getItemsBySortAndSelect(const CardItemVoList& input, bool maxLevelFlag) {
  // A null list comes back null before the filter or the sort steps see it.
  if (!input) return input;
  CardItemVoList list = input;
  if (maxLevelFlag) list = keptItems(list, [](const CardItemVo& vo) { return vo.level != vo.maxLevel; });
  return typeStarOrder(deckAndStrengthSteps(list), sortArr);
}

CardItemVoList RuneUtils::getItemsBySortAndSelect2(const CardItemVoList& input) {
  if (!input) return input;
  return typeStarOrder(input, sortArr2);
}

std::string RuneUtils::getRuneTypeName(int type) {
  const RuneType* t = runeType(type);
  return t ? t->name : "";
}

int RuneUtils::getRuneImgByType(int type) {
  const RuneType* t = runeType(type);
  // An unknown type gives 0, which is also the frame of RUNE_FENG.
  return t ? t->typeFrame : 0;
}

int RuneUtils::getRuneImgBackByType(int type) {
  const RuneType* t = runeType(type);
  return t ? t->backFrame : 0;
}

int RuneUtils::getRuneTypeByName(const std::string& name) {
  for (const auto& t : kTypes)
    if (name == t.name) return t.type;
  return 0;
}

std::vector<ChooseAlertVoPtr> RuneUtils::getTypeSortItems() {
  using R = RuneConstant;
  return CardUtils::pickList({ChooseAlertVo(R::RUNE_TOTAL_TYPE), ChooseAlertVo(R::RUNE_FENG_TYPE),
                              ChooseAlertVo(R::RUNE_LIN_TYPE), ChooseAlertVo(R::RUNE_HUO_TYPE),
                              ChooseAlertVo(R::RUNE_SHAN_TYPE)});
}

std::vector<ChooseAlertVoPtr> RuneUtils::getNumSortItems() {
  using C = CardConstant;
  return CardUtils::pickList({ChooseAlertVo(C::CARD_SORT_TIME), ChooseAlertVo(C::CARD_SORT_STRENGTHUP, C::CARD_SORT_STRENGTH),
                              ChooseAlertVo(C::CARD_SORT_STRENGTHDOWN, C::CARD_SORT_STRENGTH)});
}

}  // namespace tarvek
