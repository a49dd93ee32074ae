#pragma once
// The card and rune detail window: a page with the upgrade buttons for an owned item, or a pop-up with no
// buttons or with the buttons its state names; pages through the list the item belongs to.
#include <string>

#include "container/ModuleController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/cardInfo/CardInfoView.h"
#include "module/publicComponents/CardItemVo.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "ulvar/core/components/Component.h"

namespace rt {
class EventDispatcher;
class MouseEvent;
}

namespace tarvek {

class CardInfoController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_CARD_INFO";

  CardInfoController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                     ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the window for the item. With isList and a parentArray on the item the pages run over that list;
  /// closeHandler runs when this display closes (for the page form also when another page covers it).
  void showWindow(const CardItemVoPtr& cardVo, bool isList = true, const std::string& state = CardInfoState::NO_BUTTONS,
                  const rt::Handler& closeHandler = {});
  /// showWindow with the item alone: a paged "NO_BUTTONS" pop-up (what a shared card view's tap runs).
  void showItem(const CardItemVoPtr& cardVo) { showWindow(cardVo); }
  /// The items one after another as "NO_BUTTONS" pop-ups, the next when one closes; doneHandler after the
  /// last. The list is consumed from its front; null does nothing.
  void showList(const CardItemVoList& cardVoList, const rt::Handler& doneHandler = {});
  /// A "GET_REWARD" pop-up; getHandler runs on a tap of the get button.
  void showGetReward(const CardItemVoPtr& vo, bool ableGet, bool hasGet, const rt::Handler& getHandler);

  /// The deck editor's callbacks, each taking an instance id; a button that uses one clears it first.
  void setGoIntoHandler(const rt::Handler& h) { _goIntoHandler = h; }
  void setRuneGoIntoHandler(const rt::Handler& h) { _runeGoIntoHandler = h; }
  void setDisboardHandler(const rt::Handler& h) { _disboardHandler = h; }

  CardInfoView& view() { return view_; }
  /// The holder a pop-up sits in while one shows.
  const ulvar::ComponentPtr& popHolder() const { return holder_; }
  bool isPop() const { return _isPop; }
  bool isSaveData() const { return _isSaveData; }
  const CardItemVoPtr& showVo() const { return _showVo; }

private:
  void display();
  void hideOptionalButtons();
  void showStateButtons(const std::string& state, const CardItemVo& vo);
  void place();
  void reShow();
  void noItem();
  void close();
  /// The stack hands the showing it pushed; a showing already gone closes nothing.
  void stackHidden(PageLife& page, double showing);
  void cardStackHidden(double showing) { stackHidden(view_.window(), showing); }
  void runeStackHidden(double showing) { stackHidden(view_.runeWindow(), showing); }
  template <class UI>
  bool arrowTapped(UI& ui, const rt::EventDispatcher* target);
  void onCardTap(rt::MouseEvent& e);
  void onRuneTap(rt::MouseEvent& e);
  void lowerBoxTapped();
  void upgrade(int which);
  void deckButton(rt::Handler& pending);
  void exchange();
  void get();
  void showListStep();
  void guide(const char* event);

  CardInfoView view_;
  ulvar::ComponentPtr holder_;

  CardItemVoPtr _showVo;
  bool _isList = true;
  std::string _state;
  CardItemVoPtr _popVo;
  std::string _popState;
  bool _popIsList = false;
  bool _isPop = false;
  rt::Handler _closeHandler;
  bool _isSaveData = false;
  rt::Handler _goIntoHandler;
  rt::Handler _runeGoIntoHandler;
  rt::Handler _disboardHandler;
  rt::Handler _getHandler;
  bool _ableGet = false;
  bool _hasGet = false;
  CardItemVoList _showList;
  rt::Handler _doneHandler;
  rt::Lifetime alive_;
};

}  // namespace tarvek
