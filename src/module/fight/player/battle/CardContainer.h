#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/fight/player/battle/util/Record.h"
#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"
#include "ulvar/core/components/UItemRenderer.h"

namespace tarvek {

class Camp;
class Card;
class List;
class ScrollableList;
class FightHeadItemRendererUI_1;

/// The fixed places of one camp that its cards and moves use.
struct CampPoints {
  std::string direction;
  bool mirrored = false;
  rt::Point effectPoint, diePoint, heapPoint, useSkillPoint_attack, useSkillPoint_unattack;
  rt::Point useDaoGuang1Point, useDaoGuang2Point;
  std::vector<rt::Point> hitSkillPoints_card, hitSkillPoints_hero;
};

/// A camp's cards by id, and the drawing of their renderers.
class CardContainer : public Record {
public:
  explicit CardContainer(Camp* camp);
  ~CardContainer() override;

  void init(const rt::Value& cards);
  Card* getCard(const std::string& id) const;
  std::shared_ptr<Card> cardRef(const std::string& id) const;
  void prepare() {}
  std::shared_ptr<FightHeadItemRendererUI_1> getHandItemUI() const;
  std::shared_ptr<ulvar::UItemRenderer> getFightItemUI() const;
  void render(ulvar::UItemRenderer& renderer, const rt::Value& card) const;
  /// Takes the first equal element out; refuses an element that is not there.
  static void removeFromArray(const rt::Value& array, const rt::Value& element);
  const std::vector<std::shared_ptr<Card>>& cards() const { return order_; }

  void stop() override;
  void pause() override;
  void resume() override;

  Camp* camp;
  List* handList = nullptr;
  ScrollableList* fightList = nullptr;
  ScrollableList* otherFightList = nullptr;
  CampPoints data;

private:
  std::map<std::string, std::shared_ptr<Card>> cards_;
  std::vector<std::shared_ptr<Card>> order_;
};

}  // namespace tarvek
