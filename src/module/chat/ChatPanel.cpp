/*
 * Runs the chat panel: it receives messages, writes them into four text areas, sends what the
 * player types and reacts to taps on links. The layout is built on first use, and most entry
 * points go through usable(), so a failed build turns them into no-ops. Incoming lines pass
 * through addText, which keeps each line's link targets by text field for onLink to look up later.
 * The name last chosen is shared by private chat, friend requests and friend fights. The bubble on
 * the home page signals news that arrived while the panel was closed.
 */
#include "module/chat/ChatPanel.h"

#include <charconv>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/chat/ChatButtonsUI.h"
#include "layouts/module/chat/ChatUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/chat/ChatConfig.h"
#include "module/chat/ChatType.h"
#include "module/chat/LinkType.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/input/InputController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/ReplyFields.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextInput.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

using reply::contentOf;
using reply::errnoOf;

namespace {

// The whole width of the input row; on the private tab the addressee label takes its share from
// it.
constexpr double kInputWidth = 446;

// The tabs in layout order, with the channel each writes to.
constexpr int kTabChannel[4] = {ChatType::WORLD, ChatType::WORLD, ChatType::PRIVATE, ChatType::TROOP};
// Positions in the tab order above. The first two tabs both write to WORLD, so a channel cannot be
// turned back into a single tab.
constexpr int kAllTab = 0, kPrivateTab = 2;

}  // namespace

ChatPanel::ChatPanel(orvel::ICommand* cmd, orvel::IData* data, ControllerContainer* controllers)
    : command_(cmd), data_(data), controllers_(controllers), model_(data) {}

ChatPanel::~ChatPanel() = default;

// Builds the panel if needed and tells whether all its parts exist. A failed build is not tried
// again, because ui_ stays set while built_ stays false.
bool ChatPanel::usable() {
  ui();
  return built_;
}

module::chat::ChatUI& ChatPanel::ui() {
  if (!ui_) {
    ui_ = ulvar::make<module::chat::ChatUI>();
    // Starts hidden; openPanel makes it visible.
    ui_->setVisible(false);
    // Every control used without a null check further down has to be in this list.
    built_ = ui_->btn_menu_all && ui_->btn_menu_world && ui_->btn_menu_private && ui_->btn_menu_army_group &&
             ui_->label_all && ui_->label_world && ui_->label_private && ui_->label_army_group &&
             ui_->btn_enter && ui_->btn_shrink && ui_->input_chat && ui_->label_name && ui_->btn_menu_army_group;
    if (!built_) {
      rt::trace("chat: the chat panel could not be built; chat lines are dropped");
      // Returns the incomplete panel before anything is wired, so callers must ask usable() before
      // touching its controls.
      return *ui_;
    }
    ulvar::UMenuButton* tabs[4] = {ui_->btn_menu_all, ui_->btn_menu_world, ui_->btn_menu_private,
                                   ui_->btn_menu_army_group};
    for (auto* tab : tabs) tab->addEventListener(rt::MouseEvent::CLICK, this, &ChatPanel::onTab);
    ulvar::UScrollTextArea* areas[4] = {ui_->label_all, ui_->label_world, ui_->label_private,
                                        ui_->label_army_group};
    for (auto* area : areas) area->addEventListener(rt::TextEvent::LINK, this, &ChatPanel::onLink);
    ui_->btn_enter->addEventListener(rt::MouseEvent::CLICK, this, &ChatPanel::onEnter);
    ui_->btn_shrink->addEventListener(rt::MouseEvent::CLICK, this, &ChatPanel::onShrink);
    if (controllers_ && controllers_->inputController) controllers_->inputController->functionLabel(ui_->input_chat);
    // selectTab calls ui() again, which is fine here because ui_ is already set and is returned
    // without a second build.
    selectTab(kAllTab);
  }
  return *ui_;
}

ulvar::ComponentPtr ChatPanel::view() {
  ui();
  return ui_;
}

void ChatPanel::setHost(ulvar::Component* page, ulvar::FrameClip* bubble) {
  host_ = page;
  bubble_ = bubble;
  // Listeners of one member are kept once, so a page handed again adds nothing.
  if (bubble_) bubble_->addEventListener(rt::MouseEvent::CLICK, this, &ChatPanel::onBubble);
}

