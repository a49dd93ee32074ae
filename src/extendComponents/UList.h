#pragma once
// The pooled list: one renderer per data item from the renderer class's pool, placed in a grid, filled
// through the render callback, selected by clicks; everything goes back to the pool on leaving the stage.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "funComponents/item/LAbstractSprite.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/List.h"
#include "ulvar/core/components/UItemRenderer.h"

namespace ulvar {

/// The click a list hands to its click callback: the renderer clicked and the child the pointer hit.
struct ListClickEvent : rt::Native {
  std::shared_ptr<UItemRenderer> currentTarget;
  rt::DisplayObjectPtr target;
  double stageX = 0, stageY = 0;
};

class UList : public List {
public:
  static constexpr const char* SINGLE = "single";
  static constexpr const char* MULTY = "multy";

  UList();
  ~UList() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// Stores the data (none becomes an empty sequence) and builds at once.
  void setArray(const rt::Value& v) override;
  /// The renderers of the current build in data order, then the spare.
  const std::vector<UItemRendererPtr>& items() const { return items_; }
  const std::shared_ptr<LAbstractSprite>& itemContainer() const { return container_; }

  const std::string& direction() const { return direction_; }
  virtual void setDirection(const std::string& v) { direction_ = v; }
  const std::string& selectType() const { return selectType_; }
  void setSelectType(const std::string& v) { selectType_ = v; }
  virtual bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  bool isAutoRemoveItems() const { return isAutoRemoveItems_; }
  void setIsAutoRemoveItems(bool v);
  const std::string& viewRectGrid() const { return viewRectGrid_; }
  void setViewRectGrid(const std::string& v);
  /// Whether the press that ends in a click has dragged; only the touch lists can.
  virtual bool moved() const { return false; }

  /// Names of renderer fields (their `var`) whose clicks call the click callback but do not select.
  std::vector<std::string> clickFilter;
  Handler clickHandler;
  Handler releaseHandler;
  Handler selectionChangedHandler;

  /// Fills the renderers again from the data.
  void changeItemsRender();
  /// Selected at the given positions of items, unselected elsewhere; no callback.
  void setSelectedIndex(const std::vector<int>& positions);
  using List::setSelectedIndex;
  virtual std::vector<rt::Value> getSelectionsData() const;
  virtual std::vector<UItemRendererPtr> getSelections() const;

  int itemWidth() const { return itemWidth_; }
  int itemHeight() const { return itemHeight_; }

protected:
  void createChildren() override;
  void changeSize() override;
  void changeView() override;

  virtual void removedHandler();
  virtual void removeAllItems();
  virtual void removeEvents(const UItemRendererPtr& r);
  virtual void addEvents(const UItemRendererPtr& r);
  virtual void itemClickHandler(rt::MouseEvent& e);
  virtual void setItemSelected(const UItemRendererPtr& r);
  /// The next renderer of a build: the kept one at the take cursor, else a new one from the pool.
  virtual UItemRendererPtr getItemInstance();
  /// Sets the element's attributes that name properties of the component ("true"/"false" as yes/no).
  virtual void updateAttributes(Component& c, LayoutNode element);
  virtual void changeItems();
  /// Takes every renderer off its container, keeping it in items and out of the pool.
  void clearItems();
  /// Measures the first renderer and sizes the list to the grid; false when there is none.
  bool measureFirst(const UItemRendererPtr& r);
  /// Runs the render callback and tells listeners.
  void render(const UItemRendererPtr& r, const rt::Value& item);
  void select(const UItemRendererPtr& r, bool dispatchSelect);
  UItemRendererPtr rendererOf(const rt::MouseEvent& e) const;
  static rt::Value pair(const UItemRendererPtr& r, const rt::Value& v);

  std::vector<UItemRendererPtr> items_;
  std::shared_ptr<LAbstractSprite> container_;
  int itemWidth_ = 0;
  int itemHeight_ = 0;
  int takeCursor_ = -1;
  double stepX_ = 0;
  double stepY_ = 0;
  /// Counts the builds: a pass that calls out stops when a callback has built the list anew.
  uint64_t buildSerial_ = 0;

private:
  void onRemoved(rt::Event&) { removedHandler(); }

  std::string direction_ = "vertical";
  std::string selectType_ = SINGLE;
  bool selectable_ = true;
  bool isAutoRemoveItems_ = false;
  std::string viewRectGrid_;
  std::optional<rt::Rect> gridClip_;
  bool reportedClass_ = false;
};

/// A list of a given number of identical placeholder items (the star rows of item views).
class USelfRepeatList : public UList {
public:
  /// The most placeholders a list makes; larger counts are cut to it.
  static constexpr int kMaxRepeatNum = 100;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  int selfRepeatNum() const { return selfRepeatNum_; }
  /// N records {index: 0 … N − 1} replace the data; the build follows once before the next frame.
  void setSelfRepeatNum(int n);

protected:
  void createChildren() override;

private:
  int selfRepeatNum_ = 1;
};

}  // namespace ulvar
