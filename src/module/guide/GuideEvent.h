/*
 * Gives tutorial events a single class whose type string alone tells them apart, and keeps those
 * strings as constants. GuideMovie sends one of them when its closing text completes, and the
 * table in GuideScripts.cpp lists them as the values a step's "eventType" may hold. The text of a
 * constant is therefore data as well as code: once it changes, a script step that still uses the
 * old text fails the check.
 */
#pragma once
// A tutorial event: only its type name, the thing the player just did; it neither bubbles nor can be cancelled.
#include <memory>
#include <string>

#include "runtime/display/Event.h"

namespace tarvek {

class GuideEvent : public rt::Event {
public:
  // Without bubbling, the event does not climb to parents, so a listener has to sit on the object
  // that dispatches it.
  explicit GuideEvent(std::string type) : rt::Event(std::move(type), false, false) {}
  // Copies through the derived type, so a clone is still a GuideEvent and not a bare rt::Event.
  std::unique_ptr<rt::Event> clone() const override { return std::make_unique<GuideEvent>(*this); }

  // A constant added here must also go into events() in GuideScripts.cpp, or a step naming it is
  // reported as an unknown eventType and the whole script load fails.
  static constexpr const char* GOTO_MAP = "gotoMap";
  // Types are matched character for character, so a script has to spell this one "clickCharpter2",
  // just as it stands.
  static constexpr const char* CLICK_CHARPTER2 = "clickCharpter2";
  static constexpr const char* CLICK_CHARPTER = "clickCharpter";
  static constexpr const char* CLICK_ENTRY_LEVEL1 = "clickEntryLevel1";
  static constexpr const char* CLICK_ENTRY_LEVEL2 = "clickEntryLevel2";
  static constexpr const char* CLICK_ENTRY_LEVEL3 = "clickEntryLevel3";
  static constexpr const char* CLICK_ENTRY_LEVEL4 = "clickEntryLevel4";
  static constexpr const char* GUIDE_END = "guideEnd";
  // The value ends in a lower-case "again"; a script that writes "Again" does not match.
  static constexpr const char* CLICK_ENTRY_LEVEL2_AGAIN = "clickEntryLevel2again";
  static constexpr const char* CLICK_ENTRY_LEVEL3_AGAIN = "clickEntryLevel3again";
  static constexpr const char* RETURN_MAIN = "returnMain";
  static constexpr const char* RETURN_MAIN2 = "returnMain2";
  static constexpr const char* CLICK_HERO_BUTTON = "clickHeroButton";
  static constexpr const char* CLICK_SET_HERO_BUTTON = "clickSetHeroButton";
  static constexpr const char* CLICK_HERO = "clickHero";
  static constexpr const char* CLICK_HERO3 = "clickHero3";
  static constexpr const char* SAVE_HERO_END = "saveHeroEnd";
  static constexpr const char* SELECT_HERO = "selectHero";
  static constexpr const char* SELECT_STRENGTH_CARD = "selectStrengthCard";
  static constexpr const char* ADD_MATEIRAL_CARD = "addMateiralCard";
  static constexpr const char* SELECT_ALL_CARDS = "selectAllCards";
  static constexpr const char* CLICK_HERO_LOOK = "clickHeroLook";
  static constexpr const char* CLICK_LOOK_HERO_DATA = "clickLookHeroData";
  static constexpr const char* BACK_FROM_HERO_LOOK = "backFromHeroLook";
  static constexpr const char* CLICK_HERO_UP = "clickHeroUp";
  static constexpr const char* CLICK_CONFIM_IN_BEAUTY = "clickConfimInBeauty";
  static constexpr const char* EXPLAIN_BEAUTY_SKILL = "explainBeautySkill";
  static constexpr const char* GET_BEAUTY = "getBeauty";
  static constexpr const char* AFTER_BEAUTY_ON = "afterBeautyOn";
  static constexpr const char* CLICK_GET_BEAUTY_END = "clickGetBeautyEnd";
  static constexpr const char* CLICK_BEAUTY_ON = "clickBeautyOn";
  static constexpr const char* READY_FIGHT = "readyFight";
  static constexpr const char* READY_FIGHT2 = "readyFight2";
  static constexpr const char* SECOND_HERO_UP = "secondHeroUp";
  static constexpr const char* FIGHT_AREA = "fightArea";
  static constexpr const char* THIRD_HERO_UP = "thirdHeroUp";
  static constexpr const char* HERO_DEAD = "heroDead";
  static constexpr const char* FIRST_ROUND_END = "firstRoundEnd";
  static constexpr const char* FIGHT_ROUND_END = "fightRoundEnd";
  static constexpr const char* CLICK_AUTO_FIGHT2 = "clickAutoFight2";
  // The string GuideMovie dispatches at the end of the closing text.
  // GuideConstant::GUIDE_MOVIE_END is a separate constant, compared with the movie's int type.
  static constexpr const char* GUIDE_MOVIE_END = "guideMovieEnd";
  static constexpr const char* SECOND_FIGHT_OVER = "secondFightOver";
  static constexpr const char* CLICK_INTO_STRENGTH = "clickIntoStrength";
  static constexpr const char* CLICK_SELECT_BUTTON = "clickSelectButton";
  static constexpr const char* CLICK_STRENGTH_END = "clickStrengthEnd";
  static constexpr const char* CLICK_ACTIVITY_CONTENT = "clickActivityContent";
  static constexpr const char* GET_LEVEL_GIFT = "getLevelGift";
  static constexpr const char* CLICK_SHOP_BTN = "clickShopBtn";
  static constexpr const char* CLICK_BUY_CARDS = "clickBuyCards";
  static constexpr const char* CLICK_BACK_SHOP = "clickBackShop";
  static constexpr const char* RETURN_FROM_SHOP = "returnFromShop";
};

}  // namespace tarvek
