#pragma once
// The deck pages over the main window against the fixture world: the overview's window, the requests it
// sends, the tutorial events heard and a level set for the hero before sign-in.
#include <string>
#include <vector>

#include "core/GameCommand.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "util/ModelManager.h"

namespace decktest {

using tarvek::CardItemVoPtr;
using tarvek::ModelManager;
using OverviewUI = tarvek::module::cardGroup::CardGroupUI;

class DeckWorld : public maintest::MainWorld {
protected:
  /// Signs in with the hero at that level (the fixture's is 3).
  void openAt(int level) {
    rt::Value hero = testsupport::loadJsonFixture("901.json");
    hero.set("level", level);
    server.answer(901, hero);
    openMain();
    for (const char* e : {"clickHeroButton", "clickEntryLevel2again", "clickSetHeroButton", "clickHero", "saveHeroEnd"})
      controllers().guideContriller->layer()->addEventListener(e, [this, e](rt::Event&) { heard.push_back(e); });
  }
  tarvek::CardGroupController& decks() { return *controllers().cardGroupController; }
  OverviewUI* overview() { return decks().view().window().ui(); }
  /// Opens the overview and waits until it is the page shown.
  void openOverview() {
    decks().showWindow();
    ASSERT_TRUE(waitFor([this] { return overview() && mainWindow().shownRecord() &&
                                        mainWindow().shownRecord()->window.get() == overview() && !loader().isShowing(); }));
    settle();
  }
  /// Lets the requests sent so far be answered and the page redraw.
  void settle() {
    loop.runUntil([this] { return server.idle() && !loader().isShowing(); }, 3000);
    loop.runUntil([] { return false; }, 30);
    driver.frame(3);
  }
  bool tapped(ulvar::Component* c) {
    const bool reached = driver.tap(*c);
    settle();
    return reached;
  }
  /// The code and arguments of the requests after the first `from`, as "402 {"index":1}".
  std::vector<std::string> requestsFrom(size_t from) const {
    std::vector<std::string> out;
    const auto& r = server.requests();
    for (size_t i = from; i < r.size(); ++i) {
      const std::string args = r[i].args.isUndefined() || r[i].args.isNull() ? "" : " " + rt::toJson(r[i].args);
      out.push_back(std::to_string(r[i].code) + args);
    }
    return out;
  }
  /// Tabs shown, the selected one in brackets: "[1] 2".
  std::string tabs() {
    std::string out;
    for (int i = 0; i < 4; ++i) {
      auto* b = decks().view().tab(i);
      if (!b || !b->visible()) continue;
      const std::string n = std::to_string(i + 1);
      out += (out.empty() ? "" : " ") + (b->selected() ? "[" + n + "]" : n);
    }
    return out;
  }
  std::string groupName() { return ui().label_current_group->text(); }
  /// The instance ids in the card slots of the list shown, 0 for an empty open slot, "L" for a locked one.
  template <class List>
  static std::string slots(List* list) {
    std::string out;
    for (size_t i = 0; i < list->array().length(); ++i) {
      auto vo = list->array()[i].template as<tarvek::CardItemVo>();
      out += (out.empty() ? "" : " ") + (vo->isLocked ? std::string("L") : std::to_string(vo->hasContent ? vo->sId : 0));
    }
    return out;
  }
  /// Playing rings by name.
  std::string rings() {
    OverviewUI* u = overview();
    std::string out;
    auto add = [&](const char* name, ulvar::FrameClip* ring) {
      if (ring->parent() && ring->visible() && ring->isPlaying()) out += (out.empty() ? "" : " ") + std::string(name);
    };
    add("beauty", u->frame_config_beauty);
    add("general", u->frame_general);
    add("rune", u->frame_rune);
    add("group2", u->frame_group_2);
    add("group3", u->frame_group_3);
    add("group4", u->frame_group_4);
    return out;
  }

  std::vector<std::string> heard;
};

}  // namespace decktest
