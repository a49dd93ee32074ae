#pragma once
#include <map>
#include <vector>

#include "kadu/animation/Movie.h"
#include "kadu/animation/Script.h"

namespace tarvek::kadu {

/// A movie with scripts on frames, on every frame change, on play and on stop.
class ScriptMovie : public Movie {
public:
  using Movie::Movie;

  void addFrameScript(int frame, const Script& s) { frameScripts[frame].push_back(s); }
  void removeFrameScript(int frame, const Script& s);
  void addObserver(const Script& s) { observerScripts.push_back(s); }
  void removeObserver(const Script& s) { removeFirst(observerScripts, s); }
  void addPlayScript(const Script& s) { playScripts.push_back(s); }
  void removePlayScript(const Script& s) { removeFirst(playScripts, s); }
  void addStopScript(const Script& s) { stopScripts.push_back(s); }
  void removeStopScript(const Script& s) { removeFirst(stopScripts, s); }

  /// Forgets every script unrun: a movie left mid-play would otherwise keep what its scripts hold for ever.
  void clearScripts() {
    frameScripts.clear();
    observerScripts.clear();
    playScripts.clear();
    stopScripts.clear();
  }

  void moveFrame(int index, bool projected) override;
  void play() override;
  void stop() override;

protected:
  using Scripts = std::vector<Script>;
  static void removeFirst(Scripts& list, const Script& s);
  /// Runs a copy: a script added while the list runs waits for the next run, one removed still runs.
  void run(const Scripts& list);

  std::map<int, Scripts> frameScripts;
  Scripts observerScripts, playScripts, stopScripts;
};

}  // namespace tarvek::kadu
