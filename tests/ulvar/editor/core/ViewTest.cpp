#include "ulvar/editor/core/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../KitFixture.h"
#include "layouts/ulvar/tests/BuilderUI.h"
#include "layouts/ulvar/tests/PlainUI.h"
#include "layouts/ulvar/tests/RowItemUI.h"
#include "ulvar/core/components/IComponent.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/LogManager.h"

using ulvar::Box;
using ulvar::Component;
using ulvar::View;

namespace {

/// A list as the builder sees one: it takes the description of its items.
struct TestList : Box, ulvar::IList {
  ulvar::ComponentClass itemRender;
  ulvar::LayoutNode itemXml;
  double itemScale = -1;
  void setItemRender(const ulvar::ComponentClass& c) override { itemRender = c; }
  void setItemXml(ulvar::LayoutNode x) override { itemXml = x; }
  void setItemScale(double s) override { itemScale = s; }
};

/// Collects its children once they are built and configured.
struct TestGroup : Box, ulvar::IItem {
  int selectedIndex = -1;
  int seenIndex = -2;
  int seenChildren = -1;
  static const ulvar::PropTable& propertyTable() {
    static const ulvar::PropTable t(&Box::propertyTable(), {ulvar::PropTable::prop("selectedIndex", &TestGroup::setSelectedIndex)});
    return t;
  }
  const ulvar::PropTable& properties() const override { return propertyTable(); }
  void setSelectedIndex(int i) { selectedIndex = i; }
  void initItems() override {
    seenIndex = selectedIndex;
    seenChildren = numChildren();
  }
};

/// One property of every kind, to see what the builder hands each.
struct Probe : Box {
  double real = 0;
  int whole = 0;
  std::string text;
  rt::Value open;
  bool flag = false;
  static const ulvar::PropTable& propertyTable() {
    static const ulvar::PropTable t(&Box::propertyTable(), {
        ulvar::PropTable::prop("real", &Probe::setReal),
        ulvar::PropTable::prop("whole", &Probe::setWhole),
        ulvar::PropTable::prop("text", &Probe::setText),
        ulvar::PropTable::prop("open", &Probe::setOpen),
        ulvar::PropTable::prop("flag", &Probe::setFlag),
    });
    return t;
  }
  const ulvar::PropTable& properties() const override { return propertyTable(); }
  void setReal(double v) { real = v; }
  void setWhole(int v) { whole = v; }
  void setText(const std::string& v) { text = v; }
  void setOpen(const rt::Value& v) { open = v; }
  void setFlag(bool v) { flag = v; }
};

class ViewTest : public kittest::KitFixture {
protected:
  ViewTest() {
    View::registerComponent<TestList>("TestList");
    View::registerComponent<TestGroup>("TestGroup");
    View::registerComponent<Probe>("Probe");
  }
  ~ViewTest() override {
    for (const char* t : {"TestList", "TestGroup", "Probe"}) View::uiClassMap().erase(t);
  }

  bool logged(const std::vector<std::string>& words) {
    const auto& msgs = ulvar::App::log().messages();
    return std::any_of(msgs.begin(), msgs.end(), [&](const std::string& m) {
      return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return m.find(w) != std::string::npos; });
    });
  }
};

}  // namespace

TEST_F(ViewTest, GeneratedViewIsCompleteAndBoundWhenItsCreatorGetsIt) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  ASSERT_NE(v->box_first, nullptr);
  EXPECT_EQ(v->box_first->name(), "first");
  EXPECT_EQ(v->box_first->parent(), v.get());
  EXPECT_EQ(v->layout(), v->comXml());
  EXPECT_EQ(std::string(v->layout().name()), "View");
  EXPECT_EQ(v->width(), 300);  // root attributes are set on the view itself
  // An attribute that names no property of the view (color) is ignored.
  EXPECT_EQ(v->properties().find("color"), nullptr);
}

TEST_F(ViewTest, RuntimeClassWinsOverTheTagAndAnEmptyRuntimeUsesTheTag) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  ASSERT_NE(v->item_row, nullptr);  // tag Label, runtime RowItemUI: the view is made
  ASSERT_NE(v->item_row->label_name, nullptr);
  EXPECT_EQ(v->item_row->label_name->text(), "row");
  EXPECT_EQ(v->item_row->width(), 100);  // its own root attributes stay unless the outer element overrides
  ASSERT_NE(v->label_plain, nullptr);
  EXPECT_EQ(v->label_plain->text(), "plain");
  EXPECT_TRUE(View::viewClassMap().count("ulvar.tests.RowItemUI"));
}

