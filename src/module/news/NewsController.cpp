#include "module/news/NewsController.h"

#include "data/HeroData.h"
#include "runtime/core/Trace.h"

namespace tarvek {

void NewsController::showChargeWindow() { rt::trace("news: the events window is not built yet (charge tab)"); }
void NewsController::showSignWindow() { rt::trace("news: the events window is not built yet (sign-in tab)"); }
void NewsController::showWelfareWindow() { rt::trace("news: the events window is not built yet (welfare tab)"); }
void NewsController::showActivityWindow() { rt::trace("news: the events window is not built yet (activities tab)"); }

bool NewsController::getHasNewWelfares() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  if (!hero) return false;
  const rt::Value& rows = hero->rewardsConfig;
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["needLevel"].toInt32() == hero->level) return true;
  return false;
}

}  // namespace tarvek
