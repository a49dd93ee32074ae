// The world's start-up: the 57 requests of the fetch, the role report and the post-start chain.
#include "TarvekGameWorld.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoaderController.h"
#include "module/sound/SoundController.h"
#include "module/story/StoryController.h"
#include "module/systemSet/SystemSetController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/ObserverController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {
orvel::ResponseContent* replyOf(const rt::Value& reply) { return orvel::ResponseContent::from(reply); }
}  // namespace

// Built once, on the first call, and shared from then on. startupFetch() sends the entries in this
// order and copies them into fetchOutstanding_, so an entry added here is sent, counted and
// retried without further changes. An entry with a string argument is matched to its reply by that
// string as well as by its code.
const std::vector<TarvekGameWorld::FetchRequest>& TarvekGameWorld::startupRequests() {
  using G = GameCommand;
  static const std::vector<FetchRequest> requests = {
      {G::CARD_CONFIG_INFO, nullptr},
      {G::TROOP_CONFIG_INFO, nullptr},
      {G::RUNE_CONFIG_INFO, nullptr},
      {G::SHOP_CONFIG_INFO, nullptr},
      {G::FANE_CONFIG_INFO, nullptr},
      {G::HERO_CONFIG_INFO, nullptr},
      {G::TOWER_CONFIG_INFO, nullptr},
      {G::SKILL_CONFIG_INFO, nullptr},
      {G::CARD_REFRESH_CONFIG_INFO, nullptr},
      {G::CARD_EVOLVE_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_BATTLE_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_CONFIG_INFO, nullptr},
      {G::TOWER_LAYER_CONFIG_INFO, nullptr},
      {G::CARD_STRENGTHEN_SELL_CONFIG_INFO, nullptr},
      {G::BEAUTY_CONFIG_INFO, nullptr},
      {G::ARENA_CONFIG_INFO, nullptr},
      {G::CURRENCY_EXCHANGE_CONFIG_INFO, nullptr},
      {G::SIGN_CONFIG_INFO, nullptr},
      {G::ROBBER_GLOBAL_CONFIG_INFO, nullptr},
      {G::ROBBER_CONFIG_INFO, nullptr},
      {G::ROCKY_CONFIG_INFO, nullptr},
      {G::FANE_EXCHANGE_CONFIG_INFO, nullptr},
      {G::ROCKY_GLOBAL_CONFIG_INFO, nullptr},
      {G::HERO_LEVEL_REWARD_CONFIG_INFO, nullptr},
      {G::RECHARGE_REWARD_CONFIG_INFO, nullptr},
      {G::BEAUTY_TRAIN_CONFIG_INFO, nullptr},
      {G::FREEDOM_LEARN_CONFIG_INFO, nullptr},
      {G::CROPS_CONFIG_INFO, nullptr},
      {G::CROPS_SCIENCE_CONFIG_INFO, nullptr},
      {G::CROPS_TRIBUTE_CONFIG_INFO, nullptr},
      {G::FREEDOM_LEARN_INTEGRALEXCHANGE_CONFIG_INFO, nullptr},
      {G::SYSTEM_NOTICE_CONFIG_INFO, nullptr},
      {G::ACHIEVEMENT_CONFIG_INFO, nullptr},
      {G::TERRITORY_GLOBAL_CONFIG_INFO, nullptr},
      {G::TERRITORY_CONFIG_INFO, nullptr},
      {G::TURNTABLE_CONFIG_INFO, nullptr},
      {G::RECHARGE_CONFIG_INFO, nullptr},
      {G::LEVEL_OPEN_CONFIG_INFO, nullptr},
      {G::CLIENT_CONFIG_INFO, "model"},
      {G::CLIENT_CONFIG_INFO, "story"},
      {G::CLIENT_CONFIG_INFO, "helpupdate"},
      {G::MAILBOX_CONFIG_INFO, nullptr},
      {G::SIGN_GET_INFO, nullptr},
      {G::TROOP_GET_INFO, nullptr},
      {G::HERO_GET_INFO, nullptr},
      {G::CLOCK_GET_TIME, nullptr},
      {G::GIFT_CONFIG_INFO, nullptr},
      {G::VIP_CONFIG_INFO, nullptr},
      {G::BROCADEBOX_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_GROUP_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_RULE_CONFIG_INFO, nullptr},
      {G::FRIENDINVITE_CONFIG_INFO, nullptr},
      {G::CLOCK_GET_SERVER_OPEN_TIME, nullptr},
      {G::MONTHCARD_CONFIG_INFO, nullptr},
      {G::TOWER_GLOBAL_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_GLOBAL_CONFIG_INFO, nullptr},
  };
  return requests;
}

