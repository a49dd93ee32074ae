/*
 * Turns named text parameters into typed global settings and puts the defaults back on reset.
 */
#include "ulvar/MConfig.h"

#include <cmath>

#include "runtime/core/Value.h"

namespace ulvar {

namespace {
void setInt(int& field, const std::string& text) { field = rt::toInt32(rt::stringToNumber(text)); }
void setReal(double& field, const std::string& text) { field = rt::stringToNumber(text); }
}  // namespace

// Names match exactly, case included. The two flags go by emptiness alone: "0" and "false" both
// switch them on, and only an empty text switches them off.
bool MConfig::setFromText(const std::string& name, const std::string& text) {
  if (name == "GAME_FPS") setInt(GAME_FPS, text);
  else if (name == "MOVIE_INTERVAL") setInt(MOVIE_INTERVAL, text);
  else if (name == "resPath") resPath = text;
  else if (name == "uiPath") uiPath = text;
  else if (name == "tipDelay") setInt(tipDelay, text);
  else if (name == "tipFollowMove") tipFollowMove = !text.empty();
  else if (name == "touchScrollEnable") touchScrollEnable = !text.empty();
  else if (name == "scaleX") setReal(scaleX, text);
  else if (name == "scaleY") setReal(scaleY, text);
  else return false;
  return true;
}

// These values repeat the initialisers in the header and must change with them. MOVIE_INTERVAL
// returns to 10 until App::init sets it again.
void MConfig::reset() {
  GAME_FPS = 30;
  MOVIE_INTERVAL = 10;
  resPath.clear();
  uiPath.clear();
  tipDelay = 200;
  tipFollowMove = true;
  touchScrollEnable = false;
  scaleX = 1;
  scaleY = 1;
}

}  // namespace ulvar
