// The chat's card and rune links open the detail window on the item alone, without buttons.
#include <gtest/gtest.h>

#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/cardInfo/RuneInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/chat/ChatScreen.h"
#include "support/Screens.h"

namespace {

// Pushes a draw notice into the open chat, taps the item's name in it and checks which item the
// detail window selected. The card's window is closed again before the rune's notice is sent.
class CardInfoLinks : public chattest::ChatScreen {};

TEST_F(CardInfoLinks, TheCardAndRuneLinksOfADrawNoticeOpenTheirItems) {
  auto& info = *controllers().cardInfoController;
  // The type picks card (1) or rune (2) and the id its configuration. The push arrives later, so
  // the text length is noted first and the helper waits until it has grown; tapping sooner would
  // miss the new link.
  auto notice = [&](int type, int id) {
    const int before = ui().label_all->length();
    server.push(-3101, testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 1, "roleName": "张飞",
        "gainSpriteSet": [{"spriteType": )" + std::to_string(type) + R"(, "configId": )" + std::to_string(id) + "}]}"));
    ASSERT_TRUE(waitFor([&] { return ui().label_all->length() > before; }));
    driver.frame(3);
  };
  chat->openPanel();
  auto& all = *ui().label_all;
  notice(1, 2);
  ASSERT_TRUE(tapInLast(all, "关羽"));
  ASSERT_TRUE(waitFor([&] { return info.view().window().isShown(); }));
  driver.frame(4);
  EXPECT_TRUE(info.isPop());
  EXPECT_EQ(info.view().getSelectedVo()->configId, 2);
  EXPECT_EQ(info.view().window().ui()->list_page->length(), 1) << "the item alone";
  screens::save(*stage, "card_info_from_a_chat_card_link");
  // Closes the card window, so that it does not lie over the chat when the next link is tapped.
  ASSERT_TRUE(driver.tap(*info.view().window().ui()->box_mouse));
  driver.frame();

  notice(2, 1);
  ASSERT_TRUE(tapInLast(all, "火符"));
  ASSERT_TRUE(waitFor([&] { return info.view().runeWindow().isShown(); }));
  driver.frame(4);
  EXPECT_EQ(info.view().getSelectedVo()->configId, 1);
  EXPECT_FALSE(info.view().getSelectedVo()->isCard);
  EXPECT_EQ(info.view().runeWindow().ui()->list_page->length(), 1);
  ASSERT_TRUE(driver.tap(*info.view().runeWindow().ui()->box_mouse));
}

}  // namespace
