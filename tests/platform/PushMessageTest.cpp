// Push registration over the push extension: the calls in order, and nothing without the extension.
#include <gtest/gtest.h>

#include "extensions/AndroidLib.h"
#include "pushMessage/JPushMessageInterface.h"
#include "pushMessage/MsgPushUtils.h"
#include "pushMessage/PushMessageInterfaceManager.h"
#include "pushMessage/PushMsgConstant.h"
#include "runtime/core/Loop.h"
#include "runtime/device/RecordingExtension.h"

using tarvek::AndroidLib;
using tarvek::JPushMessageInterface;

// The factory returns the same recorder the test holds, so whatever the interface sends to the
// native side can be read back through push->calls(). It must be registered before the manager
// gets its interface and init() runs, or the calls would find no extension.
TEST(PushMessage, RegistersInitThenTagThenAlias) {
  rt::Loop loop;
  auto push = std::make_shared<rt::RecordingExtension>();
  rt::ExtensionContext::registerExtension(AndroidLib::EXTENSION_ID, [push] { return push; });
  tarvek::PushMessageInterfaceManager::init(std::make_shared<JPushMessageInterface>());
  auto& platform = *tarvek::PushMessageInterfaceManager::platform;
  platform.init();
  platform.setTag("zemra");
  platform.setAlias("uid-7");
  std::vector<std::string> calls;
  // Flattens a call to its name plus its first argument: set_tags with "zemra" reads "set_tags
  // zemra", and init, which has no argument, stays "init". Comparing the whole list checks order
  // and count together.
  for (const auto& c : push->calls()) calls.push_back(c.function + (c.args.empty() ? "" : " " + c.args[0].toString()));
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "set_tags zemra", "set_alias uid-7"}));
}

TEST(PushMessage, WithoutTheExtensionEveryCallDoesNothing) {
  rt::Loop loop;
  JPushMessageInterface push;
  push.setTag("zemra");  // before init: no wrapper yet
  push.init();
  push.setAlias("u");
  EXPECT_FALSE(JPushMessageInterface::lib()->available());
  tarvek::MsgPushUtils::instance().startPush(tarvek::PushMsgConstant::TILI_CONTENT);
}

TEST(PushMessage, StatusEventsBecomeTheirEventsAndOthersAreDropped) {
  rt::Loop loop;
  auto push = std::make_shared<rt::RecordingExtension>();
  rt::ExtensionContext::registerExtension(AndroidLib::EXTENSION_ID, [push] { return push; });
  AndroidLib lib;
  std::vector<std::string> seen;
  lib.onEvent([&](const tarvek::MyEvent& e) { seen.push_back(e.type + " " + e.data); });
  for (const char* code : {"onOpen", "recv_notify", "recv_msg", "other"}) push->sendStatus(code, "L");
  // The statuses are read only after the loop has had a turn. Four go in and three events come
  // out, since "other" maps to none.
  loop.advance(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"onOpened L", "onNotify L", "onMsg L"}));
  lib.setTags({"a", "b"});
  EXPECT_EQ(push->calls().back().args[0].toString(), "a,b");
}
