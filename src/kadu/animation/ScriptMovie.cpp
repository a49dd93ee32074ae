/*
 * Hooks lists of scripts onto the base movie's moves, play and stop: the base call comes first,
 * then the scripts.
 */
#include "kadu/animation/ScriptMovie.h"

#include <algorithm>

namespace tarvek::kadu {

void ScriptMovie::removeFirst(Scripts& list, const Script& s) {
  auto it = std::find(list.begin(), list.end(), s);
  if (it != list.end()) list.erase(it);
}

void ScriptMovie::removeFrameScript(int frame, const Script& s) {
  auto it = frameScripts.find(frame);
  if (it == frameScripts.end()) return;
  removeFirst(it->second, s);
  if (it->second.empty()) frameScripts.erase(it);
}

void ScriptMovie::run(const Scripts& list) {
  // The copy also keeps this loop valid when a script removes itself and its frame's list is
  // erased.
  Scripts copy = list;
  for (auto& s : copy) s(*this);
}

void ScriptMovie::moveFrame(int index, bool projected) {
  Movie::moveFrame(index, projected);
  // Runs even when projected is false, so a frame moved to without drawing still fires its
  // scripts.
  if (auto it = frameScripts.find(index); it != frameScripts.end()) run(it->second);
  run(observerScripts);
}

void ScriptMovie::play() {
  Movie::play();
  run(playScripts);
}

void ScriptMovie::stop() {
  Movie::stop();
  run(stopScripts);
}

}  // namespace tarvek::kadu
