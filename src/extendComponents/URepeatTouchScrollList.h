#pragma once
// The touch list for long data: a fixed ring of renderers moves along a window of live slot records; the
// renderers are filled 50 ms after the last line change.
#include <vector>

#include "extendComponents/UTouchScrollList.h"
#include "funComponents/item/LItemVo.h"

namespace ulvar {

class URepeatTouchScrollList : public UTouchScrollList {
public:
  static constexpr int kRenderDelayMs = 50;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  Handler initHandler;
  Handler pageChangeHandler;
  int beforeExtraNum() const { return beforeExtraNum_; }
  int afterExtraNum() const { return afterExtraNum_; }
  void setBeforeExtraNum(int v) { beforeExtraNum_ = v; }
  void setAfterExtraNum(int v) { afterExtraNum_ = v; }

  /// One record per data item; owners may write selected into them and call update.
  const std::vector<LItemVoPtr>& simulateArray() const { return records_; }
  int lastLine() const { return lastLine_; }
  /// Fills every live slot at once.
  void update() { rendererItems(); }

  void setSelectedIndex(int v) override;
  using UList::setSelectedIndex;
  std::vector<rt::Value> getSelectionsData() const override;
  std::vector<UItemRendererPtr> getSelections() const override;

protected:
  void createChildren() override;
  void changeItems() override;
  void removeAllItems() override;
  void removedHandler() override;
  void setItemSelected(const UItemRendererPtr& r) override;

private:
  void pageIndexChangeFun(int line);
  void rendererItems();
  void stopTimer();
  int visibleLines() const;
  int windowSize() const;
  /// The live record the renderer shows, -1 when none.
  int liveIndexOf(const UItemRenderer* r) const;

  int beforeExtraNum_ = 1;
  int afterExtraNum_ = 1;
  std::vector<LItemVoPtr> records_;
  int lastLine_ = 0;
  // The live window [first, end); only these records are active.
  int first_ = 0;
  int end_ = 0;
};

}  // namespace ulvar
