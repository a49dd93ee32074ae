#pragma once
// The kit's global settings.
#include <string>

namespace ulvar {

class MConfig {
public:
  static inline int GAME_FPS = 30;
  /// Milliseconds between two clip frames; init sets 41 (1000/24 kept as an integer).
  static inline int MOVIE_INTERVAL = 10;
  /// Put before every relative load address.
  static inline std::string resPath;
  /// A packed file of layouts; empty: every layout is carried by its view class.
  static inline std::string uiPath;
  static inline int tipDelay = 200;
  static inline bool tipFollowMove = true;
  static inline bool touchScrollEnable = false;
  static inline double scaleX = 1;
  static inline double scaleY = 1;

  /// Gives the setting of that name the text converted to its kind; false when no setting bears the name.
  static bool setFromText(const std::string& name, const std::string& text);
  /// Every setting back to its default (a fresh kit in tests).
  static void reset();
};

}  // namespace ulvar
