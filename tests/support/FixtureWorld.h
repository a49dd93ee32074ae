#pragma once
// A game server's world on the fake server: the login chain, every start-up request answered from the
// fixtures by code, the per-player record of 801/802 kept per account and type, and the prologue battle of
// 4201 played by the server's battles (every 4201 starts it again from its beginning).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "support/FakeBattleServer.h"
#include "support/FakeGameServer.h"

namespace testsupport {

class FixtureWorld {
public:
  /// Loads the fixtures of folder (default tests/support/fixtures) into server and answers the login chain
  /// (11, 3700, 12, 13, 14, 15) and the per-player record (801, 802) on top of them.
  explicit FixtureWorld(FakeGameServer& server, const std::string& folder = "");

  /// The fight id the fixture 4201 hands out.
  static std::string prologueFightId();

  /// The roles an account has; an account never set has one role, roleFor(account).
  void setRoles(const std::string& account, rt::Value roles);
  rt::Value roles(const std::string& account);
  static rt::Value roleFor(const std::string& account);

  /// The stored content of a record type, undefined when none.
  rt::Value record(const std::string& account, const std::string& type) const;
  void setRecord(const std::string& account, const std::string& type, rt::Value content);
  /// How many 802 writes of the type the account made.
  int writes(const std::string& account, const std::string& type) const;
  /// The mailbox 1201 to 1204 work on: entries {id, isRead, time, title, content}; at start the 1201
  /// fixture's rows, each with the 1202 fixture's content of its id (else empty).
  void setMails(rt::Value mails) { mails_ = std::move(mails); }
  const rt::Value& mails() const { return mails_; }

  /// The friends world 1101 to 1109 and 103 work on: the state 1101 gives (friends, requests, benefactorSet,
  /// donateToOtherSet, hadReceivedSet; at start the 1101 fixture), the role rows 103 gives by name (the 103
  /// fixture) and the names a default search suggests (the 1106 fixture).
  rt::Value& friendState() { return friendState_; }
  rt::Value& players() { return players_; }
  rt::Value& suggestions() { return suggestions_; }

  /// The account that logged in on a connection (1 for the first), empty before its LOGIN.
  std::string accountOf(size_t connection) const;

  /// The player's corps state as 2901 reports it: the fixture's, then as creating (2910) and quitting (2919)
  /// left it; a test may change it.
  rt::Value& corpsState() { return corps; }
  /// The corps detail 2918 reports; the tech, emblem and member commands change it.
  rt::Value& corpsDetailState() { return corpsDetail; }
  /// The names 2920 and 2921 report: members, and the players asking to join.
  rt::Value& corpsMembers() { return corpsMembers_; }
  rt::Value& corpsApplicants() { return corpsApplicants_; }

  /// The sign-in record 2101 gives ({days, todaySignFlag}; at start the 2101 fixture): 2102 signs today
  /// once (days + 1). The level rewards taken as 911 gives them (at start the 911 fixture); 912 adds one.
  rt::Value& signState() { return signState_; }
  rt::Value& levelRewardsTaken() { return levelRewardsTaken_; }
  /// The gift code 4101 accepts once (4103 after that); kUsedGiftCode gets 4101, kExpiredGiftCode 4102, any
  /// other code 4100.
  /// The gift box 2800 gives (at start the 2800 fixture): an accepted gift code adds its gift and shows the
  /// box (-2802), 2801 pays out every gift and empties it.
  rt::Value& gifts() { return gifts_; }
  static constexpr const char* kGiftCode = "SANGUO2024";
  static constexpr const char* kUsedGiftCode = "USED0001";
  static constexpr const char* kExpiredGiftCode = "OLD0001";

  /// The deck record 401 gives: the 401 fixture's, then as 402 (current group) and 403 (a group stored
  /// whole) left it; a test may change it.
  rt::Value& deckRecord() { return decks_; }
  /// The owned cards and runes 201 and 301 give: the fixtures', then as 204 and 302 left them.
  rt::Value& ownedCards() { return ownedCards_; }
  rt::Value& ownedRunes() { return ownedRunes_; }

  /// The shop state 1001 gives: the fixture's, then as purchases (1002) left it: counters raised, a free
  /// purchase marked, a purchase over the limit refused with 1000; 1002 gives the fixture's rewardsList cut
  /// (or repeated) to one entry per pack bought.
  rt::Value& shopState() { return shop_; }
  /// The wheel's counters 3401 gives; each 3402 raises both and lands on the next of wheelCells (0 when
  /// none is left), with that cell's rewards and, at the monthly count, the accumulation reward.
  rt::Value& wheelState() { return wheel_; }
  std::deque<int>& wheelCells() { return wheelCells_; }
  /// The errno of a campaign request the campaign refuses (a stage not open, a reward not earned or taken).
  static constexpr int kCampaignRefused = 1;
  /// The account's campaign progress as 701 reports it (at start the 701 fixture's); a test may change it.
  rt::Value& campaign(const std::string& account);
  /// What a won battle of the stage at that position does to the account's progress.
  void winCampaignStage(const std::string& account, size_t dungeonIndex, size_t battleIndex);