std::string ChatPanel::heroName() const { return model_.getHeroName(); }

// Null for a field that append never registered, including a null field, so onLink can pass a
// failed cast straight in.
const std::vector<std::string>* ChatPanel::targetsOf(const rt::TextField* field) const {
  auto it = targets_.find(field);
  return it == targets_.end() ? nullptr : &it->second;
}

// ---- receiving

void ChatPanel::chatHandler(const rt::Value& message, const rt::Value&) {
  const int errorNo = errnoOf(message);
  const rt::Value c = contentOf(message);
  if (errorNo == 0 && !c.isNullish()) {
    // roleName is the sender and roleName2 the addressee, which matters only for private lines.
    addText(c["chatType"].toInt32(), RichText().text(c["content"].toString()), c["roleName"].toString(),
            c["roleName2"].toString());
    setPopPlay();
  } else if (errorNo == GameError::ERROR_PLAYER_NOT_ON_LINE) {
    // No role names are passed, so addText leaves out the "A对B说:" part and shows just the tag and
    // the notice. Other errors are ignored.
    addText(ChatType::PRIVATE, RichText()
                                   .text(ChatConfig::PRIVATE_OFF_LINE)
                                   .text(c["roleName2"].toString())
                                   .text(ChatConfig::PRIVATE_OFF_LINE_UNIT));
  }
}

void ChatPanel::systemHandler(const rt::Value& message, const rt::Value&) {
  auto lines = model_.getSystemText(contentOf(message));
  for (const auto& line : lines) addText(ChatType::ALL, line);
  // Notices that gave no lines, such as the push types, must not set off the bubble.
  if (!lines.empty()) setPopPlay();
}

RichText ChatPanel::person(const std::string& name) const {
  // The player's own name becomes "您" without a link, since there is nothing to do with oneself.
  if (name == heroName()) return RichText().text(ChatConfig::PRIVATE_SELF);
  return ChatModel::nameLink(name);
}

// Builds the line once, then adds it to the channel's own area, if it has one, and to the "all"
// area. A world message from A reads "【世界】A:content", with the tag green and the name blue.
void ChatPanel::addText(int index, const RichText& content, const std::string& roleName,
                        const std::string& roleName2) {
  if (!usable()) return;
  auto& u = ui();
  RichText line;
  ulvar::UScrollTextArea* area = nullptr;
  switch (index) {
    case ChatType::TROOP:
    case ChatType::WORLD:
      line.colored(index == ChatType::TROOP ? ChatConfig::RED : ChatConfig::GREEN,
                   RichText().text(index == ChatType::TROOP ? ChatConfig::TROOP : ChatConfig::WORD))
          .colored(ChatConfig::BLUE, ChatModel::nameLink(roleName))
          .text(":")
          .append(content);
      area = index == ChatType::TROOP ? u.label_army_group : u.label_world;
      break;
    case ChatType::PRIVATE:
      line.text(ChatConfig::PRIVATE);
      if (!roleName.empty())
        line.append(person(roleName)).text(ChatConfig::PRIVATE_TO).append(person(roleName2)).text(
            ChatConfig::PRIVATE_TO_UNIT);
      line.colored(ChatConfig::PURPLE, content);
      area = u.label_private;
      break;
    default:
      // Any other index, such as a system notice, has no area of its own and appears only under
      // "all".
      line.append(content);
      break;
  }
  if (area) append(*area, line);
  append(*u.label_all, line);
}

void ChatPanel::append(ulvar::UScrollTextArea& area, const RichText& line) {
  auto field = area.appendText(line.markup(), true);
  // Targets are kept per text field because link numbers start again at 0 in each line. The same
  // line in two areas has two fields and so two entries.
  if (field) targets_[field.get()] = line.targets();
  area.moveToEnd();
}

// ---- the panel and its tabs

bool ChatPanel::panelShown() const { return ui_ && ui_->visible() && ui_->parent() != nullptr; }

