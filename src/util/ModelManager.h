#pragma once
// The game model facade: static queries that reach the stores through the registry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/StoreTables.h"
#include "module/beauty/BeautyItemVo.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/robbersTurnUp/RobbersTurnUpVo.h"
#include "module/vip/VipItemVo.h"
#include "orvel/core/interfaces/IData.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Value.h"

namespace tarvek {


/// Facade over the stores: every query reads the stores afresh through the registry and builds new objects.
/// Lookup keys are int32_t or std::string.
class ModelManager {
public:
  /// Keeps the store registry for every later query.
  static void setInstance(orvel::IData* data);
  static orvel::IData* getInstance() { return data_; }

  // ---- Cards and runes

  /// Keeps an item when it gives true; an empty function keeps all.
  using CardFilter = std::function<bool(const CardItemVo&)>;

  /// The model record, or undefined.
  static rt::Value getModel(int32_t modelId);
  /// An object from the configuration row alone (no owned state).
  static CardItemVoPtr getCardModel(int32_t configId);
  static CardItemVoPtr getRuneModel(int32_t configId);
  /// The owned item; a blank object when the id is not owned.
  static CardItemVoPtr getCardItemVo(int32_t sId);
  static CardItemVoPtr getRuneItemVo(int32_t sId);
  /// One object per id (a list value, or null for none), all paging through the result.
  static CardItemVoList getCardItemVoArray(const rt::Value& ids);
  static CardItemVoList getRuneItemVoArray(const rt::Value& ids);
  static std::string getCardItemName(int32_t configId);
  static std::string getRuneItemName(int32_t configId);
  /// Every owned card in server order; markCurrent marks the items of the current deck selected.
  static CardItemVoList getAllCards(const CardFilter& filter = {}, bool markCurrent = true);
  /// Every owned rune of types 1, 2, 4 and 8.
  static CardItemVoList getAllRunes(const CardFilter& filter = {}, bool markCurrent = true);
  /// The object rebuilt from the stores as they are now, with its page list rebuilt; null for null.
  static CardItemVoPtr updateCardData(const CardItemVoPtr& vo);
  static bool getIsCardInGroup(int32_t sId);
  static bool getIsRuneInGroup(int32_t sId);
  /// Every configured card of the countries (all four when none) that is not an evolution, sorted for the handbook.
  static CardItemVoList getHandbookCardList(const std::optional<std::vector<int32_t>>& countries = std::nullopt);
  /// Every configured rune of the types, by the handbook's rule (tab order 4, 2, 1, 8).
  static CardItemVoList getHandbookRuneList(const std::vector<int32_t>& runeTypes);
  static int32_t getRealStarNum(int32_t starBits);
  static uint32_t getRuneNameColor(int32_t stars);

  // ---- Decks (a deck index of -1 means the current deck)

  static int32_t getCurrentGroupId();
  static CardItemVoList getCurrentCardList(int32_t group = -1);
  static CardItemVoList getCurrentRuneList(int32_t group = -1);
  /// Another player's lineup from whole records.
  static CardItemVoList getCardListWithDataArray(int32_t level, const rt::Value& records);
  static CardItemVoList getRuneListWithDataArray(int32_t level, const rt::Value& records);
  /// Instance ids of the filled cells in cell order, without gaps: the form in which decks are saved.
  static std::vector<int32_t> getCurrentCardIdList(int32_t group = -1);
  static std::vector<int32_t> getCurrentRuneIdList(int32_t group = -1);
  static ValueSet<int32_t> getConfigedCardDic();
  static ValueSet<int32_t> getConfigedRuneDic();
  static void setCardsSelected(const CardItemVoList& list, int32_t group = -1);
  static void setRunesSelected(const CardItemVoList& list, int32_t group = -1);
  static int32_t getCurrentBeautyId(int32_t group = -1);
  static int32_t getCurrencGroupRuneTotalCost(int32_t group = -1);
  static bool isGroupEmpty(int32_t group);
  static bool isGroupFull(int32_t group = -1);
  static bool isCurrentRunesAllConfiged(int32_t group = -1);
  static bool isCurrentBeautyConfiged(int32_t group = -1);
  /// Indices opened by a rise from level oldLevel to newLevel, ascending.
  static std::vector<int32_t> getUnlockCardSet(int32_t oldLevel, int32_t newLevel);
  static std::vector<int32_t> getUnlockCardGroupSet(int32_t oldLevel, int32_t newLevel);
  static std::vector<int32_t> getUnlockRuneSet(int32_t oldLevel, int32_t newLevel);

