// Text entry on a phone: the interface lifted above the soft keyboard while a field is edited, and the one-line
// dialog that edits a read-only field, driven as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/input/InputController.h"
#include "module/util/UrlManager.h"
#include "runtime/device/Device.h"
#include "runtime/device/SoftKeyboard.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"
#include "ulvar/core/components/TextInput.h"

using tarvek::InputController;

namespace {

/// The keyboard covers the lowest 400 pixels: its top edge is at 560.
const rt::Rect kKeyboard{0, 560, 640, 400};

// Runs text entry against a simulated keyboard rectangle and a world built on the kit's stage.
// field() puts a real input on the system layer, focus() gives it the stage focus as a tap would,
// and the tests read the lift from the y of the window container. The keyboard, the system name
// and the URL bases are set through static calls, so the destructor puts them back for the next
// test.
class InputTest : public kittest::KitFixture {
public:
  InputTest() {
    rt::setTraceSink([](const std::string&) {});
    stage->setColor(0x1B2430);
    loadPackage(std::string(build::binaryDir) + "/assets/public.pkg");
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::make_unique<testsupport::MemoryLink>());
    rt::SoftKeyboard::simulate(kKeyboard);
    frame();
  }
  ~InputTest() override {
    // Focus is dropped first, while the field and the world that react to its loss still exist.
    stage->setFocus(nullptr);
    rt::SoftKeyboard::simulate({});
    rt::Device::setOsName("");
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  InputController& input() { return *world->controllerContainer->inputController; }
  tarvek::WindowContainer& windows() { return world->windowContainer(); }
  /// A 300 × 40 field on the system layer, its top at y.
  ulvar::TextInputPtr field(double y, const std::string& text = "") {
    auto f = ulvar::make<ulvar::TextInput>(text);
    f->setX(170);
    f->setY(y);
    f->setWidth(300);
    f->setHeight(40);
    windows().getSystemLayer()->addChild(f);
    // Keeps a reference for the whole test, since some callers let their own go at the end of a
    // loop round.
    fields.push_back(f);
    frame();  // the field's size is committed with the next frame
    return f;
  }
  // Focus goes to the inner text field, not to the component around it.
  void focus(ulvar::TextInput& f) { stage->setFocus(&f.textField()); }
  bool dialogOpen() { return input().view().isOpen(); }

  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
  std::vector<ulvar::TextInputPtr> fields;
};

}  // namespace

// The match ignores case and whatever follows the device name: "IPAD" and "iPhone OS 7.1" both
// count as iOS.
TEST_F(InputTest, IosIsToldByTheSystemNameInAnyCase) {
  const struct {
    const char* os;
    bool ios;
  } cases[] = {{"iPhone OS 7.1", true}, {"IPAD", true}, {"iPod touch", true}, {"Linux 6.1.0", false},
               {"Android 4.4.2", false}, {"Windows 7", false}};
  for (const auto& c : cases) {
    rt::Device::setOsName(c.os);
    EXPECT_EQ(InputController::getIsIOS(), c.ios) << c.os;
  }
}

TEST_F(InputTest, TheInterfaceLiftsUntilTheFieldMeetsTheKeyboard) {
  const struct {
    const char* name;
    double top;
    // The lift is the keyboard's top minus the field's bottom, and 0 when that is positive. A top
    // of 520 gives a bottom of 560 and no lift; 640 gives 680 and -120; 900 gives 940 and -380.
    double lifted;
  } cases[] = {
      {"near the top: no lift", 100, 0},
      {"bottom just on the keyboard's top", 520, 0},
      {"bottom 120 below the keyboard's top", 640, -120},
      {"at the bottom", 900, -380},
  };
  for (const auto& c : cases) {
    auto f = field(c.top);
    // This set-up makes the field ask for the soft keyboard and ties the lift to its focus, so it
    // has to come before the focus.
    input().functionLabel(f.get());
    EXPECT_TRUE(f->textField().needsSoftKeyboard()) << c.name;
    focus(*f);
    EXPECT_TRUE(rt::SoftKeyboard::isOpen()) << c.name;
    EXPECT_EQ(windows().y(), c.lifted) << c.name;
    if (c.lifted == -120) driver.screenshot("input_field_lifted_above_the_keyboard");
    // Losing focus must bring the container back to 0, which also gives the next case an unshifted
    // start.
    stage->setFocus(nullptr);
    EXPECT_EQ(windows().y(), 0) << c.name;
  }
  // The keyboard closing by itself also drops the interface, and so does focus leaving after another move.
  auto low = field(640);
  input().functionLabel(low.get());
  input().functionLabel(low.get());  // set up again: nothing more
  focus(*low);
  // Still -120, although the field was set up twice.
  EXPECT_EQ(windows().y(), -120);
  rt::SoftKeyboard::close();
  EXPECT_EQ(windows().y(), 0);
  focus(*low);
  // Something else moves the interface while the field is edited. The drop sets y to 0 outright;
  // adding the 120 back to -30 would leave it at 90.
  windows().setY(-30);
  stage->setFocus(nullptr);
  EXPECT_EQ(windows().y(), 0);
}