// ---- The start-up fetch

void TarvekGameWorld::startupFetch() {
  fetchStarted_ = true;
  // A login run again before start-up has finished picks up where this one stopped.
  loginDoneAction = rt::Handler(this, &TarvekGameWorld::resumeStartUp);
  // Run by finishStartUp(). Until then allowReConnectToGameServer stays false and a lost
  // connection leads to the retry alert instead of a silent reconnection.
  startupDoneAction = rt::Handler(this, &TarvekGameWorld::startReConnectionToGameServer);
  showBusy();
  // The counters and the outstanding list are set before the first send. Replies must be handled
  // only after the loop below has ended: one handled inside it could find 1 counted of 1 sent and
  // start the post-start chain early.
  fetchSent_ = 0;
  fetchCounted_ = 0;
  fetchFailed_ = 0;
  fetchOutstanding_ = startupRequests();
  rt::Handler handler(this, &TarvekGameWorld::fetchHandler);
  for (const auto& r : startupRequests()) {
    command()->call(r.code, handler, r.args);
    ++fetchSent_;
  }
  rt::trace("start");
}

// Takes the replies of the first sending and of every resend. A success removes its entry from
// fetchOutstanding_ and is counted; a failure leaves the entry there, which is what makes it go
// out again. A value that holds no response changes nothing.
void TarvekGameWorld::fetchHandler(const rt::Value& reply, const rt::Value&) {
  auto* rc = replyOf(reply);
  if (!rc) return;
  if (rc->errno_ != 0) {
    ++fetchFailed_;
    offerFetchRetryWhenAllAnswered();
    return;
  }
  // The three client-record requests share a code; each reply names its own type.
  auto matches = [&](const FetchRequest& r, bool byType) {
    return r.code == rc->code && (!byType || r.args.str() == rc->content["type"].toString());
  };
  // First pass: an entry with a string argument must also match the type in the reply. A
  // client-record reply of type "story" thus removes the "story" entry and leaves "model" and
  // "helpupdate" outstanding.
  auto it = std::find_if(fetchOutstanding_.begin(), fetchOutstanding_.end(),
                         [&](const FetchRequest& r) { return matches(r, r.args.isString()); });
  // Second pass, by code alone: a client-record reply whose type matches no entry still removes
  // the first one with its code.
  if (it == fetchOutstanding_.end())
    it = std::find_if(fetchOutstanding_.begin(), fetchOutstanding_.end(),
                      [&](const FetchRequest& r) { return matches(r, false); });
  if (it != fetchOutstanding_.end()) fetchOutstanding_.erase(it);

  // The hero reply can come again after a lost connection, so the flag limits the platform report
  // to one.
  if (rc->code == GameCommand::HERO_GET_INFO && !roleReported_) reportRole(rc->content);
  ++fetchCounted_;
  // fetchSent_ stays at 57 through every resend. With 55 successes and 2 failures the retry is
  // offered; the 2 go out again, and their successes bring the count to 56 and then 57, which
  // starts the chain.
  if (fetchCounted_ == fetchSent_) {
    if (!postStartStarted_) startPostStartChain();
    return;
  }
  // The last reply of a round can be a success while earlier ones failed, so the check is needed
  // here as well as in the failure branch.
  offerFetchRetryWhenAllAnswered();
}

