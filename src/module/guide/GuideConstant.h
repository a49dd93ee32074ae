#pragma once
// The tutorial's names and fixed values: the guide names, the step values the scripts use and the home page's
// map button. The step lists themselves are data (GuideScripts.json, read by GuideScripts).
#include <string>
#include <vector>

namespace tarvek {

struct GuideConstant {
  // Guide names: what the "guide" record stores.
  static constexpr const char* FIGHT_GUIDE = "fightguide";
  static constexpr const char* MAP_GUIDE = "mapguide";
  static constexpr const char* FIRST_FIGHT_OVER_GUIDE = "firstFightOver";
  static constexpr const char* RETURN_LEVEL_GUIDE = "returnLevel";
  static constexpr const char* SECOND_LEVEL_OVER_GUIDE = "secondLevelOver";
  static constexpr const char* BEAUTY_INTERACT_GUIDE = "beautyInteract";
  static constexpr const char* RETURN_LEVEL_GUIDE2 = "returnLevel2";
  static constexpr const char* GET_LEVEL_GIFT_GUIDE = "getLevelGift";
  static constexpr const char* SHOP_BOUGHT_GUIDE = "shopBought";
  static constexpr const char* RETURN_CHAPTER_GUIDE = "returnChapter";
  static constexpr const char* RETURN_AFTER_STRENGTH_GUIDE = "returnAfterStrength";
  static constexpr const char* FORTH_FIGHT_GUIDE = "forthFight";

  /// The login decision indexes it by the number of stored names.
  static const std::vector<std::string>& GUIDE_TYPE_LIST();
  /// The twelve guide names.
  static const std::vector<std::string>& GUIDE_NAMES();

  static constexpr int RECT_TYPE = 0;
  static constexpr int CIRCLE_TYPE = 1;
  static constexpr int NONE_TYPE = 2;
  static constexpr int DIALOGUE_STYLE_RIGHT = 0;
  static constexpr int DIALOGUE_STYLE_LEFT = 1;
  static constexpr int GUIDE_MOVIE_START = 0;
  static constexpr int GUIDE_MOVIE_END = 1;

  static constexpr const char* MID_MODEL_PLAYER = "player";
  static constexpr const char* MID_MODEL_MAN = "man";
  static constexpr const char* MID_MODEL_WOMAN = "woman";
  static constexpr const char* MID_MODEL_GUIDE = "guide";
  static constexpr const char* MID_MODEL_LIUBEI = "liubei";
  static constexpr const char* MID_MODEL_MOLVBU = "molvbu";
  static constexpr const char* MID_MODEL_ZHUGELIANG = "zhugeliang";

  static constexpr int BUBBLE_LIUBEI_ID = 1009;
  static constexpr int BUBBLE_SUNQUAN_ID = 1010;
  static constexpr int BUBBLE_CAOCAO_ID = 1011;
  static constexpr int BUBBLE_GUANYU_ID = 1012;
  static constexpr int BUBBLE_ZHANGFEI_ID = 1013;
  static constexpr int BUBBLE_ZHUGE_ID = 1014;
  static constexpr int BUBBLE_TANSHANBING_ID = 6;

  static constexpr const char* HAND_CLICK = "hand_click";
  static constexpr const char* LEVEL_LIST = "level_list";
  static constexpr const char* FIGHT_HEAD = "fight_head";

  /// The alert module's question that hands the tutorial over to the beauty screen.
  static constexpr const char* BEAUTY_QUESTION = "你还没纳妃,是否去纳妃?";

  static constexpr int GO_MAP_X = 265;
  static constexpr int GO_MAP_Y = 755;
  static constexpr int GO_MAP_CLICK_X = 275;
  static constexpr int GO_MAP_CLICK_Y = 765;

  // List locks (`disDrag`).
  static constexpr const char* CHAPTER_LIST = "chapterList";
  static constexpr const char* STAGE_LIST = "stageList";
  static constexpr const char* CARD_LIST = "cardList";
  static constexpr const char* CONFIG_CARD_LIST = "configCardList";
  static constexpr const char* BUTTON_LIST = "buttonList";
  static constexpr const char* SHOP_LIST = "shopList";
  static constexpr const char* NEWS_LIST = "newsList";
  static constexpr const char* AUTO_FIGHT_DISABLE = "autoFightDisable";
  static constexpr const char* AUTO_FIGHT_ENABLE = "autoFightEnable";
};

}  // namespace tarvek