void ChatPanel::openPanel() {
  if (!usable()) return;
  auto& u = ui();
  // The panel is attached only when a home page is known; without one it is made visible but has
  // no parent, and panelShown stays false.
  if (host_) host_->addChild(ui_);
  u.setVisible(true);
}

void ChatPanel::closePanel() {
  if (!usable()) return;
  // Closing detaches the panel and leaves its visible flag alone, which is why panelShown also
  // asks for a parent.
  if (ui_ && ui_->parent()) ui_->parent()->removeChild(ui_);
}

// Takes a channel, not a tab position. Everything except PRIVATE opens the "all" tab, troop
// included.
void ChatPanel::setSelectedIndex(int index) {
  if (usable()) selectTab(index == ChatType::PRIVATE ? kPrivateTab : kAllTab);
}

// Shows one area, marks its tab and lays out the input row. The label's text must be set
// beforehand, because its width is measured here.
void ChatPanel::selectTab(int tab) {
  auto& u = ui();
  tab_ = tab;
  ulvar::UMenuButton* tabs[4] = {u.btn_menu_all, u.btn_menu_world, u.btn_menu_private, u.btn_menu_army_group};
  ulvar::UScrollTextArea* areas[4] = {u.label_all, u.label_world, u.label_private, u.label_army_group};
  for (int i = 0; i < 4; ++i) {
    areas[i]->setVisible(i == tab);
    tabs[i]->setSelected(i == tab);
  }
  // This holds a channel, not a tab number; onEnter sends to it.
  _selectedIndex = kTabChannel[tab];
  u.label_name->setVisible(false);
  // Goes back to the full-width layout first, so leaving the private tab undoes the shift made
  // below.
  u.input_chat->setX(u.label_name->x());
  u.input_chat->setWidth(kInputWidth);
  if (tab == kPrivateTab) {
    u.label_name->setVisible(true);
    // A label text 100 wide gives w = 104: the input moves right by 104 and keeps 446 - 104 = 342.
    const double w = u.label_name->textField().textWidth() + 4;
    u.input_chat->setX(u.label_name->x() + w);
    u.input_chat->setWidth(kInputWidth - w);
    u.input_chat->setColor(rt::Value(static_cast<int>(ChatConfig::PURPLE)));
  } else {
    u.input_chat->setColor(rt::Value(static_cast<int>(ChatConfig::WHITE)));
  }
}

void ChatPanel::onTab(rt::Event& e) {
  auto& u = ui();
  ulvar::UMenuButton* tabs[4] = {u.btn_menu_all, u.btn_menu_world, u.btn_menu_private, u.btn_menu_army_group};
  // A disabled tab, such as the troop tab without a group, ignores the tap and the current tab
  // stays.
  for (int i = 0; i < 4; ++i)
    if (e.currentTarget() == tabs[i] && !tabs[i]->disabled()) return selectTab(i);
}

void ChatPanel::applyShowState(bool hasGroup, int chatContentMaxLen) {
  if (!usable()) return;
  auto& u = ui();
  u.btn_menu_army_group->setDisabled(!hasGroup);
  u.input_chat->setMaxChars(chatContentMaxLen);
}

void ChatPanel::writeWelcome() { addText(ChatType::ALL, model_.getLoginText()); }

// Brings the chat to its starting state whenever the home page appears: the private chat asked for
// earlier, or a closed panel on the "all" tab.
void ChatPanel::pageShown() {
  if (!usable()) return;
  auto& u = ui();
  u.label_name->setText("");
  if (bubble_) {
    // The bubble rests on its last frame and plays only if news came in while the page was away.
    bubble_->gotoAndStop(bubble_->totalFrame());
    if (_chatPlay) bubble_->gotoAndPlay(0);
  }
  if (_isPrivateChat) {
    showPrivate();
    // The request is used up, so the next showing of the page starts closed again.
    _isPrivateChat = false;
  } else {
    closePanel();
    setSelectedIndex(ChatType::WORLD);
  }
}

// Only notes the request; pageShown carries it out once the home page is up.
void ChatPanel::showPrivateChat(const std::string& name) {
  _clickName = name;
  _isPrivateChat = true;
}

