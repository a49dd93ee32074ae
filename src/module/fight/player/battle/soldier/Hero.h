#pragma once
#include "module/fight/player/battle/soldier/Soldier.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UProgressBar.h"

namespace tarvek {

/// A camp's hero: hit at once, animated hit points, its head and bars on the screen.
class Hero : public Soldier {
public:
  explicit Hero(Camp* camp);

  void init(const rt::Value& record) override;
  void modifyAttribute(const std::string& attribute, int amount, Callback callback) override;
  void useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                const rt::Value& rawObject) override;
  std::shared_ptr<rt::DisplayObject> hitNode() const override;
  rt::Point hitEffectPoint() const override;
  void redraw();

  ulvar::Label* levelLabel = nullptr;
  ulvar::Image* headImage = nullptr;
  ulvar::Box* headBox = nullptr;
  ulvar::UProgressBar* hpProgress = nullptr;
  ulvar::Label* hpLabel = nullptr;
  ulvar::Label* nameLabel = nullptr;
  ulvar::Label* actionLabel = nullptr;
  /// Where hit effects sit inside the head box.
  rt::Point effectPoint;

private:
  bool turned_ = false;
};

}  // namespace tarvek
