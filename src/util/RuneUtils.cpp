#include "util/RuneUtils.h"

#include "module/constant/CardConstant.h"
#include "module/constant/RuneConstant.h"
#include "util/CardUtils.h"

namespace tarvek {

namespace {

template <class Keep>
CardItemVoList kept(const CardItemVoList& list, Keep keep) {
  auto out = std::make_shared<CardItemVoArray>();
  for (const auto& vo : *list)
    if (keep(*vo)) out->push_back(vo);
  return out;
}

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
  return one;
}

RuneUtils::RuneUtils()
    : sortArr{CardConstant::CARD_SHOW_NOQUEUE, CardConstant::CARD_SHOW_ALL, RuneConstant::RUNE_TOTAL_TYPE,
              CardConstant::CARD_ALL_STAR, CardConstant::CARD_SORT_TIME},
      sortArr2{CardConstant::CARD_SHOW_NOQUEUE, CardConstant::CARD_SHOW_ALL, RuneConstant::RUNE_TOTAL_TYPE,
               CardConstant::CARD_ALL_STAR, CardConstant::CARD_SORT_TIME} {}

void RuneUtils::setSortState(size_t index, const std::string& value) {
  if (index < sortArr.size()) sortArr[index] = value;
}

void RuneUtils::setSortState2(size_t index, const std::string& value) {
  if (index < sortArr2.size()) sortArr2[index] = value;
}

void RuneUtils::setConfigedDic(ValueSet<int32_t> ids) { configedDic_ = std::move(ids); }

CardItemVoList RuneUtils::typeStarOrder(CardItemVoList list, const std::vector<std::string>& slots) {
  const std::string& type = slots[2];
  if (!type.empty() && type != RuneConstant::RUNE_TOTAL_TYPE) {
    int bit = getRuneTypeByName(type);
    list = kept(list, [bit](const CardItemVo& vo) { return vo.cardType == bit; });
  }
  const std::string& stars = slots[3];
  if (!stars.empty() && stars != CardConstant::CARD_ALL_STAR) {
    int count = CardUtils::getStarNumByName(stars);
    list = kept(list, [count](const CardItemVo& vo) { return vo.stars == count; });
  }
  CardUtils::sortByOrder(*list, slots[4], true);
  return list;
}

CardItemVoList RuneUtils::getItemsBySortAndSelect(const CardItemVoList& input, bool maxLevelFlag) {
  if (!input) return input;
  CardItemVoList list = input;
  if (maxLevelFlag) list = kept(list, [](const CardItemVo& vo) { return vo.level != vo.maxLevel; });
  if (sortArr[0] == CardConstant::CARD_SHOW_INQUEUE && configedDic_) {
    const auto& placed = *configedDic_;
    list = kept(list, [&placed](const CardItemVo& vo) { return placed.count(vo.sId) != 0; });
  }
  if (sortArr[1] == CardConstant::CARD_SHOW_NOSTRENGTH)
    list = kept(list, [](const CardItemVo& vo) { return vo.level <= 0 && vo.experience <= 0; });
  return typeStarOrder(list, sortArr);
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