TEST_F(ViewTest, LaterSiblingIsDrawnAboveTheEarlier) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  EXPECT_LT(v->getChildIndex(v->box_first), v->getChildIndex(v->box_second));
}

TEST_F(ViewTest, PositionsOnABoxAreCutAndOnAnItemViewRounded) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  EXPECT_EQ(v->box_first->x(), 92);
  EXPECT_EQ(v->box_first->y(), -3);
  EXPECT_EQ(v->item_row->x(), 93);
  EXPECT_EQ(v->item_row->y(), 7);
}

TEST_F(ViewTest, TrueAndFalseBecomeYesAndNoForEveryProperty) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  EXPECT_EQ(v->label_true->text(), "true");
  EXPECT_FALSE(v->label_true->visible());
  EXPECT_DOUBLE_EQ(v->label_true->fontSize(), 26 * 0.9);
}

TEST_F(ViewTest, ConversionTable) {
  struct Case {
    const char* attrs;
    double real;
    int whole;
    const char* text;
    rt::Value open;
    bool flag;
  };
  const Case cases[] = {
      {R"(real=".6" whole="7.9" text="92.5" open="0xffffff" flag="true")", 0.6, 7, "92.5", "0xffffff", true},
      {R"(real="-15" whole="-7.9" text="" open="0x331a13,1,4,4" flag="false")", -15, -7, "", "0x331a13,1,4,4", false},
      {R"(real="0x10" whole="0x10" text="true" open="false")", 16, 16, "true", false, false},
      {R"(real="true" whole="true" text="false")", 1, 1, "false", rt::Value(), false},
      {R"(real="abc" whole="abc" flag="1")", std::nan(""), 0, "", rt::Value(), true},
  };
  int n = 0;
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.attrs);
    std::string xml = std::string("<Probe ") + tc.attrs + "/>";
    auto c = std::dynamic_pointer_cast<Probe>(View::createComp(View::parseLayout("probe" + std::to_string(n++), xml)));
    ASSERT_NE(c, nullptr);
    if (std::isnan(tc.real)) EXPECT_TRUE(std::isnan(c->real));
    else EXPECT_DOUBLE_EQ(c->real, tc.real);
    EXPECT_EQ(c->whole, tc.whole);
    EXPECT_EQ(c->text, tc.text);
    EXPECT_EQ(c->open, tc.open);
    EXPECT_EQ(c->open.kind(), tc.open.kind());
    EXPECT_EQ(c->flag, tc.flag);
  }
}

TEST_F(ViewTest, RenderChildOfAListDescribesItsItemsAndIsNotBuilt) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  auto* scaled = dynamic_cast<TestList*>(v->list_scaled);
  auto* plain = dynamic_cast<TestList*>(v->list_plain);
  ASSERT_NE(scaled, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(scaled->numChildren(), 0);
  EXPECT_DOUBLE_EQ(scaled->itemScale, 0.6);
  EXPECT_EQ(scaled->itemRender.name, "ulvar.tests.RowItemUI");
  EXPECT_EQ(std::string(scaled->itemXml.attribute("runtime").value()), "ulvar.tests.RowItemUI");
  EXPECT_EQ(v->item_render, nullptr);  // a var on a render child binds nothing
  EXPECT_DOUBLE_EQ(plain->itemScale, 1);
  EXPECT_EQ(plain->itemRender.name, "Label");
  auto made = plain->itemRender.make();
  EXPECT_NE(dynamic_cast<ulvar::Label*>(made.get()), nullptr);
  // Under a parent that is not a list, a child named "render" is built like any other.
  ASSERT_NE(v->box_render, nullptr);
  EXPECT_EQ(v->box_render->parent(), v->box_holder);
}

TEST_F(ViewTest, InitItemsRunsAfterTheChildrenAndTheAttributes) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  auto* group = dynamic_cast<TestGroup*>(v->group);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->seenIndex, 2);
  EXPECT_EQ(group->seenChildren, 3);
}

