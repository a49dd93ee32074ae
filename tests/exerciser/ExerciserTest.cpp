// The restless player finds what it is for: a planted fault of each kind is reported with its seed, and a seed
// replays exactly.
#include <gtest/gtest.h>

#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "exerciser/run/Exerciser.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "runtime/core/Loop.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/devserver/DevWorld.h"
#include "tarvek.h"
#include "ulvar/core/components/Component.h"

namespace {

using exerciser::Check;

constexpr int kLateCode = 9901;
constexpr int kTwiceCode = 9903;

/// A control over every page, so the player can meet it anywhere.
std::shared_ptr<rt::Sprite> plantButton(exerciser::Run& run, const std::string& name, double x, double y,
                                        std::function<void()> onTap) {
  auto b = std::make_shared<rt::Sprite>();
  b->setName(name);
  b->graphics().beginFill(0xFF00FF, 1);
  b->graphics().drawRect(0, 0, 90, 60);
  b->graphics().endFill();
  b->setX(x);
  b->setY(y);
  b->addEventListener(rt::MouseEvent::CLICK, [onTap](rt::Event&) { onTap(); });
  run.stage().addChild(b);
  return b;
}

orvel::ICommand& commandOf(exerciser::Run& run) { return *run.app().gameWorld()->command(); }

struct Planted {
  const char* name;
  Check check;
  uint64_t seed;
  std::function<void(exerciser::Run&)> plant;
  int events = 400;
};

// A page pushed by a reply that comes seconds later, whatever the player did meanwhile.
void plantLatePush(exerciser::Run& run) {
  testsupport::FakeGameServer::Reply slow;
  slow.delayMs = 5000;
  run.world().game.answer(kLateCode, slow);
  plantButton(run, "planted_late_push", 10, 500, [&run] {
    commandOf(run).call(kLateCode, rt::Handler([&run](const rt::Value&, const rt::Value&) {
      auto page = ulvar::make<ulvar::Component>();
      run.app().gameWorld()->controllerContainer->mainController->addPageWindow(page, "PANEL");
    }));
  });
}

// A shade over everything that never goes.
void plantStuckShade(exerciser::Run& run) {
  plantButton(run, "planted_shade", 10, 580, [&run] {
    auto shade = std::make_shared<rt::Sprite>();
    shade->setName("planted_full_shade");
    shade->graphics().beginFill(0, 0.5);
    shade->graphics().drawRect(0, 0, 640, 960);
    shade->graphics().endFill();
    run.stage().addChild(shade);
  });
}

// The charge dialog over everything, opened again a second after each close; with dead buttons no answer
// takes it away.
void keepDialogUp(exerciser::Run& run, bool deadButtons) {
  auto& alerts = *run.app().gameWorld()->controllerContainer->alertController;
  if (!alerts.view().chargeAlert.showing()) {
    alerts.showChargeAlert("planted", rt::Handler());
    auto& dialog = alerts.view().chargeAlert();
    if (deadButtons)
      for (auto* b : {dialog.btn_confirm, dialog.btn_cancel, dialog.btn_charge}) b->setClickHandler(rt::Handler([] {}));
  }
  run.loop().setTimeout(1000, [&run, deadButtons] { keepDialogUp(run, deadButtons); });
}

// The network alert, which has no buttons and closes on a tap, shown again a second after each close.
void keepNetworkAlertUp(exerciser::Run& run) {
  auto& alerts = *run.app().gameWorld()->controllerContainer->alertController;
  if (!alerts.alertShowing()) alerts.showAlert(tarvek::LoaderController::kNetworkAlert);
  run.loop().setTimeout(1000, [&run] { keepNetworkAlertUp(run); });
}

// The network alert back at once whenever a tap closes it: the tap leads nowhere.
void keepNetworkAlertBack(exerciser::Run& run) {
  auto& alerts = *run.app().gameWorld()->controllerContainer->alertController;
  alerts.showAlert(tarvek::LoaderController::kNetworkAlert, rt::Handler(), rt::Handler(),
                   rt::Handler([&run] { keepNetworkAlertBack(run); }));
}

// A request sent from a button with nothing to stop the second tap; awaited, a callback waits on its reply.
void plantDoubleSend(exerciser::Run& run, bool awaited) {
  testsupport::FakeGameServer::Reply slow;
  slow.delayMs = 6500;
  run.world().game.answer(kTwiceCode, slow);
  plantButton(run, "planted_double_send", 10, 660, [&run, awaited] {
    commandOf(run).call(kTwiceCode, awaited ? rt::Handler([](const rt::Value&, const rt::Value&) {}) : rt::Handler());
  });
}

// A cover over everything that takes every tap and only flickers: something changes, nothing goes on.
void plantDeadEnd(exerciser::Run& run) {
  auto cover = std::make_shared<rt::Sprite>();
  cover->setName("planted_dead_end");
  cover->graphics().beginFill(0x202020, 1);
  cover->graphics().drawRect(0, 0, 640, 960);
  cover->graphics().endFill();
  rt::Sprite* c = cover.get();
  cover->addEventListener(rt::MouseEvent::CLICK, [c](rt::Event&) { c->setAlpha(c->alpha() < 1 ? 1 : 0.9); });
  run.stage().addChild(cover);
}

/// Events on a prompt server with the fault planted.
exerciser::Result plantedRun(uint64_t seed, std::function<void(exerciser::Run&)> plant, int events = 400) {
  exerciser::Options o;
  o.seed = seed;
  o.events = events;
  o.slowServer = false;
  o.screenshots = false;
  o.prepare = std::move(plant);
  return exerciser::exercise(o);
}

TEST(Exerciser, PlantedFaultsAreCaughtWithTheirSeed) {
  const Planted cases[] = {
      {"a late push", Check::Root, 3, plantLatePush},
      {"a stuck shade", Check::Stuck, 1, plantStuckShade},
      {"a dialog whose answers do nothing", Check::Stuck, 1, [](exerciser::Run& run) { keepDialogUp(run, true); }},
      {"a button-less alert whose tap leads nowhere", Check::Stuck, 1, keepNetworkAlertBack},
      {"a double send", Check::DoubleSend, 2, [](exerciser::Run& run) { plantDoubleSend(run, true); }},
      {"taps that lead nowhere", Check::Stuck, 1, plantDeadEnd, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = plantedRun(c.seed, c.plant, c.events);
    ASSERT_TRUE(r.started) << r.startFailure;
    const auto& first = r.first[static_cast<size_t>(c.check)];
    ASSERT_TRUE(first.has_value()) << "not caught in " << r.eventsPlayed << " events";
    EXPECT_EQ(first->seed, c.seed);
    EXPECT_FALSE(first->lead.empty()) << "the report names the events that led to it";
  }
}

TEST(Exerciser, ADialogWaitingForItsAnswerIsNotStuck) {
  // The player leaves the dialog alone for more than the stuck limit: its buttons, or on a button-less alert
  // a tap on it, are still a way out.
  const struct {
    const char* name;
    uint64_t seed;
    std::function<void(exerciser::Run&)> plant;
  } cases[] = {
      {"the charge dialog", 1, [](exerciser::Run& run) { keepDialogUp(run, false); }},
      {"the network alert", 7, keepNetworkAlertUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = plantedRun(c.seed, c.plant);
    ASSERT_TRUE(r.started) << r.startFailure;
    EXPECT_GT(r.eventKinds["tap"], 0);
    const auto& stuck = r.first[static_cast<size_t>(Check::Stuck)];
    EXPECT_FALSE(stuck.has_value()) << stuck->what;
  }
}

TEST(Exerciser, ARequestNothingWaitsOnHoldsNoTapTarget) {
  // A chat line or a record write goes out on every tap: no reply is awaited, so the second tap sends again.
  auto r = plantedRun(2, [](exerciser::Run& run) { plantDoubleSend(run, false); });
  ASSERT_TRUE(r.started) << r.startFailure;
  const auto& twice = r.first[static_cast<size_t>(Check::DoubleSend)];
  EXPECT_FALSE(twice.has_value()) << twice->what;
}

TEST(Exerciser, ASeedReplaysExactly) {
  exerciser::Options o;
  o.seed = 2;
  o.events = 300;
  o.screenshots = false;
  o.prepare = [](exerciser::Run& run) { plantDoubleSend(run, true); };
  auto a = exerciser::exercise(o);
  auto b = exerciser::exercise(o);
  ASSERT_TRUE(a.started && b.started);
  EXPECT_EQ(a.eventKinds, b.eventKinds);
  EXPECT_EQ(a.breaches, b.breaches);
  EXPECT_EQ(a.repliesHeld, b.repliesHeld);
  for (size_t c = 0; c < exerciser::kChecks; ++c) {
    ASSERT_EQ(a.first[c].has_value(), b.first[c].has_value()) << c;
    if (a.first[c]) {
      EXPECT_EQ(a.first[c]->event, b.first[c]->event) << c;
      EXPECT_EQ(a.first[c]->lead, b.first[c]->lead) << c;
    }
  }
}

}  // namespace
