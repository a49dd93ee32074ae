/*
 * Links layout tag names to component classes in two ways. At compile time LayoutTag turns a tag
 * literal into a type, which generated var fields can be declared with. At run time kitTags
 * supplies the table that View's builder starts from and looks tags up in. Both must name the same
 * class for a tag: View binds a var by a dynamic cast to the field's class, so a tag built as an
 * unrelated class leaves the field empty and is reported.
 */
#pragma once
// The classes layout tags name, for generated var fields and the builder's tag table.
// A tag without a class here builds a Box (the builder reports it), so its fields are Boxes too.
// When a tag's class is built, give it a LayoutTag specialization here and register it: kit tags in
// kitTags() below, the game's thirteen in App::registerComponents.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScaleScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "extendComponents/UTouchScrollBox.h"
#include "extendComponents/UTouchScrollList.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/components/Container.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/HBox.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/RadioGroup.h"
#include "ulvar/core/components/ScrollBar.h"
#include "ulvar/core/components/TextArea.h"
#include "ulvar/core/components/TextInput.h"
#include "ulvar/core/components/UItemRenderer.h"
#include "ulvar/core/components/UMenuButton.h"
#include "ulvar/core/components/UProgressBar.h"
#include "ulvar/editor/core/View.h"

namespace ulvar {

// Carries a string literal as a template argument, which a plain pointer to a literal cannot do.
// The length is deduced with the closing zero, so "Box" gives N = 4 and "HBox" N = 5, and two tags
// match only when all their characters do.
template <size_t N>
struct TagName {
  // Has to stay public: a class type can be a template parameter only when its members are.
  char text[N];
  // Left implicit on purpose of use: LayoutTag<"Box"> relies on the conversion from the literal.
  constexpr TagName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// The general case, taken for a tag without a specialization below. A misspelt tag therefore still
// compiles and gives a Box.
template <TagName Tag>
struct LayoutTag {
  using type = Box;
};

template <>
struct LayoutTag<"Box"> {
  using type = Box;
};
template <>
struct LayoutTag<"Component"> {
  using type = Component;
};
template <>
struct LayoutTag<"Container"> {
  using type = Container;
};
template <>
struct LayoutTag<"View"> {
  using type = View;
};
template <>
struct LayoutTag<"HBox"> {
  using type = HBox;
};
template <>
struct LayoutTag<"Label"> {
  using type = Label;
};
template <> struct LayoutTag<"TextInput"> { using type = TextInput; };
template <> struct LayoutTag<"TextArea"> { using type = TextArea; };
template <> struct LayoutTag<"Button"> { using type = Button; };
template <> struct LayoutTag<"RadioButton"> { using type = RadioButton; };
template <> struct LayoutTag<"RadioGroup"> { using type = RadioGroup; };
template <> struct LayoutTag<"ScrollBar"> { using type = ScrollBar; };
template <> struct LayoutTag<"VScrollBar"> { using type = VScrollBar; };
template <> struct LayoutTag<"Slider"> { using type = Slider; };
// This tag has a type here but no entry in kitTags, so the builder knows it only once it has been
// registered; until then it builds a Box and reports the tag.
template <> struct LayoutTag<"UMenuButton"> { using type = UMenuButton; };
template <> struct LayoutTag<"UCheckBox"> { using type = UCheckBox; };
template <> struct LayoutTag<"URadioButton"> { using type = URadioButton; };
template <> struct LayoutTag<"Image"> { using type = Image; };
template <> struct LayoutTag<"Clip"> { using type = Clip; };
template <> struct LayoutTag<"FrameClip"> { using type = FrameClip; };
template <> struct LayoutTag<"UProgressBar"> { using type = UProgressBar; };
template <>
struct LayoutTag<"UItemRenderer"> {
  using type = UItemRenderer;
};
template <> struct LayoutTag<"UList"> { using type = UList; };
template <> struct LayoutTag<"URepeatScaleScrollList"> { using type = URepeatScaleScrollList; };
template <> struct LayoutTag<"URepeatTouchScrollList"> { using type = URepeatTouchScrollList; };
template <> struct LayoutTag<"UScaleScrollList"> { using type = UScaleScrollList; };
template <> struct LayoutTag<"UScrollTextArea"> { using type = UScrollTextArea; };
template <> struct LayoutTag<"USelfRepeatList"> { using type = USelfRepeatList; };
template <> struct LayoutTag<"UTouchScrollBox"> { using type = UTouchScrollBox; };
template <> struct LayoutTag<"UTouchScrollList"> { using type = UTouchScrollList; };

/// The kit's own tags, in the builder's table from the start (the game's come from App::registerComponents).
inline std::map<std::string, ComponentClass> kitTags() {
  // Each name appears twice, as the key the builder looks up and as the name given to classOf, so
  // change both together. The map is returned by value: View keeps one copy, and later
  // registrations go into that copy.
  return {
      {"Box", classOf<Box>("Box")},
      {"Component", classOf<Component>("Component")},
      {"Container", classOf<Container>("Container")},
      {"View", classOf<View>("View")},
      {"HBox", classOf<HBox>("HBox")},
      {"Label", classOf<Label>("Label")},
      {"TextInput", classOf<TextInput>("TextInput")},
      {"TextArea", classOf<TextArea>("TextArea")},
      {"Button", classOf<Button>("Button")},
      {"RadioButton", classOf<RadioButton>("RadioButton")},
      {"RadioGroup", classOf<RadioGroup>("RadioGroup")},
      {"ScrollBar", classOf<ScrollBar>("ScrollBar")},
      {"VScrollBar", classOf<VScrollBar>("VScrollBar")},
      {"Slider", classOf<Slider>("Slider")},
      {"Image", classOf<Image>("Image")},
      {"Clip", classOf<Clip>("Clip")},
      {"FrameClip", classOf<FrameClip>("FrameClip")},
  };
}

}  // namespace ulvar
