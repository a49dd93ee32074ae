#pragma once
// The chat panel on a stand-in home page, against the fixture world over loopback: lines typed and sent, pushes
// arriving, links tapped through the hit test.
#include <string>
#include <vector>

#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/chat/ChatButtonsUI.h"
#include "layouts/module/chat/ChatUI.h"
#include "module/chat/ChatPanel.h"
#include "module/loader/LoadType.h"
#include "module/main/MainWorld.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/FrameClip.h"

namespace chattest {

class ChatScreen : public maintest::MainWorld {
protected:
  ChatScreen() {
    // Cards and runes named the way their configuration rows name them, for the item links.
    server.answer(200, testsupport::json(R"([{"configId": 1, "lang": "刘备", "starLevelType": 16},
                                             {"configId": 2, "lang": "关羽", "starLevelType": 8}])"));
    server.answer(300, testsupport::json(R"([{"configId": 1, "lang": "火符", "starLevelType": 2}])"));
    server.answer(1700, testsupport::json(R"([{"configId": 3, "lang": "name=小乔", "maxExps": [0, 70]}])"));
    openMain();
    // The home page loads the chat's pictures before its first show.
    bool loaded = false;
    auto urls = tarvek::LoadType::getResURlByType("TYPE_CHAT");
    loader().loadUrlList(urls, rt::Handler([&] { loaded = true; }));
    EXPECT_TRUE(waitFor([&] { return loaded; }));
    home->setWidth(640);
    home->setHeight(720);
    bubble = ulvar::make<ulvar::FrameClip>("frame_button_glow_small");
    bubble->setX(20);
    bubble->setY(600);
    home->addChild(bubble);
    chat = std::make_unique<tarvek::ChatPanel>(world->command(), world->data(), &controllers());
    chat->setHost(home.get(), bubble.get());
    auto* cmd = world->command();
    cmd->addObserver(1400, rt::Handler(chat.get(), &tarvek::ChatPanel::chatHandler));
    cmd->addObserver(-3101, rt::Handler(chat.get(), &tarvek::ChatPanel::systemHandler));
    showHome();
    chat->writeWelcome();
    frame();
  }
  ~ChatScreen() override {
    world->command()->removeObserver(1400, rt::Handler(chat.get(), &tarvek::ChatPanel::chatHandler));
    world->command()->removeObserver(-3101, rt::Handler(chat.get(), &tarvek::ChatPanel::systemHandler));
  }
  /// The home page's show as far as the chat takes part in it.
  void showHome() {
    mainWindow().addPageWindow(home, "MAIN", rt::Handler(this, &ChatScreen::showHome));
    chat->applyShowState(hasGroup, 108);
    chat->pageShown();
  }

  tarvek::module::chat::ChatUI& ui() { return chat->ui(); }
  /// The plain texts of an area's lines, oldest first.
  static std::vector<std::string> texts(ulvar::UScrollTextArea& area) {
    std::vector<std::string> out;
    for (auto& f : area.entries()) {
      std::string t = f->text();
      std::erase(t, '\n');  // the area's own wrap
      out.push_back(t);
    }
    return out;
  }
  /// Sends what the player types from the selected tab and waits for the server's answer.
  void send(const std::string& text, bool expectSent = true) {
    size_t before = server.requests().size();
    driver.tap(*ui().input_chat);
    if (!text.empty()) driver.typeText(text);
    ASSERT_TRUE(driver.tap(*ui().btn_enter));
    if (expectSent) {
      ASSERT_TRUE(waitFor([&] { return server.requests().size() > before && server.idle(); }));
    }
    driver.frame(3);
  }
  /// Taps the first character of `shown` in the newest line of the area.
  bool tapInLast(ulvar::UScrollTextArea& area, const std::string& shown) {
    auto& field = *area.entries().back();
    const std::string t = field.text();
    size_t at = t.find(shown);
    if (at == std::string::npos) return false;
    size_t units = 0;  // character index in UTF-16 units
    for (size_t i = 0; i < at; ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) units += static_cast<unsigned char>(t[i]) >= 0xF0 ? 2 : 1;
    auto box = field.getCharBoundaries(units + 1);
    if (!box) return false;
    rt::Point p = field.localToGlobal({box->x + box->width / 2, box->y + box->height / 2});
    driver.tapAt(p.x, p.y);
    driver.frame();
    driver.advance(400);
    return true;
  }
  void pushLine(int channel, const std::string& text, const std::string& from, const std::string& to = "") {
    server.push(1400, rt::Value::object({{"chatType", channel}, {"content", text}, {"roleName", from},
                                         {"roleName2", to}}));
  }

  bool hasGroup = true;
  ulvar::ComponentPtr home = ulvar::make<ulvar::Box>();
  std::shared_ptr<ulvar::FrameClip> bubble;
  std::unique_ptr<tarvek::ChatPanel> chat;
};

}  // namespace chattest
