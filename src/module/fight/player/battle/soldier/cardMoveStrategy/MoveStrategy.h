#pragma once
#include <functional>
#include <memory>
#include <string>

#include "GlobalData.h"

#include "kadu/displayer/Displayer.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/Record.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/Sprite.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/tween/Ease.h"

namespace tarvek {

class Card;
class Battlefield;
class CardContainer;
class BattleUI;

/// Moves its card to one zone from the zones it accepts, with that move's show; refuses any other source zone
/// before anything is shown or changed.
class MoveStrategy : public Record {
public:
  using Callback = std::function<void()>;

  MoveStrategy(Card* card, std::string location);

  virtual void move(Callback callback);

  Card* card;
  const std::string location;

protected:
  /// The common end of every move: the zone, the stats back to their start, the callback.
  void modifyLocation(const Callback& callback);
  [[noreturn]] static void refuse();

  Battlefield* battlefield() const;
  CardContainer* container() const;
  BattleUI* ui() const;
  double duration(double base) const;
  std::function<void()> safe(std::function<void()> step) const;
  /// A straight or curved flight of a display object, entered under key.
  void fly(const std::string& key, const rt::DisplayObjectPtr& object, double seconds,
           std::vector<std::pair<std::string, double>> to, rt::Ease ease, Callback done,
           std::optional<rt::Point> control = std::nullopt);
  /// The rebirth opening shared by the moves from the cemetery to the heap and the hand.
  void rebirthOpening(const std::string& key, double baseSeconds, Callback done);
  /// A 512 × 512 holder of the soul's displayer, so the soul turns about its centre.
  static std::shared_ptr<rt::Sprite> soulHolder(const kadu::DisplayerPtr& soul);
  /// The soul's displayer scaled by factor about (256, 272) of its holder, in seconds (0: at once).
  void scaleSoul(const std::string& key, const kadu::DisplayerPtr& soul, double factor, double seconds,
                 Callback done = {});
  /// The offset of a camp-specific effect: +80 more for the left camp; another direction is refused.
  double directionOffset(double width, double art) const;
  /// Requests a shared effect into slot, showing through displayer, and counts the join down on arrival.
  void fetchInto(const std::string& path, const kadu::DisplayerPtr& displayer, std::shared_ptr<kadu::Animation>& slot,
                 const std::shared_ptr<MulitCallback>& join);
  /// The card as its rows' card arrays hold it.
  rt::Value cardValue() const;

  static void takeOff(const rt::DisplayObjectPtr& d);
  static kadu::DisplayerPtr scaledDisplayer();
  static constexpr double sx = GlobalData::winScaleX, sy = GlobalData::winScaleY;

  rt::Lifetime alive_;
};

}  // namespace tarvek