void TarvekGameWorld::reportRole(const rt::Value& hero) {
  // Never reset, so the role is reported once in the life of this world. The name and level are
  // stored even when no platform interface is set.
  roleReported_ = true;
  PlatformInterfaceManager::roleName = hero["name"].toString();
  PlatformInterfaceManager::roleLevel = hero["level"].toInt32();
  if (auto& platform = PlatformInterfaceManager::platformInterface)
    platform->intoGame(PlatformInterfaceManager::roleId, PlatformInterfaceManager::roleName,
                       PlatformInterfaceManager::roleLevel, PlatformInterfaceManager::serverId,
                       PlatformInterfaceManager::serverName);
}

void TarvekGameWorld::offerFetchRetryWhenAllAnswered() {
  // Offered once every reply is in, so the requests still outstanding are exactly the failed ones.
  if (fetchFailed_ == 0 || fetchCounted_ + fetchFailed_ < fetchSent_) return;
  hideBusy();
  // The login retry uses the same flag, so only one of the two alerts is queued at a time. If the
  // login retry is already up, its new login reaches resumeStartUp(), which resends the
  // outstanding requests anyway.
  if (retryOffered_ || !alertController) return;
  retryOffered_ = true;
  alertController->showAlert(kFetchRetryText, rt::Handler(this, &TarvekGameWorld::retryFetch));
}

void TarvekGameWorld::retryFetch() {
  // Cleared first, so that another failed round can offer the alert again.
  retryOffered_ = false;
  resendFetch();
}

// Only the failure count starts over; fetchSent_ and fetchCounted_ keep their values, because
// successes from earlier rounds still count. The loop runs over a copy, since fetchHandler()
// erases from fetchOutstanding_.
void TarvekGameWorld::resendFetch() {
  fetchFailed_ = 0;
  showBusy();
  rt::Handler handler(this, &TarvekGameWorld::fetchHandler);
  for (const auto& r : std::vector<FetchRequest>(fetchOutstanding_)) command()->call(r.code, handler, r.args);
}

void TarvekGameWorld::resumeStartUp() {
  // Start-up is already complete, so all that is left is to lower the overlay that
  // chooseRoleHandler() raised during this login.
  if (allowReConnectToGameServer) {
    hideBusy();
    return;
  }
  if (!postStartStarted_) {
    // Only what has not been answered with success yet goes out again.
    resendFetch();
    return;
  }
  // The step whose reply was lost asks again; loading the sounds needs no server and goes on by itself.
  if (waitingStep_) (this->*waitingStep_)();
}

// ---- The post-start chain: each step starts when the previous one calls back

void TarvekGameWorld::startPostStartChain() {
  // Set before the sounds load, so that neither a further reply nor a new login can start a second
  // chain. With waitingStep_ null, resumeStartUp() leaves the loading alone.
  postStartStarted_ = true;
  waitingStep_ = nullptr;
  controllerContainer->soundController->load(rt::Handler(this, &TarvekGameWorld::initUnlock));
}

void TarvekGameWorld::initUnlock() {
  // Each step records itself before it asks, so resumeStartUp() can run it again if the connection
  // is lost. The record stands until the next step replaces it or finishStartUp() clears it.
  waitingStep_ = &TarvekGameWorld::initUnlock;
  controllerContainer->unlockController->init(rt::Handler(this, &TarvekGameWorld::initSystemSet));
}

void TarvekGameWorld::initSystemSet() {
  waitingStep_ = &TarvekGameWorld::initSystemSet;
  controllerContainer->systemSetController->init(rt::Handler(this, &TarvekGameWorld::initStory));
}

void TarvekGameWorld::initStory() {
  waitingStep_ = &TarvekGameWorld::initStory;
  controllerContainer->storyController->init(rt::Handler(this, &TarvekGameWorld::finishStartUp));
}

// Ends the chain. The done action comes last because it turns silent reconnection on; a loss
// before that point is still answered with the retry alert.
void TarvekGameWorld::finishStartUp() {
  waitingStep_ = nullptr;
  controllerContainer->guideContriller->judgeLoginGuide();
  hideBusy();
  controllerContainer->observerController->registerObservers();
  startupDoneAction.execute();
}

}  // namespace tarvek
