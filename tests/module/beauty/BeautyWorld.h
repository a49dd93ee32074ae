#pragma once
// The beauty screen over the main window against the fixture world: its page, the beauty shown, moving
// through the pager and the alert text; requests and tutorial events as the deck pages read them.
#include <string>
#include <vector>

#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/beauty/BeautyUI.h"
#include "module/beauty/BeautyController.h"
#include "module/guide/GuideController.h"
#include "module/cardGroup/DeckWorld.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"

namespace beautytest {

using BeautyUI = tarvek::module::beauty::BeautyUI;

class BeautyWorld : public decktest::DeckWorld {
protected:
  void signIn() {
    openAt(3);
    for (const char* e : {"clickConfimInBeauty", "clickGetBeautyEnd", "afterBeautyOn", "explainBeautySkill", "getBeauty"})
      controllers().guideContriller->layer()->addEventListener(e, [this, e](rt::Event&) { heard.push_back(e); });
  }
  tarvek::BeautyController& beauty() { return *controllers().beautyController; }
  BeautyUI* page() { return beauty().view().page().ui(); }
  /// Opens the screen on deck group `group` (the current one for -1) and waits until it is the page shown.
  void openBeauty(int group = -1) {
    if (group < 0) beauty().showWindow();
    else beauty().showConfigWindow(group);
    ASSERT_TRUE(waitFor([this] { return pageShown(); }));
    settle();
  }
  bool pageShown() {
    return page() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == page() &&
           !loader().isShowing();
  }
  /// The name of the beauty in the info panel, "" for none.
  std::string shown() {
    auto vo = beauty().view().shown();
    return vo ? vo->name : "";
  }
  /// The pager's pages by name, the marked ones with a "*", the one on show in brackets.
  std::string pages() {
    std::string out;
    auto* list = page()->list_beauties;
    for (int i = 0; i < list->length(); ++i) {
      auto vo = list->array()[static_cast<size_t>(i)].as<tarvek::BeautyItemVo>();
      std::string n = vo->name + (vo->selected ? "*" : "");
      if (i == list->pageIndex()) n = "[" + n + "]";
      out += (out.empty() ? "" : " ") + n;
    }
    return out;
  }
  /// Pages with the arrows until she is shown.
  void goTo(const std::string& name) {
    auto* list = page()->list_beauties;
    int target = -1;
    for (int i = 0; i < list->length(); ++i)
      if (list->array()[static_cast<size_t>(i)].as<tarvek::BeautyItemVo>()->name == name) target = i;
    ASSERT_GE(target, 0) << name;
    for (int i = 0; i < 10 && shown() != name; ++i) {
      driver.tap(*(target < list->pageIndex() ? page()->clip_left : page()->clip_right));
      loop.runUntil([list] { return !list->isMoving(); }, 2000);
      settle();
    }
    ASSERT_EQ(shown(), name);
  }
  /// Taps a text alert away when one shows.
  void dismissAlert() {
    if (!alerts().alertShowing()) return;
    driver.tapAt(320, 120);
    settle();
  }
  /// The message of the text alert showing, "" for none.
  std::string alertText() {
    driver.frame();
    return alerts().alertShowing() ? driver.text("text_content") : "";
  }

};

}  // namespace beautytest