TEST_F(ViewTest, UnknownTagAndRuntimePathAreReportedAndBuiltAsBoxes) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  ASSERT_NE(v->box_mystery, nullptr);
  EXPECT_EQ(typeid(*v->box_mystery), typeid(Box));
  EXPECT_EQ(v->box_mystery->x(), 3);  // its attributes and children are still applied
  ASSERT_NE(v->label_kept, nullptr);
  EXPECT_EQ(v->label_kept->parent(), v->box_mystery);
  ASSERT_NE(v->item_lost, nullptr);
  EXPECT_EQ(v->item_lost->y(), 4);
  EXPECT_TRUE(logged({"[error]", "layout ulvar.tests.BuilderUI: unknown tag Mystery"}));
  EXPECT_TRUE(logged({"[error]", "layout ulvar.tests.BuilderUI: element Lost", "\"ulvar.tests.NoSuchUI\""}));

  // A list's render child of an unknown class gives the list the same Box, so its items can be made.
  struct Case {
    const char* name;
    Component* list;
    std::vector<std::string> logLine;
  };
  for (const Case& c : std::vector<Case>{
           {"unknown runtime class", v->list_lost, {"[error]", "element Row", "\"ulvar.tests.NoRowUI\""}},
           {"unknown tag", v->list_vague, {"[error]", "unknown tag Vague"}},
       }) {
    SCOPED_TRACE(c.name);
    auto* list = dynamic_cast<TestList*>(c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->itemRender);
    auto item = list->itemRender.make();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(typeid(*item), typeid(Box));
    EXPECT_TRUE(logged(c.logLine));
  }
}

TEST_F(ViewTest, VarNamingNoFieldLeavesTheViewAndBuildsTheControl) {
  auto v = ulvar::make<ulvar::tests::RowItemUI>();
  auto* before = v->label_name;
  auto node = View::parseLayout("stray", R"(<Box><Label var="label_nobody" text="x"/><Label var="label_name" text="y"/></Box>)");
  auto box = View::createComp(node, nullptr, v.get());
  EXPECT_EQ(box->numChildren(), 2);
  EXPECT_NE(v->label_name, before);  // the field that exists is bound to the new control
  EXPECT_EQ(v->label_name->text(), "y");
}

TEST_F(ViewTest, ReCreateRebuildsABoxBindsTheNewControlsAndHandsTheDataBack) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  Component* holder = v->box_holder;
  rt::Value inner = rt::Value::object({{"x", 5}});
  rt::Value data = rt::Value::object({{"render", inner}});
  holder->setDataSource(data);
  Component* oldRender = v->box_render;
  EXPECT_EQ(oldRender->dataSource(), inner);
  auto keepOld = oldRender->self();
  v->reCreate(holder);
  EXPECT_EQ(holder->numChildren(), 1);
  EXPECT_NE(v->box_render, oldRender);
  EXPECT_EQ(v->box_render->parent(), holder);
  EXPECT_EQ(holder->dataSource(), data);
  EXPECT_EQ(v->box_render->dataSource(), inner);  // the data was handed to the new child
}

TEST_F(ViewTest, ReCreateOfTheWholeViewBindsEveryField) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  auto keep = v->box_second->self();
  Component* old = v->box_second;
  v->reCreate();
  EXPECT_NE(v->box_second, old);
  EXPECT_EQ(v->box_second->parent(), v.get());
  EXPECT_EQ(v->numChildren(), 13);
}

TEST_F(ViewTest, AVarControlTakenOffItsParentStaysTheViewsUntilItIsPutBack) {
  auto v = ulvar::make<ulvar::tests::BuilderUI>();
  Component* first = v->box_first;
  std::weak_ptr<rt::DisplayObject> watch = first->weak_from_this();
  v->removeChild(first);  // the parent was its only other owner
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(v->box_first, first);
  first->setX(40);
  v->addChild(first->self());
  EXPECT_EQ(first->parent(), v.get());
  EXPECT_EQ(first->x(), 40);
  // A rebuild lets go of the old controls, and so does the view when it goes.
  v->reCreate();
  EXPECT_TRUE(watch.expired());
  std::weak_ptr<rt::DisplayObject> second = v->box_second->weak_from_this();
  v.reset();
  EXPECT_TRUE(second.expired());
}

TEST_F(ViewTest, LoadUiBuildsFromThePackedLayoutsOnlyWhenThePathIsThere) {
  ulvar::App::onUIloadComplete(rt::Value::object({{"ui/Packed", R"(<View width="77"><Box name="inside"/></View>)"},
                                                  {"ui/Broken", 5}}));
  EXPECT_TRUE(logged({"[error]", "ui/Broken"}));
  auto plain = ulvar::make<ulvar::tests::PlainUI>();  // a layout without var fields
  EXPECT_EQ(plain->numChildren(), 1);
  EXPECT_TRUE(plain->varTable()->empty());
  plain->loadUI("ui/Missing");
  EXPECT_EQ(plain->numChildren(), 1);
  plain->loadUI("ui/Packed");
  EXPECT_EQ(plain->width(), 77);
  EXPECT_NE(plain->getChildByName("inside"), nullptr);
  View::xmlMap().clear();
}