  // ---- Exploring and robbers

  /// Whether the next explores (714, 713) make a robber appear.
  void setRobberOnExplore(bool appear) { robberOnExplore_ = appear; }
  /// Sweep tickets: the currency of term 11 that 500 reports; a sweep spends one.
  static constexpr int32_t kTicketTerm = 11;
  void setTickets(int32_t n) { addCurrency(kTicketTerm, n - currency(kTicketTerm)); }
  /// The robbers 2303 reports (at start the 2303 fixture) and the player's robber state of 2302.
  rt::Value& robbers() { return robbers_; }
  rt::Value& robberState() { return robberState_; }
  /// The server time 30 reports and the robbers count on: the 30 fixture's, running on with the loop's clock.
  int32_t robberNow() const;
  /// Strength one robber fight takes off.
  int32_t robberDamage = 300;
  /// The fight ids 714 handed out.
  const std::vector<std::string>& exploreFights() const { return exploreFights_; }
  /// The player's invasion record as 2402 reports it: the fixture's, then as clearing the cool-down (2407)
  /// and fighting (2406) left it; a test may change it.
  rt::Value& devilState() { return devil_; }

  /// The temple state 601 gives: the fixture's, then as musing (602) added held runes and picking up (603)
  /// took them; and the chip counts 611 gives, as exchanging (612) spent them. A test may change either.
  rt::Value& templeState() { return temple_; }
  rt::Value& chips() { return chips_; }
  /// The errno of a tower request the tower refuses (no such step, not the current one).
  static constexpr int kTowerRefused = 1;
  /// The tower states 1502 reports and the record 1508 reports (at start the fixtures'); a test may change them.
  rt::Value& towerStates() { return towerStates_; }
  rt::Value& towerRecord() { return towerRecord_; }

  /// The owned beauties 1701 gives (at start the 1701 fixture), as 1702, 1711 and 1712 change them.
  rt::Value& beauties() { return beauties_; }
  /// The rolls the next 1711s give, in order; with none left, the 1711 fixture's.
  std::deque<rt::Value>& beautyRolls() { return beautyRolls_; }
  /// The currencies 500 gives (at start the 500 fixture), as purchases and 502 change them.
  rt::Value& currencies() { return currencies_; }
  int32_t currency(int32_t term) const;
  /// Changes a currency; a change to one the header shows is pushed (-2600) once the current reply is out.
  void addCurrency(int32_t term, int32_t amount);
  /// Takes costs ({term, amount} each) from the currencies: 0, or the shortage errno (499 + the term) of the
  /// first one short, and nothing taken.
  int pay(const rt::Value& costs);
  /// Credits what a reward object holds: currencies, and cards and runes as new owned items (Lv0), from
  /// {consumes: [{term, amount}], cardConfigId: [...], runeConfigId: [...]} as results give it, or
  /// {currency: [...], card: [...], rune: [...]} of {configId, min} as configurations give it.
  void credit(const rt::Value& rewards);
  /// Pushes the header's currencies (-2600) now when one changed since the last push.
  void flushValues();

  /// The arena state 1801 gives (at start the 1801 fixture), as 1802, 1808 and 1810 change it, and what the
  /// next 1802s answer (at start the 1802 fixture).
  rt::Value& arenaState() { return arena_; }
  rt::Value& arenaChallenge() { return arenaChallenge_; }
  /// The sparring state 2701 gives (at start the 2701 fixture), the opponents 2702 gives, the names the next
  /// 2712 draws and the result push of the next sparring battles (at start the -2704 fixture).
  rt::Value& sparringState() { return sparring_; }
  rt::Value& sparringOpponents() { return opponents_; }
  rt::Value& sparringDraw() { return draw_; }
  rt::Value& sparringResult() { return learnResult_; }
  /// The deltas {atDelta, hpDelta} every 240 rolls (one pill each, 504 without one); 241 applies the card's
  /// last roll to its record.
  rt::Value& cultivateRoll() { return cultivateRoll_; }
  /// The card and rune configurations (200, 300) and the selling ratios (202) the world prices and makes
  /// cards by (at start the fixtures'); a test that answers the client other ones sets them here too.
  rt::Value& cardConfigs() { return cardConfigs_; }
  rt::Value& runeConfigs() { return runeConfigs_; }
  rt::Value& sellRules() { return sellRules_; }
  /// The fragments 3301 gives: nine {type, active} (at start the 3301 fixture); a test may change them.
  rt::Value& fragments() { return fragments_; }
  // ---- The territory war

