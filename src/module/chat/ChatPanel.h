#pragma once
// The home page's chat: the panel with its four tabs, sending and receiving 1400, the welcome and system lines,
// link taps, the name action panel and the bubble.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/util/RichText.h"
#include "module/chat/ChatModel.h"
#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "ulvar/core/components/Component.h"

namespace rt {
class Event;
class TextField;
}  // namespace rt

namespace ulvar {
class FrameClip;
class UScrollTextArea;
}  // namespace ulvar

namespace tarvek {

namespace module::chat {
class ChatUI;
class ChatButtonsUI;
}  // namespace module::chat

class ControllerContainer;

/// How the home page drives the chat (MenuController owns one and forwards to it):
///   built once:  setHost(page, bubble)            the page the panel lies on, the page's btn_msg clip
///   observers:   chatHandler (1400), systemHandler (-3101, after the achievement and notice hand-offs)
///   show step 5: applyShowState(hasGroup, chatContentMaxLen)
///   show step 7: writeWelcome()                   first show only
///   show step 12: pageShown()                     wiring, bubble, pending private chat or panel reset
///   friends page: showPrivateChat(name)
class ChatPanel {
public:
  ChatPanel(orvel::ICommand* cmd, orvel::IData* data, ControllerContainer* controllers);
  ~ChatPanel();

  /// The panel (the home page's item_chat), built on first use and kept for the life of the app.
  module::chat::ChatUI& ui();
  ulvar::ComponentPtr view();
  /// The page the panel is shown on and the chat bubble on it; either may be null (no home page yet).
  void setHost(ulvar::Component* page, ulvar::FrameClip* bubble);

  void chatHandler(const rt::Value& message, const rt::Value& param);
  /// The chat's share of a system notice: its lines in the "all" area.
  void systemHandler(const rt::Value& message, const rt::Value& param);
  void showPrivateChat(const std::string& name);

  void applyShowState(bool hasGroup, int chatContentMaxLen);
  void writeWelcome();
  void pageShown();

  /// Appends one line to its channel's area and to the "all" area. Role names are plain: in a private line one
  /// that is the hero's reads "您", any other is a name link.
  void addText(int index, const RichText& content, const std::string& roleName = "",
               const std::string& roleName2 = "");
  void setSelectedIndex(int index = 2);
  int getSelectedIndex() const { return _selectedIndex; }

  /// Opens the panel, as a tap on the bubble does.
  void openPanel();
  void closePanel();
  bool panelShown() const;
  /// Opens the private chat with the current target.
  void showPrivate();

  /// A link tap with its target, as the text areas report it.
  void linkTapped(const std::string& target);

  const std::string& clickName() const { return _clickName; }
  bool isPrivateChat() const { return _isPrivateChat; }
  bool chatPlay() const { return _chatPlay; }
  /// The action panel while it is up.
  module::chat::ChatButtonsUI* buttons() const { return buttons_.get(); }

  ChatModel& model() { return model_; }
  /// The link targets of a shown line, by its text field.
  const std::vector<std::string>* targetsOf(const rt::TextField* field) const;

private:
  void selectTab(int tab);
  void onTab(rt::Event& e);
  void onEnter();
  void onShrink();
  void onBubble();
  void onLink(rt::Event& e);
  void append(ulvar::UScrollTextArea& area, const RichText& line);
  RichText person(const std::string& name) const;
  void setPopPlay();
  bool homeOnScreen() const;
  void closeButtons();
  void onButtons(rt::Event& e);
  void friendAsked(const rt::Value& reply, const rt::Value& param);
  void fightAsked(const rt::Value& reply, const rt::Value& param);
  void hideBack();
  std::string heroName() const;

  orvel::ICommand* command_;
  orvel::IData* data_;
  ControllerContainer* controllers_;
  std::shared_ptr<module::chat::ChatUI> ui_;
  std::shared_ptr<module::chat::ChatButtonsUI> buttons_;
  ulvar::Component* host_ = nullptr;
  ulvar::FrameClip* bubble_ = nullptr;
  /// False when the layout could not build every control (a world without the kit): the panel stays inert.
  bool built_ = false;
  bool usable();
  int tab_ = 0;

  std::string _clickName;
  bool _isPrivateChat = false;
  bool _chatPlay = false;
  int _selectedIndex = 0;

  ChatModel model_;
  // Link targets of each shown line, by its text field (the areas reuse their oldest field for a new line).
  std::map<const rt::TextField*, std::vector<std::string>> targets_;
};

}  // namespace tarvek