void ChatPanel::showPrivate() {
  if (!usable()) return;
  openPanel();
  auto& u = ui();
  // Comes before the tab is selected, because selectTab sizes the input by this text.
  u.label_name->setText(std::string(ChatConfig::TALK_TO) + _clickName + ChatConfig::TALK_TO_UNIT);
  setSelectedIndex(ChatType::PRIVATE);
  if (rt::Stage* stage = rt::Stage::current()) stage->setFocus(&u.input_chat->textField());
}

// ---- sending

void ChatPanel::onEnter() {
  auto& u = ui();
  const std::string text = u.input_chat->text();
  if (_selectedIndex == ChatType::PRIVATE) {
    // A private message needs an addressee; without one nothing is sent.
    if (!_clickName.empty())
      command_->call(GameCommand::CHAT_CHAT, {},
                     rt::Value::object({{"chatType", ChatType::PRIVATE}, {"content", text}, {"roleName2", _clickName}}));
  } else {
    // On the "all" tab the channel is WORLD, so the text goes to the world chat. It is not written
    // into the areas here; lines enter those through addText.
    command_->call(GameCommand::CHAT_CHAT, {},
                   rt::Value::object({{"chatType", _selectedIndex}, {"content", text}, {"roleName2", ""}}));
  }
  u.input_chat->setText("");
  // Focus goes back to the input so that the player can type the next message at once.
  if (rt::Stage* stage = rt::Stage::current()) stage->setFocus(&u.input_chat->textField());
}

void ChatPanel::onShrink() { closePanel(); }

void ChatPanel::onBubble() {
  // Opening the panel counts as reading the news, so the next pageShown does not play the bubble
  // for it.
  _chatPlay = false;
  if (bubble_) bubble_->gotoAndStop(bubble_->totalFrame());
  openPanel();
}

// ---- the bubble

bool ChatPanel::homeOnScreen() const { return host_ && host_->stage() != nullptr && host_->visible(); }

// Off the home page the news is only remembered for pageShown; on it with the panel closed, the
// bubble also plays; with the panel open nothing happens.
void ChatPanel::setPopPlay() {
  if (!homeOnScreen()) {
    _chatPlay = true;
  } else if (!panelShown()) {
    _chatPlay = true;
    // Skipped while it is already playing, so a burst of messages does not keep throwing the clip
    // back to its first frame.
    if (bubble_ && !bubble_->isPlaying()) bubble_->gotoAndPlay(0);
  }
}

// ---- links

void ChatPanel::onLink(rt::Event& e) {
  auto* event = dynamic_cast<rt::TextEvent*>(&e);
  auto* field = dynamic_cast<rt::TextField*>(e.target());
  const auto* targets = targetsOf(field);
  if (!event || !targets) return;
  size_t index = 0;
  const std::string& s = event->text;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  // The whole text must be a number within the list: with two targets "1" is accepted, while "2",
  // "1x" and an empty text are dropped.
  if (ec != std::errc() || end != s.data() + s.size() || index >= targets->size()) return;
  linkTapped((*targets)[index]);
}

// Finds the link's kind by its marker and acts on the rest: a name opens the action panel, a card
// or rune its detail window. The first marker that matches ends the search.
void ChatPanel::linkTapped(const std::string& target) {
  for (const char* marker : {LinkType::NAME, LinkType::CARD, LinkType::RUNE, LinkType::BEAUTY}) {
    if (target.find(marker) == std::string::npos) continue;
    const std::string value = target.substr(std::char_traits<char>::length(marker));
    if (marker == LinkType::NAME) {
      // The player's own name opens no panel, so friend requests and fights cannot be aimed at
      // oneself from here.
      if (value.empty() || value == heroName()) return;
      _clickName = value;
      // Takes away an earlier action panel first, so buttons_ always refers to the one on screen.
      closeButtons();
      buttons_ = ulvar::make<module::chat::ChatButtonsUI>();
      // A clear fill over the whole screen: a tap anywhere closes the panel.
      auto back = std::make_shared<rt::Sprite>();
      back->graphics().beginFill(0x000000, 0);
      back->graphics().drawRect(0, 0, 640, 960);
      back->graphics().endFill();
      // Placed at the bottom so that the buttons above it still receive their own taps.
      buttons_->addChildAt(back, 0);
      buttons_->addEventListener(rt::MouseEvent::CLICK, this, &ChatPanel::onButtons);
      if (controllers_ && controllers_->mainController) controllers_->mainController->popUp(buttons_);
    } else if (marker == LinkType::CARD || marker == LinkType::RUNE) {
      int id = 0;
      // A value that is not a number leaves id at 0; when no model is found for the id, no window
      // opens.
      std::from_chars(value.data(), value.data() + value.size(), id);
      auto vo = marker == LinkType::CARD ? ModelManager::getCardModel(id) : ModelManager::getRuneModel(id);
      if (vo && controllers_ && controllers_->cardInfoController)
        controllers_->cardInfoController->showWindow(vo, false);
    }
    return;  // a beauty link does nothing
  }
}

