#pragma once
// Selling: a card row and a rune row filled through the picker, priced from the configuration, sold with one
// tap (203, then 303).
#include <cstdint>
#include <vector>

#include "container/ModuleController.h"
#include "module/sell/SellModel.h"
#include "module/sell/SellView.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class MouseEvent;
}
namespace tarvek {

class SellController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_SELL";

  SellController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);

  /// Opens the page with empty rows.
  virtual void showWindow();
  /// Writes the total of both rows.
  void updatePrice();

  SellView& view() { return view_; }

private:
  void opened();
  void reset();
  void onTap(rt::MouseEvent& e);
  void fillRow(bool runeRow);
  void rowChosen(bool runeRow, const rt::Value& ids);
  void sell();
  void cardsSold();
  /// After cards were sold, a failed 303 still refreshes the header's gold.
  void sellRunes(bool afterCards);
  static rt::Value idsValue(const std::vector<int32_t>& ids);

  SellModel model_;
  SellView view_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
