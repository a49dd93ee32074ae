/*
 * Keeps one camp's rune row: slots shared with the display list, runes owned here, and an id
 * lookup that borrows them.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/fight/player/battle/util/Record.h"
#include "runtime/core/Value.h"

namespace tarvek {

class Camp;
class Rune;
class List;
class FightRuneItemRendererUI_1;

/// A camp's four rune slots and the runes in them.
class RuneContainer : public Record {
public:
  explicit RuneContainer(Camp* camp);
  ~RuneContainer() override;

  void prepare();
  void init(const rt::Value& runes);
  Rune* getRune(const std::string& id) const;
  void render(FightRuneItemRendererUI_1& slot, const rt::Value& rune) const;
  const std::vector<std::shared_ptr<FightRuneItemRendererUI_1>>& slots() const { return slots_; }
  const std::vector<std::unique_ptr<Rune>>& runes() const { return runes_; }

  void stop() override;
  void pause() override;
  void resume() override;

  Camp* camp;
  // Borrowed, and null at first; prepare adds the slots to it, so it has to be set before that
  // call.
  List* list = nullptr;

private:
  std::vector<std::shared_ptr<FightRuneItemRendererUI_1>> slots_;
  std::vector<std::unique_ptr<Rune>> runes_;
  // Points into runes_, so an entry is valid only while its rune is kept there.
  std::map<std::string, Rune*> byId_;
};

}  // namespace tarvek