// ---- the action panel

void ChatPanel::closeButtons() {
  // Does nothing when no panel is open, so callers need not check first.
  if (!buttons_) return;
  if (controllers_ && controllers_->mainController) controllers_->mainController->removePopUp(buttons_);
  // Covers a panel that is still attached after the pop-up call, or when there is no main
  // controller.
  if (buttons_->parent()) buttons_->parent()->removeChild(buttons_);
  buttons_.reset();
}

void ChatPanel::onButtons(rt::Event& e) {
  // This copy keeps the panel alive while its own click is being handled, since closeButtons drops
  // the member.
  auto buttons = buttons_;
  if (!buttons) return;
  auto within = [&](rt::DisplayObject* control) { return isWithin(e.target(), control); };
  // The hits are worked out before closeButtons takes the panel off the screen. A tap on the
  // background matches none of them and just closes it.
  const bool addFriend = within(buttons->btn_add_friend);
  const bool privateChat = within(buttons->btn_private_chat);
  const bool fight = within(buttons->btn_fight);
  closeButtons();
  auto* loader = controllers_ ? controllers_->loaderController : nullptr;
  auto* unlock = controllers_ ? controllers_->unlockController : nullptr;
  // A locked gate has shown its level alert; the panel is closed already.
  if (addFriend && (!unlock || unlock->clickCheckUnlock(5))) {
    if (loader) loader->show();
    rt::Value names = rt::Value::array();
    // The request takes a list of names, here with the single name that was tapped.
    names.push(_clickName);
    command_->call(GameCommand::FRIEND_SEND_REQUEST, rt::Handler(this, &ChatPanel::friendAsked),
                   rt::Value::object({{"names", names}}));
  } else if (privateChat) {
    // Uses the name linkTapped stored in _clickName, as the two requests do.
    showPrivate();
  } else if (fight && (!unlock || unlock->clickCheckUnlock(6))) {
    if (loader) loader->show();
    command_->call(GameCommand::FRIEND_FIGHT, rt::Handler(this, &ChatPanel::fightAsked),
                   rt::Value::object({{"name", _clickName}}));
  }
}

void ChatPanel::friendAsked(const rt::Value& reply, const rt::Value&) {
  // The loader shown before the request is hidden first, whatever the reply says; fightAsked does
  // the same.
  if (controllers_->loaderController) controllers_->loaderController->hide();
  if (errnoOf(reply) == 0 && controllers_->alertController)
    controllers_->alertController->showWindow(GameError::FRIEND_APPLY_SUCCESS);
}

void ChatPanel::fightAsked(const rt::Value& reply, const rt::Value&) {
  if (controllers_->loaderController) controllers_->loaderController->hide();
  const rt::Value c = contentOf(reply);
  // A reply without content starts no fight; only the loader has been hidden by then.
  if (c.isNullish() || !controllers_->fightController) return;
  // hideBack is handed over as the fight view's handler and switches off the main controller's
  // back.
  controllers_->fightController->showView(FightType::FRIEND_FIGHT, c["fightId"].toString(), {},
                                          rt::Handler(this, &ChatPanel::hideBack));
}

void ChatPanel::hideBack() {
  if (controllers_->mainController) controllers_->mainController->setBackVisible(false);
}

}  // namespace tarvek