TEST_F(InputTest, NothingOnIosOrForNoField) {
  // The name is set before the field is set up, so the set-up already sees iOS.
  rt::Device::setOsName("iPad; CPU OS 9_3");
  auto f = field(640);
  input().functionLabel(f.get());
  input().functionLabel(nullptr);
  focus(*f);  // the kit's own field still asks for the keyboard
  EXPECT_EQ(windows().y(), 0);
}

TEST_F(InputTest, TheDialogEditsTheFieldAndOnlyConfirmKeepsTheText) {
  auto slogan = field(700, "同心协力");
  slogan->setEditable(false);
  std::vector<std::string> confirmed;
  // The handler reads the field itself, so the value it records shows that the new text is written
  // before the handler runs.
  input().showForLabel(slogan.get(), "修改口号", rt::Handler([&] { confirmed.push_back(slogan->text()); }));
  ASSERT_TRUE(dialogOpen());
  EXPECT_EQ(input().view().inputWindow()->parent(), windows().getPopWindowContainer().get());
  EXPECT_EQ(driver.text("label_title"), "修改口号");
  EXPECT_EQ(driver.text("input_price"), "同心协力");
  auto& edited = input().view().input().input_price->textField();
  // The caret starts behind the four characters of 同心协力, which is why typed text is appended.
  EXPECT_EQ(edited.caretIndex(), 4u);
  EXPECT_TRUE(edited.hasFocus());
  EXPECT_TRUE(rt::SoftKeyboard::isOpen());
  EXPECT_EQ(windows().y(), 0) << "the dialog does not lift itself";
  driver.typeText("必胜");
  driver.screenshot("input_dialog_corps_slogan");
  EXPECT_FALSE(driver.reaches(*slogan)) << "nothing under the dialog takes a tap";
  ASSERT_TRUE(driver.tap("btn_confirm"));
  EXPECT_EQ(confirmed, std::vector<std::string>{"同心协力必胜"});
  EXPECT_FALSE(dialogOpen());

  // Cancel: the text stays and the callback is not kept for a later opening.
  input().showForLabel(slogan.get(), "修改口号", rt::Handler([&] { confirmed.push_back("kept?"); }));
  driver.typeText("不要");
  ASSERT_TRUE(driver.tap("btn_cancel"));
  EXPECT_EQ(slogan->text(), "同心协力必胜");
  EXPECT_FALSE(dialogOpen());
  // Opened without a handler. If the one from the cancelled dialog were still held, this confirm
  // would add "kept?" to the list.
  input().showForLabel(slogan.get(), "修改口号");
  driver.typeText("!");
  driver.tap("btn_confirm");
  EXPECT_EQ(slogan->text(), "同心协力必胜!");
  EXPECT_EQ(confirmed.size(), 1u);
}

// The dialog takes over the field's limit as well as its text. An empty field gives an empty input
// with the caret at 0.
TEST_F(InputTest, TheDialogTakesTheFieldsTextAndLimit) {
  auto empty = field(300);
  input().showForLabel(empty.get(), "输入");
  auto& edited = input().view().input().input_price->textField();
  EXPECT_EQ(driver.text("input_price"), "");
  EXPECT_EQ(edited.caretIndex(), 0u);
  driver.tap("btn_cancel");

  auto limited = field(300);
  limited->setMaxChars(20);
  input().showForLabel(limited.get(), "军团名称");
  // Twelve characters are typed one at a time against a limit of 20. Ten are kept, so each of
  // these counts as two, and 百 and 千 arrive when the limit is already used up.
  for (const char* c : {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"}) driver.typeText(c);
  driver.tap("btn_confirm");
  EXPECT_EQ(limited->text(), "一二三四五六七八九十");
}