  /// Sets the server clock that 30 reports, and that the territory states follow, to these server seconds.
  void setServerTime(int32_t seconds);
  /// Each territory's open minute of the day (at start the 3001 fixture's schedule); a test may change it.
  std::map<int32_t, int32_t>& territoryOpenMinutes() { return territoryOpen_; }
  /// The bids by territory id as text ({"3": [...]}; at start the 3001 fixture's), as 3002 adds them.
  rt::Value& territoryBids() { return territoryBids_; }
  /// The state 3001 gives a territory at server time now: 3 until noon, 4 until its open minute, 5 until
  /// the preparation is over, 6 while the battle is fought, 7 while occupied, then 2.
  int32_t territoryState(int32_t configId, int32_t now) const;
  /// Territories held in one state whatever the clock says (an occupation then began a minute ago).
  std::map<int32_t, int32_t>& territoryFixedStates() { return territoryFixed_; }
  /// The global territory configuration the states are timed by (at start the 3010 fixture).
  rt::Value& territoryGlobal() { return territoryGlobal_; }
  /// Seconds a battle is fought before the occupation begins.
  static constexpr int32_t kTerritoryFightSeconds = 60;

private:
  void answerMailbox(const std::string& folder);
  void answerFriends(const std::string& folder);
  std::string account(const FakeGameServer::Request& req) const { return accountOf(req.connection); }
  /// The corps commands: 2901 and 2918 from the state that 2910, 2919 and 2952 change, 104 a row per name.
  void answerCorps(const std::string& folder);
  /// The members, requests, tribute, shop and emblem commands (2911 to 2914, 2920, 2921, 2931 to 2933,
  /// 2941, 2942, 2950, 2951) over the same corps state.
  void answerCorpsTabs(const std::string& folder);
  /// The events window: sign-in (2101, 2102), level rewards (911, 912), gift codes (4101) and the gift box
  /// (2800, 2801).
  void answerNews(const std::string& folder);
  /// The deck commands: 401 from the record that 402 and 403 change.
  void answerDecks(const std::string& folder);
  /// The shop (1001, 1002) and the wheel (3401, 3402), from the state above.
  void answerStore(const std::string& folder);
  /// The beauties (1701, 1702, 1711, 1712), the flower exchange (502) and the currencies (500).
  void answerBeauty(const std::string& folder);
  /// The server clock as the player's client reads it from 30.
  double serverNow() const;
  /// The campaign: 701 from the progress that won 711 battles change, 711, 722.
  void answerMap(const std::string& folder);
  rt::Value campaignChapter(rt::Value& progress, int32_t chapterId);
  rt::Value campaignStage(rt::Value& progress, int32_t chapterId, int32_t stageId);
  /// Explores (714, 713) of the campaign's stages, currencies (500) with the tickets, robbers (2302 to 2305).
  void answerStage(const std::string& folder);
  /// The account's stage at the position when it is open, its first condition passed and explores are left.
  rt::Value explorableStage(const std::string& account, const rt::Value& args);
  void settleCampaignFights();
  /// The devil-god commands: 2402 from the state that 2406 and 2407 change, 105 the fixture's rows of the
  /// names asked for, 2410 answered empty.
  void answerDevil(const std::string& folder);
  /// A fixture's content (a whole-reply file gives its content), a fresh copy; undefined when there is none.
  static rt::Value fixture(const std::string& folder, const std::string& name);
  /// The temple commands: 601 and 611 from the state that 602, 603 and 612 change; 3501 one reward for one
  /// purchase and the fixture's whole list for ten.
  void answerTemple(const std::string& folder);
  /// The tower: 1502 and 1508 from the state that 1503 (a chest opened), won 1504 battles (a guard beaten) and
  /// 1506 (a reset) change.
  void answerTower(const std::string& folder);
  void settleTowerFights();
  /// Strengthening: 201 and 301 from the owned items that 204 and 302 change.
  void answerStrength(const std::string& folder);
  /// The arena (1801, 1802, 1808, 1809, 1810) over the arena state.
  void answerArena(const std::string& folder);
  /// Sparring (2701 to 2705, 2711, 2712) over the sparring state.
  void answerSparring(const std::string& folder);
  void settleSparringFights();
  /// Cultivation (240, 241), evolution (211) and refresh (221), selling (203, 303), the fragments (3301), and
  /// 201 giving only the cards its ids name.
  void answerEvo(const std::string& folder);
  /// The territory war: 3001 by the clock, 3002 to 3005, the pushes -3020 and -3021.
  void answerTerritory(const std::string& folder);
  rt::Value territoryInfo();
  rt::Value territoryCamps(int32_t configId) const;
  void scheduleTerritoryBattle(int32_t configId, int32_t startsAt);
  /// The level of a hero whose role was created here (13), none for any other.
  std::optional<int32_t> newHeroLevel(const std::string& account) const;
  /// The battle 711 starts for a stage: the recorded campaign battle, or for a new hero the paced ones of the
  /// tutorial's stages; a new hero's wins raise its level.
  FakeBattleServer::Battle stageBattle(const std::string& account, size_t dungeonIndex, size_t battleIndex,
                                       const std::string& fightId);

