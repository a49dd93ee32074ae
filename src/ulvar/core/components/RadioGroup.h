#pragma once
// Keeps the kit's radio buttons named item0, item1, … mutually exclusive, hands them shared caption settings
// and lines them up in a row or a column.
#include <optional>
#include <string>
#include <vector>

#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/RadioButton.h"

namespace ulvar {

class RadioGroup : public Box, public IItem {
public:
  explicit RadioGroup(std::optional<std::string> labels = std::nullopt,
                      std::optional<std::string> skin = std::nullopt);

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The managed buttons still alive; none until the first collection.
  std::optional<std::vector<std::shared_ptr<RadioButton>>> items() const;
  int selectedIndex() const { return selectedIndex_; }
  /// Unselects the old button, selects the new one (indexes outside the list are stored all the same),
  /// then "select" and the select handler with the new index.
  void setSelectedIndex(int v);
  std::shared_ptr<RadioButton> selection() const;
  void setSelection(RadioButton* b);
  /// The selected button's value, or undefined.
  rt::Value selectedValue() const;
  void setSelectedValue(const rt::Value& v);
  const Handler& selectHandler() const { return selectHandler_; }
  void setSelectHandler(const Handler& h) { selectHandler_ = h; }

  const std::string& labels() const { return labels_; }
  void setLabels(const std::string& v);
  void setItems(const std::vector<std::shared_ptr<RadioButton>>& radios);
  void addItem(const std::shared_ptr<RadioButton>& radio);
  void initItems() override;

  void setSkin(const std::string& v);
  void setLabelColors(const std::string& v);
  void setLabelStroke(const std::string& v);
  void setLabelMargin(const std::string& v);
  void setLabelSize(const rt::Value& v);
  void setLabelBold(const rt::Value& v);
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& v);

  /// A number or a string selects that index; a list becomes the captions; a record sets same-named properties.
  void setDataSource(const rt::Value& v) override;

protected:
  void commitMeasure() override;
  /// Deferred: shared settings to every button, then the row or column.
  void changeLabels();
  void queueLabels();

private:
  /// The button at a position, null when there is none or it is gone.
  std::shared_ptr<RadioButton> at(int i) const;

  // Weak: code may take a button off the group and drop it; its position then holds nothing.
  std::optional<std::vector<std::weak_ptr<RadioButton>>> items_;
  int selectedIndex_ = -1;
  Handler selectHandler_;
  std::string skin_, labels_, labelColors_, labelStroke_, labelMargin_;
  rt::Value labelSize_, labelBold_;
  std::string direction_ = "horizontal";
};

}  // namespace ulvar
