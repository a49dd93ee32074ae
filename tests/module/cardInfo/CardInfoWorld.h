#pragma once
// The detail window over the main window against the fixture world: the windows, their visible buttons,
// the tutorial events heard, and a strengthen stand-in that pushes a page of its own.
#include <memory>
#include <string>
#include <vector>

#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/cardInfo/CardInfoItemRendererUI.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/cardInfo/RuneInfoItemRendererUI.h"
#include "layouts/module/cardInfo/RuneInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "module/strength/StrengthController.h"
#include "support/Screens.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace cardinfotest {

using tarvek::CardItemVoList;
using tarvek::CardItemVoPtr;
using tarvek::ModelManager;
using CardUI = tarvek::module::cardInfo::CardInfoUI;
using RuneUI = tarvek::module::cardInfo::RuneInfoUI;

/// Strengthening as a page of its own: remembers the item and pushes a plain page that comes back to itself.
class StandInStrength : public tarvek::StrengthController {
public:
  StandInStrength(tarvek::MainController& main) : tarvek::StrengthController(nullptr, nullptr, nullptr, nullptr, nullptr), main_(main) {}
  void showWindow(const CardItemVoPtr& vo) override { open(vo); }
  void showRuneWindow(const CardItemVoPtr& vo) override { open(vo); }
  void reShow() { main_.addPageWindow(page, "PANEL", rt::Handler(this, &StandInStrength::reShow)); }

  std::vector<CardItemVoPtr> opened;
  ulvar::ComponentPtr page = ulvar::make<ulvar::Box>();

private:
  void open(const CardItemVoPtr& vo) {
    opened.push_back(vo);
    reShow();
  }
  tarvek::MainController& main_;
};

class CardInfoWorld : public maintest::MainWorld {
protected:
  void SetUp() override {
    openMain();
    // The owned runes, as a deck screen fetches them before it opens the window.
    server.push(301, testsupport::loadJsonFixture("301.json"));
    ASSERT_TRUE(waitFor([] { return ModelManager::getRuneItemVo(21)->sId == 21; }));
    for (const char* e : {"clickHeroLook", "clickLookHeroData", "clickHeroUp", "backFromHeroLook"})
      controllers().guideContriller->layer()->addEventListener(e, [this, e](rt::Event&) { heard.push_back(e); });
  }

  tarvek::CardInfoController& info() { return *controllers().cardInfoController; }
  CardUI* card() { return info().view().window().ui(); }
  RuneUI* rune() { return info().view().runeWindow().ui(); }
  /// Owned cards or runes by instance id, paging through one list.
  static CardItemVoList cards(std::vector<int> ids) { return ModelManager::getCardItemVoArray(idList(ids)); }
  static CardItemVoList runes(std::vector<int> ids) { return ModelManager::getRuneItemVoArray(idList(ids)); }
  static rt::Value idList(const std::vector<int>& ids) {
    rt::Value a = rt::Value::array();
    for (int id : ids) a.push(id);
    return a;
  }
  /// Lets the page list draw its pages.
  void settle() { driver.frame(4); }
  bool tapLowerBox() {
    ulvar::Component* box = card() ? static_cast<ulvar::Component*>(card()->box_mouse)
                                   : rune() ? static_cast<ulvar::Component*>(rune()->box_mouse) : nullptr;
    if (!box || !driver.tap(*box)) return false;
    settle();
    return true;
  }
  bool tapped(ulvar::Component* c) {
    const bool reached = driver.tap(*c);
    settle();
    return reached;
  }
  /// The buttons a player sees, in layout order; a disabled one ends in "-".
  template <class UI>
  static std::string buttons(UI* ui, std::vector<std::pair<const char*, ulvar::Component*>> named) {
    std::string out;
    for (auto& [name, c] : named) {
      bool shown = true;
      for (const rt::DisplayObject* d = c; d && d != ui; d = d->parent()) shown = shown && d->visible();
      if (!shown) continue;
      out += (out.empty() ? "" : " ") + std::string(name) + (c->disabled() ? "-" : "");
    }
    return out;
  }
  std::string cardButtons() {
    CardUI* ui = card();
    if (!ui) return "no window";
    return buttons(ui, {{"strength", ui->btn_strength}, {"cultivate", ui->btn_cultivate}, {"evolution", ui->btn_evolution},
                        {"refresh", ui->btn_refresh}, {"disboard", ui->btn_disboard}, {"go_into", ui->btn_go_into},
                        {"exchange", ui->btn_exchange}, {"get", ui->btn_get}, {"has_get", ui->btn_has_get}});
  }
  std::string runeButtons() {
    RuneUI* ui = rune();
    if (!ui) return "no window";
    return buttons(ui, {{"strength", ui->btn_strength}, {"disboard", ui->btn_disboard}, {"go_into", ui->btn_go_into}});
  }
  /// The card page the list shows at its index now.
  tarvek::module::cardInfo::CardInfoItemRendererUI* cardPage() {
    auto* list = card()->list_page;
    for (const auto& r : list->items())
      if (auto vo = r->data.as<tarvek::CardItemVo>(); vo && r->visible() && r->parent() && vo == info().view().getSelectedVo())
        return dynamic_cast<tarvek::module::cardInfo::CardInfoItemRendererUI*>(r.get());
    return nullptr;
  }
  /// Puts the stand-in strengthen page in place of the one not built yet.
  StandInStrength& standIn() {
    if (!standIn_) {
      original_ = controllers().strengthController;
      standIn_ = std::make_unique<StandInStrength>(mainWindow());
      controllers().strengthController = standIn_.get();
    }
    return *standIn_;
  }
  void TearDown() override {
    if (standIn_) controllers().strengthController = original_;
  }

  std::vector<std::string> heard;

private:
  std::unique_ptr<StandInStrength> standIn_;
  tarvek::StrengthController* original_ = nullptr;
};

}  // namespace cardinfotest