  FakeGameServer& server;

  std::map<size_t, std::string> accounts;
  std::map<std::string, rt::Value> roleLists;
  std::map<std::pair<std::string, std::string>, rt::Value> records;
  std::map<std::pair<std::string, std::string>, int> writeCounts;
  rt::Value mails_ = rt::Value::array();
  rt::Value friendState_;
  rt::Value players_;
  rt::Value suggestions_;
  rt::Value corps, corpsDetail;
  rt::Value corpsMembers_, corpsApplicants_;
  struct TowerFight {
    std::string fightId;
    int32_t towerId, layerId;
  };
  rt::Value towerStates_, towerRecord_;
  int towerFightCount_ = 0;
  std::vector<TowerFight> towerFights_;
  /// Ranks changed by a transfer, by name, over the role rows of the fixture.
  rt::Value corpsRanks_ = rt::Value::object();
  rt::Value signState_;
  rt::Value levelRewardsTaken_;
  bool giftCodeTaken_ = false;
  rt::Value gifts_;
  rt::Value decks_;
  rt::Value shop_, shopGoods_, shopRewards_;
  rt::Value wheel_, wheelConfig_;
  std::deque<int> wheelCells_;
  rt::Value beauties_, currencies_;
  std::deque<rt::Value> beautyRolls_;
  double clockBase_ = 0, clockStamp_ = 0;
  struct CampaignFight {
    std::string account;
    std::string fightId;
    size_t dungeonIndex, battleIndex;
  };
  rt::Value chapterConfig_, stageConfig_, campaignStart_;
  std::map<std::string, rt::Value> campaigns_;
  int32_t exploreCount_ = 0;
  int campaignFightCount_ = 0;
  std::vector<CampaignFight> campaignFights_;
  bool robberOnExplore_ = false;
  rt::Value robbers_, robberState_, robberRecord_;
  int32_t robberClock_ = 0;
  double robberClockAt_ = 0;
  std::vector<std::string> exploreFights_;
  rt::Value devil_;
  rt::Value temple_, chips_;
  rt::Value ownedCards_, ownedRunes_;
  struct SparringFight {
    std::string fightId;
    std::string opponent;
  };
  rt::Value arena_, arenaChallenge_;
  /// Arena ranks changed by won challenges, by role name, over the role rows of the fixture.
  std::map<std::string, int32_t> arenaRanks_;
  rt::Value sparring_, opponents_, draw_, learnResult_;
  int sparringFightCount_ = 0;
  std::vector<SparringFight> sparringFights_;
  rt::Value cultivateRoll_, fragments_;
  std::map<int32_t, rt::Value> pendingRolls_;
  rt::Value territoryConfig_, territoryGlobal_, territoryRecord_, territoryBids_;
  rt::Value territoryHolders_;  // id -> the winner the fixture names, for an occupied territory nobody bid for
  std::map<int32_t, int32_t> territoryOpen_, territoryFixed_;
  std::set<std::pair<int32_t, int32_t>> territoryBattles_;
  // The world's delayed pushes do nothing once it is gone.
  std::shared_ptr<int> territoryAlive_ = std::make_shared<int>(0);
  bool valuesChanged_ = false;
  rt::Value cardConfigs_, runeConfigs_, sellRules_;
  /// The configurations ever owned that 230 and 310 give: the fixtures', those owned at start, those won since.
  std::set<int32_t> everOwnedCards_, everOwnedRunes_;
  /// Adds one owned card (or rune) of the configuration, under the next free instance id.
  void addOwned(bool card, int32_t configId);
  std::shared_ptr<int> valuesAlive_ = std::make_shared<int>(0);
  /// Stamina purchases made today, as 901 reports them (at start the 901 fixture's).
  int32_t staminaBought_ = 0;
  /// The head 920 chose (a card's model id), which 901 reports from then on.
  std::optional<int32_t> heroModel_;
  /// Levels of the heroes whose roles were created here.
  std::map<std::string, int32_t> newHeroes_;
};

}  // namespace testsupport