  // ---- Skill texts and beauties

  /// key=value#key=value unpacked into a record; a missing key reads as undefined.
  static rt::Value getLangDetail(const rt::Value& text);
  static std::vector<NameIconItemRendererVoPtr> getSkillList(int32_t configId, int32_t level);
  static std::vector<NameIconItemRendererVoPtr> getRuneSkillList(int32_t configId, int32_t level);
  static std::vector<TitleDescribeItemRendererVoPtr> getSkillDescribeList(const CardItemVo* card);
  static std::vector<TitleDescribeItemRendererVoPtr> getRuneSkillDescribeList(const CardItemVo* rune);
  /// The owned beauty, else the configured one for an id above 0, else null.
  static BeautyItemVoPtr getBeautyVo(int32_t configId);
  static BeautyItemVoPtr getBeautyVoWithData(const rt::Value& record, int32_t configId = 0);
  static BeautyItemVoList getAllBeautyList();
  static BeautyItemVoPtr getCurrentBeautyVo(int32_t group = -1);
  static BeautyItemVoPtr getSetBeautyVo();
  /// One skill per group of the beauty row's skillOpens.
  static std::vector<BeautySkillVoPtr> getBeautySkillList(int32_t configId, int32_t level);
  static BeautySkillVoPtr getSkillActive(const BeautyItemVo& beauty);

  // ---- Currencies, VIP, time and player

  static std::string getCoinName(int32_t term = -1);
  static std::string getCoinNameUnit(int32_t term = -1);
  /// Name, amount and measure word: 晶钻50枚.
  static std::string getCoinCostText(const rt::Value& cost);
  static int32_t getBigCoinClipIndex(int32_t term);
  static int32_t getSmallCoinClipIndex(int32_t term);
  /// hh:mm:ss of a count of seconds, two digits each.
  static std::string getFormatTime(int32_t seconds);
  /// The same parts with 小时, 分 and 秒.
  static std::string getFormatTimeText(int32_t seconds);
  /// The UTC time of day of a date (milliseconds since 1970-01-01 00:00 UTC) as hh:mm:ss.
  static std::string getRealTimeFormatTime(double dateMs);
  /// Server time now, in whole seconds.
  static int32_t getTime();
  static int32_t getServerRunSecoundInToday();
  /// 0 while no VIP state has arrived.
  static int32_t getVipLevel();
  /// The VIP level, absent while no VIP state has arrived (every comparison with it is then false).
  static std::optional<double> getVipLevelIfKnown();
  static VipItemVoPtr getVipVo(const rt::Value& row, int32_t level);
  /// Null without VIP configuration or when the player's level lies outside it.
  static VipItemVoPtr getVipCurrentLevelVo();
  /// The VIP configuration's rows, one per level from VIP 0.
  static rt::Value vipConfigRows();
  static std::string getHeroHeadUrl();
  static int32_t getHeroLevel();
  /// 1 is male, any other value female.
  static int32_t getHeroSex();
  static RobbersTurnUpVoPtr getRobbersTurnUpVo();
  /// The player's client-settings record of that type, or undefined before its reply.
  static rt::Value getConfigContent(const std::string& type);
  static rt::Value getMaxLenData();

  /// The stores' table helper, offered by the facade too (see store::arrayToDictionary).
  template <class K>
  static Dictionary<K> arrayToDictionary(const rt::Value& list, std::string_view field) {
    return store::arrayToDictionary<K>(list, field);
  }
  template <class K>
  static ValueSet<K> arrayToDictionary(const rt::Value& list) {
    return store::arrayToDictionary<K>(list);
  }

  /// The registered store of that class.
  template <class T>
  static T* store();

private:
  static inline orvel::IData* data_ = nullptr;
};

template <class T>
T* ModelManager::store() {
  if (!data_) throw orvel::IllegalStateException("ModelManager: no store registry set");
  return data_->getSubData<T>();
}

}  // namespace tarvek
