#pragma once
// A battle started by a screen under test, played out on the screen driver: automatic play for an
// interactive battle, the skip button whenever it is offered, up to the result window, which a tap closes.
#include <functional>

#include <gtest/gtest.h>

#include "layouts/module/fight/FightResultUI.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/loader/LoaderController.h"
#include "runtime/display/MouseEvent.h"
#include "support/ScreenDriver.h"

namespace maintest {

class BattleRun {
public:
  using WaitFor = std::function<bool(const std::function<bool()>&)>;

  BattleRun(tarvek::FightController& fight, tarvek::LoaderController& loader, screens::ScreenDriver& driver,
            WaitFor waitFor)
      : fight_(fight), loader_(loader), driver_(driver), waitFor_(std::move(waitFor)) {}

  /// True once the result window is up; a failure is added when no battle screen or no result comes.
  bool toResult(bool autoPlay) {
    // Automatic play is a button of the interactive battle only.
    if (!waitFor_([&] { return fight_.battleUI && (!autoPlay || fight_.directFight) && !loader_.isShowing(); })) {
      ADD_FAILURE() << "no battle screen";
      return false;
    }
    driver_.frame(3);
    if (autoPlay) driver_.tap(*fight_.battleUI->btn_auto_fight);
    for (int i = 0; i < 100 && !resultShown(); ++i) {
      driver_.advance(500);
      driver_.frame();
      if (fight_.battleUI && fight_.battleUI->btn_skip->visible() && !fight_.battleUI->btn_skip->disabled())
        driver_.tap(*fight_.battleUI->btn_skip);
    }
    if (!waitFor_([&] { return resultShown(); })) {
      ADD_FAILURE() << "no result window";
      return false;
    }
    driver_.frame(2);
    return true;
  }
  /// A tap on the result window.
  void closeResult() {
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    fight_.view().result.ui()->dispatchEvent(click);
    driver_.frame(3);
  }

private:
  bool resultShown() { return fight_.view().result.ui() && fight_.view().result.ui()->stage(); }

  tarvek::FightController& fight_;
  tarvek::LoaderController& loader_;
  screens::ScreenDriver& driver_;
  WaitFor waitFor_;
};

}  // namespace maintest
