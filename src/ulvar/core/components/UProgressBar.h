/*
 * Declares a component built from three children, a back, a bar and a label, that are created once
 * and kept for its whole life. The setters record what is wanted, and the private update methods
 * turn that into child positions and the visible window. Because those run later, window() can lag
 * behind value().
 */
#pragma once
// A bar picture shown through a window whose length follows value (0 to 1), over an optional back picture.
#include <optional>
#include <string>

#include "runtime/display/Geometry.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"

namespace ulvar {

class UProgressBar : public Component {
public:
  // The first two suit the horizontal direction and the other two the vertical one. They are
  // compared as exact text.
  static constexpr const char* TO_RIGHT = "toright";
  static constexpr const char* TO_LEFT = "toleft";
  static constexpr const char* TO_TOP = "totop";
  static constexpr const char* TO_BOTTOM = "tobottom";
  static constexpr const char* CHANGE = "change";

  explicit UProgressBar(const std::string& skin = "");
  ~UProgressBar() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  const std::string& skin() const { return skin_; }
  void setSkin(const std::string& v);
  double value() const { return value_; }
  /// Kept within 0 to 1; a new value sends "change".
  void setValue(double v);
  const std::string& label() const { return label_; }
  void setLabel(const std::string& v);
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& v);
  const std::string& orientation() const { return orientation_; }
  void setOrientation(const std::string& v);
  const std::optional<std::string>& sizeGrid() const { return sizeGrid_; }
  void setSizeGrid(const std::string& v);
  bool hasBack() const { return hasBack_; }
  void setHasBack(bool v);

  // Position and scroll rectangle set through this reference are overwritten by the next
  // updateWindow.
  Image& bar() const { return *bar_; }
  Image& back() const { return *back_; }
  Label& barLabel() const { return *barLabel_; }
  /// The part of the bar picture shown: x, y, width, height.
  const rt::Rect& window() const { return window_; }

  void setWidth(double w) override;
  void setHeight(double h) override;
  void setDataSource(const rt::Value& v) override;

private:
  void placeLabel();
  void updateBack();
  void updateWindow();

  std::string skin_;
  // A bar that is given no value shows half full, and setting 0.5 first sends no event.
  double value_ = 0.5;
  std::string label_;
  std::string direction_ = "horizontal";
  std::string orientation_ = TO_RIGHT;
  // Absent until setSizeGrid is called, and the setter cannot make it absent again.
  std::optional<std::string> sizeGrid_;
  bool hasBack_ = true;
  rt::Rect window_;
  std::shared_ptr<Image> back_;
  std::shared_ptr<Image> bar_;
  std::shared_ptr<Label> barLabel_;
};

}  // namespace ulvar
