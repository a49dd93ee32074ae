/*
 * Plays one seeded run of random taps, drags, back keys and clock jumps against the client and a
 * test game server on a virtual clock, and records where the client breaks a rule. A scripted
 * player signs in first; then each event is played, the wire is left to settle, and the screen is
 * checked. Hooks on the connection tie requests and replies to the event they follow from, which
 * the double-send and late-push checks rely on. The run normally lives in a forked child that
 * sends its result back as text, and the parent adds a crash breach from the exit status.
 */
#include "exerciser/run/Exerciser.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <typeinfo>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameCommand.h"
#include "runtime/device/ExtensionContext.h"
#include "exerciser/run/WatchedLink.h"
#include "extendComponents/UScrollTextArea.h"
#include "extendComponents/UTouchScrollBox.h"
#include "extensions/AndroidLib.h"
#include "extensions/ZemraSdk.h"
#include "funComponents/pool/LPoolFactory.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/menu/MenuUI.h"
#include <asio/io_context.hpp>
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/menu/MenuController.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Sanitizer.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/device/RecordingExtension.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/ScreenDriver.h"
#include "support/Screens.h"
#include "support/devserver/DevWorld.h"
#include "support/devserver/SignInPlayer.h"
#include "tarvek.h"
#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/List.h"
#include "ulvar/core/components/UItemRenderer.h"
#include "ulvar/core/managers/ResTransfer.h"

#if TARVEK_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace exerciser {

namespace fs = std::filesystem;
using App = tarvek::tarvek;

namespace {
// The event number sits behind a pointer so that a forked run can aim it at shared memory and the
// parent can still read it after the child dies. Without a fork, or if the mapping fails, it stays
// on this local variable.
long localEvent = -1;
volatile long* runningEvent = &localEvent;
}  // namespace

// The name goes into the storage directory and the screenshot names, which keeps the two modes of
// one seed apart.
const char* modeName(Mode mode) { return mode == Mode::Home ? "home" : "new"; }

const char* checkName(Check check) {
  switch (check) {
    case Check::Crash: return "no exception escapes a handler";
    case Check::Stuck: return "never stuck";
    case Check::Root: return "the root page and pushes nobody asked for";
    case Check::DoubleSend: return "one request per tap target in flight";
    case Check::Growth: return "bounded objects, timers, listeners and memory";
  }
  return "";
}

namespace {

// One frame at 30 per second, about 33.3 ms of virtual time. It is the pause after a tap and
// between the moves of a drag.
constexpr double kFrameMs = 1000.0 / 30;
/// How long the player may find nothing to tap before it counts as stuck.
constexpr double kStuckMs = 10000;
/// How long nothing may be asked of the server and no page change before the player counts as unable to get on:
/// taps that only open and close what lies over a page (a card's details) are no way on.
constexpr double kNoWayOnMs = 300000;
/// A request unanswered this long is given up (the busy overlay's limit hands input back by then). The limit
/// counts from the wait's start, so a later request of a chain is given up sooner: when its wait's life ends.
constexpr double kInFlightMs = tarvek::LoaderController::kOverlayLimitMs + 500;
// How many of the latest events are kept as the lead-up that goes with a breach.
constexpr size_t kLeadEvents = 30;
// Samples fall on events 0, 500, 1000 and so on, with one more after the last event.
constexpr int kSampleEvery = 500;

// The first two numbers of statm are the total and the resident size in pages. With pages of 4096
// bytes each resident page adds 4 KB. If the file cannot be read the result is 0.
long residentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// An object's own flag is not enough: one hidden ancestor hides it, so the whole chain is walked
// before the stage is asked for.
bool onStageAndVisible(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* p = &o; p; p = p->parent())
    if (!p->visible()) return false;
  return o.stage() != nullptr;
}

// The object itself counts as inside. A null object or a null ancestor gives false, so while there
// is no alert layer no candidate is taken to be on it.
bool inside(const rt::DisplayObject* o, const rt::DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

/// The var a layout binds the control to, else its display name.
std::string nameOf(const rt::DisplayObject& o) {
  if (auto* c = dynamic_cast<const ulvar::Component*>(&o))
    if (ulvar::LayoutNode xml = c->comXml())
      if (const char* var = xml.attribute("var").value(); var && *var) return var;
  return o.name();
}

/// A path a person would recognise again: names (or positions) from the stage down.
std::string pathOf(const rt::DisplayObject* o) {
  // The index tells siblings with the same name apart, as in "menu#0/#2/btn_ok#1", where the
  // middle part has no name. The stage has no parent and is left out. The double-send check
  // compares these strings to decide whether two taps hit the same control.
  std::vector<std::string> parts;
  for (; o && o->parent(); o = o->parent()) {
    const rt::Container* parent = o->parent();
    int index = 0;
    const auto& kids = parent->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == o) index = static_cast<int>(i);
    const std::string name = nameOf(*o);
    parts.push_back((name.empty() ? std::string("#") : name + "#") + std::to_string(index));
  }
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  return path;
}

/// The first text shown inside, for telling controls apart in a report.
std::string textIn(const rt::DisplayObject& o, int depth = 3) {
  // A text field is read before the depth is tested, so with the default of 3 a text three levels
  // below the control is still found. Hidden children are passed over, and the first non-empty
  // text wins.
  if (auto* t = dynamic_cast<const rt::TextField*>(&o)) return t->text();
  auto* box = dynamic_cast<const rt::Container*>(&o);
  if (!box || depth == 0) return "";
  for (const auto& k : box->children())
    if (k->visible())
      if (auto s = textIn(*k, depth - 1); !s.empty()) return s;
  return "";
}

/// The nearest named ancestors and the text on the control, for a report line.
std::string shortPath(const rt::DisplayObject* o) {
  // Names are gathered from the control upwards, at most three, and then turned round, giving for
  // example panel.row.btn_ok "Start". Empty names and those beginning with "instance" are skipped
  // and do not use up one of the three places.
  if (!o) return "(nothing)";
  std::string text = textIn(*o);
  if (text.size() > 24) text = text.substr(0, 24) + "…";
  std::vector<std::string> names;
  for (; o && names.size() < 3; o = o->parent())
    if (std::string n = nameOf(*o); !n.empty() && n.rfind("instance", 0) != 0) names.push_back(n);
  std::string s;
  for (auto it = names.rbegin(); it != names.rend(); ++it) s += (s.empty() ? "" : ".") + *it;
  if (s.empty()) s = "(unnamed)";
  return text.empty() ? s : s + " \"" + text + "\"";
}

// One thing the player could tap now. The pointers are plain ones, so a list of candidates is good
// only until the screen changes and is collected anew for each use.
struct Candidate {
  rt::DisplayObject* object = nullptr;
  // Buttons and list rows get 3, anything else that takes a tap gets 1. Other code tests for 3 or
  // more to recognise a button or row.
  int weight = 1;
  bool onAlertLayer = false;
  /// The rows of one list are one choice: a long list does not crowd out the buttons around it.
  const rt::DisplayObject* group = nullptr;
};

/// A way out of a dialog on the alert layer: its buttons, or, on one without buttons (the network alert
/// closes on a tap), whatever of it takes a tap.
bool answers(const Candidate& c, const std::vector<Candidate>& all) {
  // If the layer holds an OK button (3) and a listening backdrop (1), only the button is an
  // answer. If the backdrop is all there is, it becomes the answer.
  if (!c.onAlertLayer) return false;
  return c.weight >= 3 ||
         std::none_of(all.begin(), all.end(), [](const Candidate& o) { return o.onAlertLayer && o.weight >= 3; });
}

// Starts at the parent and returns the nearest list, so a list is never its own group and a row in
// a nested list belongs to the inner one.
const rt::DisplayObject* listOf(const rt::DisplayObject& row) {
  for (const rt::DisplayObject* p = row.parent(); p; p = p->parent())
    if (dynamic_cast<const ulvar::List*>(p)) return p;
  return nullptr;
}

// Every request the client sent, with where it came from.
struct Sent {
  int code = 0;
  std::string args;
  int origin = -1;  // the player's event it follows from (directly or through replies), -1 for none
  std::string target;
  std::string targetName;
  // The page shown at the tap: a control over every page (the back button) acts on the page under it, and a
  // page pushed again is a new record.
  std::weak_ptr<const tarvek::WindowData> page;
  // The busy overlay's wait at the send: its limit hands input back and drops the chains behind it.
  rt::LifetimeRef overlay;
  // The value of navEpoch_ once the asking event had made its own page changes. A smaller value
  // than the current one means the player has changed pages since.
  uint64_t epoch = 0;
  double at = 0;
  bool answered = false;
  // A callback waits on its reply; a request sent without one (a record write, a chat line) holds nothing.
  bool awaited = true;
};

// One run from sign-in to result. It owns the loop, the stage, the test server and the client, and
// it hands out callbacks that capture this, so it must outlive the client and the trace sink.
class Exerciser : public Run {
public:
  // Two generators grow from the one seed, so drops and delays drawn for the server do not use up
  // numbers meant for the player's choices.
  explicit Exerciser(const Options& o)
      : o_(o), rng_(o.seed * 2654435761u + 17), serverRng_(o.seed * 40503u + 5), dev_(loop_) {
    r_.mode = o.mode;
    r_.seed = o.seed;
    // Process id, seed and mode together keep runs that go on at the same time out of each other's
    // files.
    storage_ = fs::temp_directory_path() /
               ("tarvek-exercise-" + std::to_string(::getpid()) + "-" + std::to_string(o.seed) + "-" + modeName(o.mode));
    fs::create_directories(storage_);
    sid_ = o.mode == Mode::Home ? testsupport::DevWorld::kVeteranSid : testsupport::DevWorld::kNewcomerSid;
    // The extensions are registered before start() builds the client. The session id is read from
    // sid_ at the moment of the call, and it decides which account signs in.
    rt::ExtensionContext::registerExtension(tarvek::ZemraSdk::EXTENSION_ID, [this] {
      auto sdk = std::make_shared<rt::RecordingExtension>();
      sdk->answerWithStatus("init", "Init", "0");
      sdk->answerWithStatus("login", "Login", "0");
      sdk->answer("getSessionId", [this](rt::RecordingExtension&, const std::vector<rt::Value>&) { return rt::Value(sid_); });
      return sdk;
    });
    rt::ExtensionContext::registerExtension(tarvek::AndroidLib::EXTENSION_ID,
                                            [] { return std::make_shared<rt::RecordingExtension>(); });
    rt::SoundBackend::install(std::make_unique<rt::RecordingSoundBackend>());
    rt::Device::resetExit();
    // The trace is also how the crash check hears of errors: traced() looks at each line for the
    // error prefix.
    rt::setTraceSink([this](const std::string& line) { traced(line); });
  }

  ~Exerciser() override {
    // The client is taken off the stage and released while the loop, the stage and the server
    // still exist. The sink goes after it, so lines traced during the teardown still have a live
    // receiver, and it must go before this object does because it captures this.
    if (app_) stage_->removeChild(app_);
    app_.reset();
    rt::setTraceSink({});
    rt::SoundBackend::install(nullptr);
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not let escape.
    std::error_code ec;
    fs::remove_all(storage_, ec);
  }

  rt::Loop& loop() override { return loop_; }
  rt::Stage& stage() override { return *stage_; }
  tarvek::tarvek& app() override { return *app_; }
  testsupport::DevWorld& world() override { return dev_; }

  // The order matters: the slow server is switched on only after the sign-in, so start-up gets its
  // replies without added delay, and the caller's prepare step runs before the first event. If
  // start() fails, the result carries startFailure and started stays false.
  Result play() {
    if (!start()) return r_;
    r_.started = true;
    if (o_.slowServer) slowDown();
    if (o_.prepare) o_.prepare(*this);
    settle();
    for (int i = 0; i < o_.events; ++i) {
      // The number is set before the event is played, because requests, breaches and samples are
      // filed under it.
      event_ = i;
      playOne();
      check();
      // Done after every event rather than at each sample, since a component can appear and leave
      // the stage between two samples.
      if (std::getenv("EXERCISE_STAGE")) watchComponents(*stage_, 0);
      // With EXERCISE_STAGE set, the events at 100, 200, 300 and 400 print the one-line summary
      // and the full report comes at 500 with the sample.
      if (i % kSampleEvery == 0) sample();
      else if (i % 100 == 0 && std::getenv("EXERCISE_STAGE")) printStage(false);
    }
    r_.eventsPlayed = o_.events;
    sample();
    judgeGrowth();
    return r_;
  }

private:
  // ---- Start

  bool start() {
    auto s = App::Settings::fromBuild();
    s.entryUrl = dev_.entry.entryUrl();
    s.updateUrl = dev_.entry.updateUrl();
    s.storageDir = storage_.string() + "/";
    s.installedDir = std::string(build::binaryDir) + "/";
    // The client may ask for a connection more than once, so link_ follows the newest one. The
    // client owns the link; link_ is only a look at it.
    s.makeConnection = [this]() -> std::unique_ptr<orvel::INetworkServerManager> {
      WatchedLink::Watcher w;
      w.sent = [this](int code, const rt::Value& args) { onSent(code, args); };
      w.replies = [this](const std::vector<int>& codes) { onReplies(codes); };
      w.dispatched = [this] { onDispatched(); };
      // The four byte counters are noted when a connection stands, and wireQuiet() works with what
      // was added since, so totals from earlier connections do not matter.
      w.connected = [this] { linkBase_ = {link_->bytesSent(), dev_.game.bytesRead(), dev_.game.bytesWritten(), link_->bytesRead()}; };
      auto link = std::make_unique<WatchedLink>(std::move(w));
      link_ = link.get();
      return link;
    };
    app_ = std::make_shared<App>(s);
    stage_->addChild(app_);
    player_ = std::make_unique<testsupport::SignInPlayer>(*stage_, *app_);
    driver_ = std::make_unique<screens::ScreenDriver>(*stage_, loop_);
    // The sign-in is played by the scripted player up to the first screen the restless one takes over.
    const double limit = loop_.now() + 300000;
    // The 300 seconds are virtual time, so a stalled start ends by the clock the client sees,
    // however quickly the machine gets there.
    while (loop_.now() < limit) {
      step(kFrameMs);
      if (app_->step() == App::Step::Ended && !app_->stopReason().empty()) {
        r_.startFailure = "start-up stopped: " + app_->stopReason();
        return false;
      }
      // A new account passes through two stages: the scripted player is polled until role creation
      // opens, then until the server has received the CREATE_ROLE request. The restless player
      // takes over one frame later, without waiting for a home page.
      if (o_.mode == Mode::NewAccount) {
        if (!player_->roleCreationOpen() && !roleEntered_) {
          player_->poll();
          continue;
        }
        if (!roleEntered_) {
          player_->poll();  // types the name and enters the game
          roleEntered_ = !dev_.game.requestsOf(tarvek::GameCommand::CREATE_ROLE).empty();
          continue;
        }
        return true;
      }
      player_->poll();
      // A veteran is ready once the home page has a record and the menu's start-up chain is done.
      // Taps before that would mix with the requests of the chain.
      auto* k = controllers();
      // The entry calendar may already cover the home page: it is the player's to close.
      if (k && k->mainController->homeRecord() && k->menuController->initDone()) {
        step(500);
        return true;
      }
    }
    // The message tells how far start-up got: whether the home window is missing, built but not
    // attached, or shown, whether its chain finished, and the last line traced.
    auto* k = controllers();
    r_.startFailure = "the first screen was not reached in 300 s (start-up step " +
                      std::to_string(static_cast<int>(app_->step())) + ", home page " +
                      (k && k->menuController->window() ? (k->menuController->window()->parent() ? "shown" : "built") : "none") +
                      (k && k->menuController->initDone() ? ", its chain done" : ", its chain running") + "; last trace: " + lastTrace_ + ")";
    return false;
  }

  // Null until the client has a game world, so callers test it before use.
  tarvek::ControllerContainer* controllers() const {
    return app_ && app_->gameWorld() ? app_->gameWorld()->controllerContainer : nullptr;
  }

  // ---- The slow server

  void slowDown() {
    // One draw decides: below 0.03 the reply is dropped, from 0.03 up to 0.33 it is held,
    // otherwise it goes out at once. Returning false keeps the reply from being sent now.
    dev_.game.setReplyFilter([this](const testsupport::FakeGameServer::Request& req, testsupport::FakeGameServer::Reply& reply) {
      std::uniform_real_distribution<double> u(0, 1);
      const double p = u(serverRng_);
      if (p < 0.03) {
        ++r_.repliesDropped;
        return false;
      }
      if (p < 0.33) {
        ++r_.repliesHeld;
        // A second draw spreads the delay from 150 to 6000 ms; a draw of 0.5 gives 150 + 2925 =
        // 3075 ms. It is drawn only for held replies.
        const double delay = 150 + u(serverRng_) * 5850;
        // The reply and the request arrive by reference, so what the timer needs later is copied
        // out of them here.
        auto held = reply;
        const size_t connection = req.connection;
        const int code = req.code;
        loop_.setTimeout(delay, [this, connection, code, held] { dev_.game.answerLater(connection, code, held); });
        return false;
      }
      return true;
    });
  }

  // ---- Time, settled: nothing is on the wire between two ticks, so a seed replays exactly

  bool wireQuiet() const {
    // Before the first connection nothing counts as being under way. After that the link, the web
    // transfers, the server and the loop's posted work must all be idle before the byte counts are
    // compared.
    if (!link_) return true;
    if (link_->connecting()) return false;
    if (ulvar::UrlTransfer::webTransfersOpen() != 0) return false;
    if (!dev_.game.quietNow()) return false;
    if (loop_.postedCount() != 0) return false;
    // Each direction balances when one side has read what the other wrote since the baseline. If
    // the client went from 1000 to 1200 bytes sent and the server from 500 to 700 read, both added
    // 200 and nothing is in flight.
    return link_->bytesSent() - linkBase_[0] == dev_.game.bytesRead() - linkBase_[1] &&
           dev_.game.bytesWritten() - linkBase_[2] == link_->bytesRead() - linkBase_[3];
  }

  // Runs the loop until the wire is quiet. The deadline is in real time because the virtual clock
  // does not move while this waits: 3 seconds if web transfers are open at the start, otherwise
  // 200 ms.
  void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulvar::UrlTransfer::webTransfersOpen() ? 3000 : 200);
    while (!wireQuiet()) {
      if (std::chrono::steady_clock::now() > until) {
        // A connection closed with bytes in flight never balances: its bytes are counted off.
        ++r_.unsettled;
        // New baselines make the counts equal again, so the next call does not wait out its whole
        // deadline for the same lost bytes.
        if (link_) linkBase_ = {link_->bytesSent(), dev_.game.bytesRead(), dev_.game.bytesWritten(), link_->bytesRead()};
        return;
      }
      loop_.tick();
      // Waits up to 200 microseconds for one handler instead of spinning at full speed.
      if (!wireQuiet()) loop_.io().run_one_for(std::chrono::microseconds(200));
    }
  }

  /// Moves the clock on, one due tick at a time, settling after each.
  void step(double ms) {
    // With ticks due 33 and 66 ms from now, step(100) advances 33, 33 and then the remaining 34
    // ms, settling each time. A single jump would let several ticks run before the replies to the
    // first had arrived.
    const double target = loop_.now() + ms;
    for (;;) {
      // Asked again in every round, since a tick may schedule another that also falls before the
      // target. An overdue tick gives a negative distance, which is raised to zero so the clock
      // never runs back.
      const double due = loop_.nextDue();
      if (due > target) break;
      loop_.advance(std::max(0.0, due - loop_.now()));
      settle();
    }
    if (loop_.now() < target) {
      loop_.advance(target - loop_.now());
      settle();
    }
  }

  // ---- Requests and replies, with where they came from

  /// Something was asked of the server or the pages changed: the player got on.
  void gotOn() {
    quietSince_ = loop_.now();
    quietReported_ = false;
  }

  // Files a request under its cause. One sent while an event is being played belongs to that
  // event; one sent while replies are being handled inherits the whole origin of the request that
  // was answered; anything else, such as a timer's request, keeps -1.
  void onSent(int code, const rt::Value& args) {
    gotOn();
    Sent s;
    s.code = code;
    s.args = rt::toJson(args);
    s.at = loop_.now();
    if (auto* k = controllers()) s.overlay = k->loaderController->life();
    if (auto* w = app_ ? app_->gameWorld() : nullptr) {
      // The callbacks registered under the code are looked at when the request goes out: none
      // means that nothing waits for the reply. Without a game world the request keeps the default
      // and counts as awaited.
      const auto& table = w->command()->callbackTable();
      const auto stacked = table.find(code);
      s.awaited = stacked != table.end() && !stacked->second.empty();
    }
    if (inEvent_) {
      s.origin = event_;
      s.target = eventTarget_;
      s.targetName = eventName_;
      s.page = pageAtTap_;
      // The largest value stands for "not known yet" and keeps onReplies() from calling a reply
      // late when it arrives before the event is over.
      s.epoch = UINT64_MAX;  // set once the event's own page changes are known
    } else if (replyOrigin_) {
      // Passing on the first tap's target, page and epoch makes a chain of requests and replies
      // count as one action of the player, however long it gets.
      s.origin = replyOrigin_->origin;
      s.target = replyOrigin_->target;
      s.targetName = replyOrigin_->targetName;
      s.page = replyOrigin_->page;
      s.epoch = replyOrigin_->epoch;
    }
    if (std::getenv("EXERCISE_TRACE"))
      std::fprintf(stderr, "send %d%s %s (event %d)\n", code, s.awaited ? "" : " unawaited", s.args.substr(0, 120).c_str(),
                   s.origin);
    // Checked before the request is stored, so it is never compared with itself. Requests from the
    // back key or a drag have no target and are not checked.
    if (s.origin >= 0 && s.target != "") checkDoubleSend(s);
    sent_.push_back(std::move(s));
    // Keeps the history bounded: the request that makes 4001 entries removes the oldest 1000 and
    // leaves 3001.
    if (sent_.size() > 4000) sent_.erase(sent_.begin(), sent_.begin() + 1000);
  }

  // Called with a batch of reply codes before the client handles them. It marks the requests
  // answered, chooses the origin that follow-up requests will inherit, and remembers the page
  // stack so that onDispatched() can see what the batch changed.
  void onReplies(const std::vector<int>& codes) {
    replyOrigin_.reset();
    beforeDispatch_ = stackSignature();
    lateCodes_.clear();
    for (int code : codes) {
      // Replies are matched by code, the latest request first, as the client matches them.
      for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        // Answered requests are skipped, and the search stops at the first match, so one reply
        // settles exactly one request.
        if (it->code != code || it->answered) continue;
        it->answered = true;
        // A copy, because follow-up requests push into sent_ and may move its elements. In a batch
        // the first reply that goes back to an event gives the origin for everything sent while
        // the batch is handled.
        if (it->origin >= 0 && !replyOrigin_) replyOrigin_ = *it;
        // If the request was filed at epoch 3 and the player has since changed the page, making it
        // 4, the reply is late. That alone is allowed; it becomes a breach only if a page is
        // pushed as well.
        if (it->origin >= 0 && it->epoch != UINT64_MAX && it->epoch < navEpoch_)
          lateCodes_.push_back(std::to_string(code) + " (asked at event " + std::to_string(it->origin) + ")");
        break;
      }
    }
  }

  // Closes what onReplies() opened. The origin is cleared here, otherwise later requests of timers
  // would be put down to this reply.
  void onDispatched() {
    if (!lateCodes_.empty() && pushedSince(beforeDispatch_)) {
      std::string codes;
      for (const auto& c : lateCodes_) codes += (codes.empty() ? "" : ", ") + c;
      breach(Check::Root, "page \"" + topTag() + "\" pushed by the late reply " + codes +
                              " after the player had left the page that asked");
    }
    lateCodes_.clear();
    replyOrigin_.reset();
  }

  // Three things end a flight: the reply, the end of the overlay's wait that was current at the
  // send, or the age limit.
  bool inFlight(const Sent& s) const {
    return !s.answered && !s.overlay.expired() && loop_.now() - s.at < kInFlightMs;
  }

  // Looks for two kinds of doubling: the same code and arguments twice from one event, and the
  // same code from two events on one control of one page record. Earlier requests without an
  // origin are left out.
  void checkDoubleSend(const Sent& s) {
    for (const auto& other : sent_) {
      if (other.origin < 0 || other.code != s.code) continue;
      if (other.origin == s.origin) {
        // One tap may send a code twice with different arguments, or again after the first was
        // answered; only an equal request still in flight is a breach.
        if (other.args == s.args && inFlight(other))
          breach(Check::DoubleSend, std::to_string(s.code) + " " + s.args + " sent twice by one tap on " + s.targetName +
                                        " while the first is unanswered");
        continue;
      }
      if (other.target != s.target || !samePage(other, s)) continue;
      // The earlier tap's chain still has a request out that something waits on.
      bool chainOut = false;
      // The matching request itself may be long answered. If the first tap sent A, got its reply
      // and now waits on B, a second tap that sends A again is still a breach, because the first
      // chain is not finished.
      for (const auto& c : sent_)
        if (c.origin == other.origin && c.awaited && inFlight(c)) chainOut = true;
      if (chainOut) {
        breach(Check::DoubleSend, std::to_string(s.code) + " sent again by a second tap on " + s.targetName + " (event " +
                                      std::to_string(s.origin) + ") while the first tap's (event " +
                                      std::to_string(other.origin) + ") requests are unanswered");
        return;
      }
    }
  }

  // ---- The page stack

  std::vector<const void*> stackSignature() const {
    // The records of the stack in order, then the shown record at the end, which pushedSince()
    // relies on. The addresses are only compared, never followed. The result is empty when there
    // is no game world.
    std::vector<const void*> sig;
    auto* k = controllers();
    if (!k) return sig;
    for (const auto& r : k->mainController->windowList()) sig.push_back(r.get());
    sig.push_back(k->mainController->shownRecord().get());
    return sig;
  }

  // Only a top page that was nowhere in the earlier list counts as pushed. Going back to a page
  // further down the stack does not.
  bool pushedSince(const std::vector<const void*>& before) const {
    auto now = stackSignature();
    if (now.empty()) return false;
    const void* top = now.back();
    return top && std::find(before.begin(), before.end(), top) == before.end();
  }

  // A weak reference, so the request history does not keep closed pages alive and spoil the growth
  // figures.
  std::weak_ptr<const tarvek::WindowData> pageShown() const {
    auto* k = controllers();
    if (!k) return {};
    return k->mainController->shownRecord();
  }

  /// Both taps were on one page record (a weak reference keeps its record's place, so none is taken for another).
  static bool samePage(const Sent& a, const Sent& b) {
    // Ownership is compared instead of addresses, which still works after a page is gone. Two
    // empty references compare as equal, so taps made with no page shown count as made on the same
    // page.
    return !a.page.owner_before(b.page) && !b.page.owner_before(a.page);
  }

  std::string topTag() const {
    auto* k = controllers();
    if (!k || !k->mainController->shownRecord()) return "";
    return k->mainController->shownRecord()->tag;
  }

  // ---- The player

  void collect(rt::DisplayObject& o, std::vector<Candidate>& out, std::vector<rt::DisplayObject*>& lists,
               const rt::DisplayObject* alertLayer) {
    // A hidden object ends the walk for everything below it, and none of that enters objects_. The
    // walk is depth first and adds to both lists in child order, so the same screen gives the same
    // order to the seeded choice.
    if (!o.visible()) return;
    ++objects_;
    auto* io = dynamic_cast<rt::InteractiveObject*>(&o);
    auto* c = dynamic_cast<ulvar::Component*>(&o);
    if (io && io->mouseEnabled() && !(c && c->disabled()) && o.width() > 2 && o.height() > 2) {
      const bool button = dynamic_cast<ulvar::Button*>(&o) != nullptr;
      const bool row = dynamic_cast<ulvar::UItemRenderer*>(&o) != nullptr;
      const bool listens = o.hasEventListener(rt::MouseEvent::CLICK) || o.hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
                           o.hasEventListener("mouseUp");
      // Looking tappable is not enough: the driver must confirm that a tap gets through to the
      // object. The tap will land on the centre, so the centre must also lie on the 640 by 960
      // stage.
      if ((button || row || listens) && driver_->reaches(o)) {
        rt::Point p = driver_->centreOf(o);
        if (p.x >= 0 && p.y >= 0 && p.x < 640 && p.y < 960) {
          const rt::DisplayObject* list = listOf(o);
          // Rows take their list as the group; everything else is its own group.
          out.push_back({&o, button || row ? 3 : 1, inside(&o, alertLayer), list ? list : &o});
        }
      }
      // Scrollable areas are gathered for drag(). One may also be in the tap list if it listens
      // for clicks.
      if ((dynamic_cast<ulvar::List*>(&o) || dynamic_cast<ulvar::UTouchScrollBox*>(&o) ||
           dynamic_cast<ulvar::UScrollTextArea*>(&o)) && driver_->reaches(o))
        lists.push_back(&o);
    }
    auto* box = dynamic_cast<rt::Container*>(&o);
    // The children of a box that shuts the mouse out cannot be hit themselves, so the walk stops
    // here. They are still counted, and they may serve as places to tap on a screen behind them.
    if (!box || !box->mouseChildren()) {
      if (box) {
        countAll(*box);
        drawnTargets(*box, out, alertLayer);
      }
      return;
    }
    // A copy of the child list, so the walk does not depend on the container's own list staying
    // unchanged.
    auto kids = box->children();
    for (auto& k : kids) collect(*k, out, lists, alertLayer);
  }

  /// A screen that takes taps by position (the battle's hand): the pieces drawn in a box that takes no
  /// mouse itself are tap targets where a tap at them reaches the listening screen.
  void drawnTargets(rt::Container& box, std::vector<Candidate>& out, const rt::DisplayObject* alertLayer) {
    // A box that takes the mouse itself would receive the tap, so its pieces are not separate
    // targets.
    if (box.mouseEnabled()) return;
    const rt::DisplayObject* screen = nullptr;
    // Finds the nearest ancestor that takes the mouse and listens for clicks. Without one, a tap
    // on the pieces would do nothing that this player could use.
    for (const rt::DisplayObject* p = box.parent(); p && !screen; p = p->parent())
      if (auto* io = dynamic_cast<const rt::InteractiveObject*>(p); io && io->mouseEnabled() &&
                                                                   p->hasEventListener(rt::MouseEvent::CLICK))
        screen = p;
    if (!screen) return;
    for (const auto& k : box.children()) {
      if (!k->visible() || k->width() <= 2 || k->height() <= 2) continue;
      rt::Point p = driver_->centreOf(*k);
      // The hit must land within that screen; a pop-up lying over the piece rules it out.
      if (p.x < 0 || p.y < 0 || p.x >= 640 || p.y >= 960 || !inside(stage_->hitTarget(p.x, p.y), screen)) continue;
      // All pieces of the box share one group of weight 1, so a full hand of cards weighs no more
      // than a single plain target.
      out.push_back({k.get(), 1, inside(&box, alertLayer), &box});
    }
  }

  // Counts hidden descendants too, but not the box, which collect() has counted already.
  void countAll(const rt::Container& box) {
    for (const auto& k : box.children()) {
      ++objects_;
      if (auto* b = dynamic_cast<const rt::Container*>(k.get())) countAll(*b);
    }
  }

  // Rebuilds the list of targets and, as a side effect, the count in objects_, which is why
  // sample() calls it and ignores what it returns. Pass lists to get the scrollable areas as well.
  std::vector<Candidate> candidates(std::vector<rt::DisplayObject*>* lists = nullptr) {
    std::vector<Candidate> out;
    std::vector<rt::DisplayObject*> found;
    objects_ = 0;
    auto* k = controllers();
    const rt::DisplayObject* alertLayer = k ? app_->gameWorld()->windowContainer().getAlertWindowLayer().get() : nullptr;
    collect(*stage_, out, found, alertLayer);
    if (lists) *lists = std::move(found);
    return out;
  }

  void playOne() {
    *runningEvent = event_;
    // Of the 100 values, 50 tap a found control, 5 tap a random point, 7 press the back key, 8
    // drag and 30 move the clock. The number and order of draws must depend only on the seed and
    // the screen, or a replay drifts apart.
    std::uniform_int_distribution<int> pick(0, 99);
    const int roll = pick(rng_);
    const auto before = stackSignature();
    std::string what;
    // While this is set, onSent() files requests under this event. It must be off before time
    // moves on, or requests from timers would be blamed on the player.
    inEvent_ = true;
    eventTarget_.clear();
    eventName_.clear();
    pageAtTap_ = pageShown();
    if (roll < 50) {
      auto list = candidates();
      if (std::getenv("EXERCISE_TRACE") && std::string(std::getenv("EXERCISE_TRACE")) == "2")
        for (const auto& c : list) std::fprintf(stderr, "  candidate %s w%d%s\n", shortPath(c.object).c_str(), c.weight, c.onAlertLayer ? " alert" : "");
      if (list.empty()) {
        what = tapPoint();
      } else {
        // A group by weight, then a member of it.
        std::vector<const rt::DisplayObject*> groups;
        std::vector<int> weights;
        for (const auto& c : list) {
          auto it = std::find(groups.begin(), groups.end(), c.group);
          if (it == groups.end()) {
            groups.push_back(c.group);
            weights.push_back(c.weight);
          } else {
            // A group weighs as much as its heaviest member, not the sum: a list of fifty rows
            // still weighs 3, like one button.
            weights[static_cast<size_t>(it - groups.begin())] = std::max(weights[static_cast<size_t>(it - groups.begin())], c.weight);
          }
        }
        int total = 0;
        for (int w : weights) total += w;
        // With weights 3, 1 and 3 the draw runs from 0 to 6: 0 to 2 picks the first group, 3 the
        // second, 4 to 6 the third. For a draw of 3, the loop takes off 3, finds 0 below 1 and
        // stops at the second.
        int at = std::uniform_int_distribution<int>(0, total - 1)(rng_);
        size_t g = 0;
        for (; g + 1 < weights.size() && at >= weights[g]; ++g) at -= weights[g];
        std::vector<const Candidate*> members;
        for (const auto& c : list)
          if (c.group == groups[g]) members.push_back(&c);
        const Candidate* chosen = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(rng_)];
        // Noted before the tap. If the screen changes, check() takes it back; if not, the dialog
        // no longer counts as a way out.
        if (answers(*chosen, list)) alertAnswered_ = true;
        // The path and the name are taken before the tap, since the tap may remove the control
        // from the stage.
        eventTarget_ = pathOf(chosen->object);
        eventName_ = shortPath(chosen->object);
        what = "tap " + eventName_;
        ++r_.eventKinds["tap"];
        rt::Point p = driver_->centreOf(*chosen->object);
        driver_->tapAt(p.x, p.y);
      }
    } else if (roll < 55) {
      what = tapPoint();
    } else if (roll < 62) {
      what = "back key";
      ++r_.eventKinds["back"];
      driver_->key(rt::Keyboard::BACK);
    } else if (roll < 70) {
      what = drag();
    } else {
      const double ms = std::uniform_real_distribution<double>(0, 3000)(rng_);
      inEvent_ = false;
      what = "clock +" + std::to_string(static_cast<int>(ms)) + " ms";
      ++r_.eventKinds["clock"];
      // Remembered before the clock moves, so a breach during the jump has this event as the last
      // of its lead-up.
      remember(what);
      step(ms);
      return;
    }
    inEvent_ = false;
    // The player's own page change, made by the event itself: replies asked for before it are late from now.
    if (stackSignature() != before) ++navEpoch_;
    // Requests of this event get the number after its own page change. If a tap asks and also
    // moves the pages from epoch 4 to 5, its request is filed under 5 and turns late only at 6.
    for (auto& s : sent_)
      if (s.origin == event_ && s.epoch == UINT64_MAX) s.epoch = navEpoch_;
    remember(what);
    step(kFrameMs);
    // Counts the page on show one frame after the event. Clock jumps return earlier and are not
    // counted.
    ++r_.pages[topTag()];
  }

  /// What a tap can change that a player sees: the pages, the pop-ups and alerts, what can be tapped.
  std::vector<const void*> screenSignature(size_t tappable) {
    // The null between the pop-ups and the alerts keeps an object that moves from one layer to the
    // other from giving the same list. The number of targets is stored as a pointer only so that
    // it can be compared along with the rest.
    auto sig = stackSignature();
    if (auto* w = app_->gameWorld()) {
      for (const auto& k : w->windowContainer().getPopWindowContainer()->children()) sig.push_back(k.get());
      sig.push_back(nullptr);
      for (const auto& k : w->windowContainer().getAlertWindowLayer()->children()) sig.push_back(k.get());
    }
    sig.push_back(reinterpret_cast<const void*>(tappable));
    return sig;
  }

  std::string tapPoint() {
    const double x = std::uniform_real_distribution<double>(0, 640)(rng_);
    const double y = std::uniform_real_distribution<double>(0, 960)(rng_);
    // A tap that hits nothing leaves the target empty, and what it sends is then left out of the
    // double-send check.
    if (auto* hit = stage_->hitTarget(x, y)) {
      eventTarget_ = pathOf(hit);
      eventName_ = shortPath(hit);
    }
    ++r_.eventKinds["point"];
    driver_->tapAt(x, y);
    return "tap at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  }

  // Drags a random scrollable area by up to 400 pixels, three times out of four vertically. The
  // press and the six moves each take a frame, so the client sees a movement and not a jump.
  std::string drag() {
    std::vector<rt::DisplayObject*> lists;
    candidates(&lists);
    ++r_.eventKinds["drag"];
    if (lists.empty()) return "drag (no list)";
    rt::DisplayObject* list = lists[std::uniform_int_distribution<size_t>(0, lists.size() - 1)(rng_)];
    rt::Point p = driver_->centreOf(*list);
    const bool vertical = std::uniform_int_distribution<int>(0, 3)(rng_) != 0;
    const double d = std::uniform_real_distribution<double>(-400, 400)(rng_);
    const double dx = vertical ? 0 : d, dy = vertical ? d : 0;
    // The name and the centre are taken before the clock moves. The list itself is not used after
    // this, as it may leave the stage during the drag.
    const std::string what = "drag " + shortPath(list) + " by " + std::to_string(static_cast<int>(d));
    inEvent_ = false;
    driver_->moveTo(p.x, p.y);
    driver_->press(p.x, p.y);
    step(kFrameMs);
    for (int i = 1; i <= 6; ++i) {
      driver_->moveTo(p.x + dx * i / 6, p.y + dy * i / 6);
      step(kFrameMs);
    }
    // Off during the moves, because the frames between them run timers and replies. On again for
    // the release, so what the release sends belongs to this event.
    inEvent_ = true;
    driver_->release(p.x + dx, p.y + dy);
    return what;
  }

  void remember(const std::string& what) {
    lead_.push_back("#" + std::to_string(event_) + " t=" + std::to_string(static_cast<int64_t>(loop_.now())) + " " + what);
    if (lead_.size() > kLeadEvents) lead_.pop_front();
    if (std::getenv("EXERCISE_TRACE")) std::fprintf(stderr, "EVENT %s [page %s]\n", lead_.back().c_str(), topTag().c_str());
  }

  // ---- The checks after every event

  void check() {
    // Judges the screen after each event. Several findings are reported once per episode, so the
    // flags and start times here carry over from one event to the next.
    auto* k = controllers();
    if (!k) return;
    // Nothing on top takes a tap, outside a passing alert, and nothing changes, for too long.
    auto list = candidates();
    // Any target outside the alert layer means the player can go on, whatever else is open.
    const bool usable = std::any_of(list.begin(), list.end(), [](const Candidate& c) { return !c.onAlertLayer; });
    // A dialog with a way out that reaches waits for the player's answer: stuck only once an answer changed nothing.
    const bool answerable =
        std::any_of(list.begin(), list.end(), [&list](const Candidate& c) { return answers(c, list); });
    auto screen = screenSignature(list.size());
    const bool changed = screen != lastScreen_;
    lastScreen_ = std::move(screen);
    if (changed) alertAnswered_ = false;
    // An alert with an OK button is a way out until it has been tapped without any change on the
    // screen. Only then does the stuck clock start, and 10 virtual seconds later it becomes a
    // breach.
    if (usable || (answerable && !alertAnswered_)) {
      stuckSince_ = -1;
      stuckReported_ = false;
    } else if (stuckSince_ < 0 || changed) {
      stuckSince_ = loop_.now();
      stuckReported_ = false;
    } else if (!stuckReported_ && loop_.now() - stuckSince_ >= kStuckMs) {
      stuckReported_ = true;
      // The middle of the 640 by 960 stage, to name in the report what lies on top.
      rt::InteractiveObject* top = stage_->hitTarget(320, 480);
      breach(Check::Stuck, "nothing on the page takes a tap and nothing changes for " +
                               std::to_string(static_cast<int>((loop_.now() - stuckSince_) / 1000)) + " s; on top: " +
                               shortPath(top) + (k->loaderController->isShowing() ? " (busy overlay up)" : "") +
                               ", page \"" + topTag() + "\"");
    }
    auto stack = stackSignature();
    if (stack != lastStack_) {
      lastStack_ = std::move(stack);
      gotOn();
    }
    // Separate from the test above: here taps may well work, but neither a request nor a page
    // change has come for five virtual minutes. The report is made once until gotOn() starts a new
    // period.
    if (!quietReported_ && loop_.now() - quietSince_ >= kNoWayOnMs) {
      quietReported_ = true;
      breach(Check::Stuck, "nothing asked of the server and no page change for " +
                               std::to_string(static_cast<int>((loop_.now() - quietSince_) / 1000)) + " s, page \"" +
                               topTag() + "\": the player cannot get on");
    }
    // The home page is the stack's root and never shows the main back button.
    auto& main = *k->mainController;
    auto* window = main.window();
    const rt::DisplayObject* home = k->menuController->window();
    // The flag is never reset, so a wrong root is reported once in a run.
    if (home && main.homeRecord() && main.homeRecord()->window.get() != home && !rootReported_) {
      rootReported_ = true;
      breach(Check::Root, "the page stack's root is \"" + main.homeRecord()->tag + "\", not the home page");
    }
    const bool atHome = home && main.shownRecord() && main.shownRecord()->window.get() == home && home->parent();
    // The back button is allowed over the home page while a pop-up is open or the busy overlay is
    // up. The flag clears as soon as the condition ends, so a later appearance counts as a new
    // breach.
    if (window && atHome && onStageAndVisible(*window->btn_back) &&
        app_->gameWorld()->windowContainer().getPopWindowChildrenNum() == 0 && !k->loaderController->isShowing()) {
      if (!rootBackReported_) {
        rootBackReported_ = true;
        breach(Check::Root, "the home page shows the main back button");
      }
    } else {
      rootBackReported_ = false;
    }
  }

  void sample() {
    candidates();
    if (std::getenv("EXERCISE_STAGE")) printStage(true);
    // The order of the columns is fixed: event, objects, timers, listeners with hooks, resident
    // MB. judgeGrowth() reads them by position.
    samples_.push_back({double(event_), double(objects_), double(loop_.timerCount()),
                        double(loop_.frameListenerCount() + loop_.phaseHookCount()), double(residentKb()) / 1024});
  }

  // EXERCISE_STAGE=1: at each sample the stage's biggest subtrees, the pools, the heap, and the components
  // that left the stage and are still alive, to tell what stays behind.
  static std::string className(const rt::DisplayObject& o) {
    int status = 0;
    // The readable name is allocated with malloc and must be freed by the caller. If it cannot be
    // made the pointer is null, the raw name is used, and freeing null does nothing.
    char* readable = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
    std::string kind = readable ? readable : typeid(o).name();
    std::free(readable);
    return kind;
  }

  // Returns the size of the subtree with its root, hidden objects included, so the total can
  // exceed objects_. Subtrees of 15 or more objects down to depth 7 are listed; deeper ones only
  // add to the counts above them.
  size_t subtree(const rt::DisplayObject& o, int depth, const std::string& path,
                 std::vector<std::pair<size_t, std::string>>& out) {
    size_t n = 1;
    if (auto* box = dynamic_cast<const rt::Container*>(&o))
      for (const auto& k : box->children()) {
        const std::string name = nameOf(*k);
        n += subtree(*k, depth + 1, path + "/" + (name.empty() ? className(*k) : name), out);
      }
    if (depth <= 7 && n >= 15) out.emplace_back(n, path);
    return n;
  }

  void watchComponents(rt::DisplayObject& o, int depth) {
    if (depth >= 2 && dynamic_cast<ulvar::Component*>(&o)) {
      auto& w = watched_[&o];
      // The key is an address, which a new object can get after an old one is freed. Comparing the
      // locked pointer shows that, and the entry is then renewed. The weak reference does not keep
      // the component alive.
      if (w.lock().get() != &o) w = o.shared_from_this();
    }
    if (auto* box = dynamic_cast<rt::Container*>(&o))
      for (const auto& k : box->children()) watchComponents(*k, depth + 1);
  }

  void printOffStage() {
    // Counted by the top of each detached tree.
    std::map<std::string, int> alive;
    for (auto it = watched_.begin(); it != watched_.end();) {
      auto p = it->second.lock();
      if (!p) {
        it = watched_.erase(it);
        continue;
      }
      // Only the top of a detached tree has neither stage nor parent, so a lost window with a
      // hundred children counts once.
      if (!p->stage() && !p->parent()) ++alive[className(*p)];
      ++it;
    }
    std::vector<std::pair<int, std::string>> top;
    for (const auto& [k, n] : alive) top.emplace_back(n, k);
    std::sort(top.rbegin(), top.rend());
    for (size_t i = 0; i < top.size() && i < 40; ++i)
      std::fprintf(stderr, "   off the stage, alive: %4d %s\n", top[i].first, top[i].second.c_str());
  }

  void printStage(bool details) {
    std::vector<std::pair<size_t, std::string>> out;
    const size_t all = subtree(*stage_, 0, "", out);
    // Equal sizes are ordered by path, which keeps the reports of two runs comparable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    const struct mallinfo2 heap = ::mallinfo2();
    auto& pools = ulvar::LPoolFactory::getInstance();
    auto* k = controllers();
    const auto* shown = k ? k->mainController->shownRecord().get() : nullptr;
    std::fprintf(stderr,
                 "stage, seed %llu event %d: %zu objects (%zu counted), %zu timers, %zu listeners, %zu hooks; %ld MB resident, "
                 "%zu MB heap; %zu packages; pools %zu free, %zu out; page %s (%s)%s, stack %zu\n",
                 static_cast<unsigned long long>(o_.seed), event_, all, objects_, loop_.timerCount(), loop_.frameListenerCount(),
                 loop_.phaseHookCount(), residentKb() / 1024, (heap.uordblks + heap.hblkhd) >> 20,
                 rt::ClassDomain::program().packageCount(), pools.pooled(), pools.handedOut(),
                 topTag().c_str(), shown ? shown->style.c_str() : "-",
                 shown && shown == k->mainController->homeRecord().get() ? " the home record" : "",
                 k ? k->mainController->windowList().size() : 0);
    if (!details) return;
    printOffStage();
    for (size_t i = 0; i < out.size() && i < 40; ++i) std::fprintf(stderr, "  %6zu %s\n", out[i].first, out[i].second.c_str());
  }

  // Works out the growth of each measure over the run and reports a breach only for a steady and
  // sizeable climb. The growth itself is recorded either way, provided two samples are left to
  // compare.
  void judgeGrowth() {
    const char* names[] = {"display objects on the stage", "timers", "frame listeners and hooks", "resident MB"};
    // The least rise that counts for each measure, in the order of the names above.
    const double floor[] = {300, 60, 60, 60};
    // The first thousand events warm the caches up.
    std::vector<std::array<double, 5>> s;
    for (const auto& x : samples_)
      if (x[0] >= 1000 || samples_.size() < 4) s.push_back(x);
    if (s.size() < 2) return;
    for (int m = 0; m < 4; ++m) {
      const double first = s.front()[m + 1], last = s.back()[m + 1];
      const double span = std::max(1.0, s.back()[0] - s.front()[0]);
      // A rise from 400 to 700 between events 1000 and 4000 gives 300 * 1000 / 3000 = 100 per
      // thousand events. The span is at least 1, so the division is always defined.
      Growth g{names[m], first, last, (last - first) * 1000 / span};
      r_.growth.push_back(g);
      // Needs four samples, and a single fall between neighbours clears it.
      bool climbing = s.size() >= 4;
      for (size_t i = 1; i < s.size() && climbing; ++i)
        if (s[i][m + 1] < s[i - 1][m + 1]) climbing = false;
      // Both limits must be passed. Objects going from 1000 to 1350 do so; from 2000 to 2500 the
      // rise is above 300 but below 30 percent, and nothing is reported.
      if (climbing && last - first > floor[m] && last > first * 1.3)
        breach(Check::Growth, std::string(names[m]) + " climb steadily: " + std::to_string(int(first)) + " → " +
                                  std::to_string(int(last)) + " (" + std::to_string(int(g.perThousand)) +
                                  " per thousand events)");
    }
  }

  void traced(const std::string& line) {
    // Kept for the message of a start that never reaches its first screen.
    lastTrace_ = line;
    if (std::getenv("EXERCISE_TRACE")) std::fprintf(stderr, "%s\n", line.c_str());
    if (line.rfind("error in ", 0) == 0) breach(Check::Crash, line);
  }

  // Every breach is counted, each distinct one is listed, and the first of each check is kept in
  // full with its lead-up and, if wanted, a picture.
  void breach(Check c, const std::string& what) {
    const size_t i = static_cast<size_t>(c);
    ++r_.breaches[i];
    std::string key = std::to_string(i + 1) + " " + what;
    // Digits are removed so that the same finding at event 12 and at event 340 gives one key. The
    // first two characters, the check's number and a space, are kept to hold the checks apart.
    key.erase(std::remove_if(key.begin() + 2, key.end(), [](char ch) { return ch >= '0' && ch <= '9'; }), key.end());
    if (seenKeys_.insert(key).second) r_.distinct.emplace_back(event_, std::to_string(i + 1) + " " + what);
    if (r_.first[i]) return;
    Breach b;
    b.check = c;
    b.seed = o_.seed;
    b.event = event_;
    b.what = what;
    // A breach raised while a tap is being handled comes before remember() has stored that tap, so
    // the lead-up then ends with the event before it.
    b.lead.assign(lead_.begin(), lead_.end());
    if (o_.screenshots && r_.started)
      b.screenshot = screens::save(*stage_, std::string("exercise_") + modeName(o_.mode) + "_seed" + std::to_string(o_.seed) +
                                                "_check" + std::to_string(i + 1));
    r_.first[i] = std::move(b);
  }

  Options o_;
  Result r_;
  std::mt19937_64 rng_;
  std::mt19937_64 serverRng_;
  // The order of these members matters. The server is built on the loop, and members go in reverse
  // order, so the client, the players and the server are gone before the stage and the loop.
  rt::Loop loop_{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage_ = rt::Stage::create();
  testsupport::DevWorld dev_;
  fs::path storage_;
  std::string sid_;
  std::shared_ptr<App> app_;
  std::unique_ptr<testsupport::SignInPlayer> player_;
  std::unique_ptr<screens::ScreenDriver> driver_;
  WatchedLink* link_ = nullptr;
  // Baselines in the order client sent, server read, server written, client read.
  std::array<uint64_t, 4> linkBase_{};
  bool roleEntered_ = false;
  std::string lastTrace_;

  int event_ = -1;
  bool inEvent_ = false;
  std::string eventTarget_;
  std::string eventName_;
  std::weak_ptr<const tarvek::WindowData> pageAtTap_;
  // Grows by one with each event whose own handling changed the page stack; changes during the
  // frame or clock jump after it do not count.
  uint64_t navEpoch_ = 0;
  std::vector<Sent> sent_;
  // Set only while a batch of replies is being handled.
  std::optional<Sent> replyOrigin_;
  std::vector<const void*> beforeDispatch_;
  std::vector<std::string> lateCodes_;
  std::deque<std::string> lead_;
  // When the current stretch without a way on began, in virtual time; -1 while there is one.
  double stuckSince_ = -1;
  double quietSince_ = 0;
  bool quietReported_ = false;
  std::vector<const void*> lastStack_;
  std::vector<const void*> lastScreen_;
  bool stuckReported_ = false;
  /// A button of a dialog on the alert layer was tapped and the screen has not changed since.
  bool alertAnswered_ = false;
  bool rootBackReported_ = false;
  bool rootReported_ = false;
  size_t objects_ = 0;
  std::vector<std::array<double, 5>> samples_;
  std::map<const void*, std::weak_ptr<rt::DisplayObject>> watched_;
  std::set<std::string> seenKeys_;
};

}  // namespace

namespace {

// A run's result crosses from the child process as lines of tab-separated fields.
std::string clean(std::string s) {
  // Tabs and line breaks separate fields and records, so one inside a text would shift everything
  // after it.
  std::replace(s.begin(), s.end(), '\t', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// Mode and seed are not written, because the parent knows them. Each "first" line must come before
// its "lead" lines, since the reader attaches those to a breach it already has.
std::string serialise(const Result& r) {
  std::ostringstream o;
  o << "run\t" << r.started << '\t' << r.eventsPlayed << '\t' << r.repliesHeld << '\t' << r.repliesDropped << '\t'
    << r.unsettled << '\t' << clean(r.startFailure) << '\n';
  for (size_t c = 0; c < kChecks; ++c) {
    o << "count\t" << c << '\t' << r.breaches[c] << '\n';
    if (!r.first[c]) continue;
    const Breach& b = *r.first[c];
    o << "first\t" << c << '\t' << b.event << '\t' << clean(b.screenshot) << '\t' << clean(b.what) << '\n';
    for (const auto& l : b.lead) o << "lead\t" << c << '\t' << clean(l) << '\n';
  }
  for (const auto& g : r.growth) o << "growth\t" << g.first << '\t' << g.last << '\t' << g.perThousand << '\t' << clean(g.what) << '\n';
  for (const auto& [k, n] : r.eventKinds) o << "kind\t" << n << '\t' << clean(k) << '\n';
  for (const auto& [k, n] : r.pages) o << "page\t" << n << '\t' << clean(k) << '\n';
  for (const auto& [e, w] : r.distinct) o << "distinct\t" << e << '\t' << clean(w) << '\n';
  return o.str();
}

// Empty fields are kept, so a line with n tabs gives n + 1 fields. Even an empty line gives one,
// which makes the first field always present.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t tab = line.find('\t', at);
    out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return out;
    at = tab + 1;
  }
}

// Rebuilds a result from the child's lines. The caller sets the seed beforehand, as breaches copy
// it from there. Lines with an unknown first field or too few fields are ignored, and empty text
// from a child that died leaves the result as it was.
void deserialise(const std::string& text, Result& r) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto f = fields(line);
    if (f[0] == "run" && f.size() >= 7) {
      r.started = f[1] == "1";
      r.eventsPlayed = std::stoi(f[2]);
      r.repliesHeld = std::stoi(f[3]);
      r.repliesDropped = std::stoi(f[4]);
      r.unsettled = std::stoi(f[5]);
      r.startFailure = f[6];
    } else if (f[0] == "count" && f.size() >= 3) {
      r.breaches[std::stoul(f[1])] = std::stoi(f[2]);
    } else if (f[0] == "first" && f.size() >= 5) {
      Breach b;
      b.check = static_cast<Check>(std::stoul(f[1]));
      b.seed = r.seed;
      b.event = std::stoi(f[2]);
      b.screenshot = f[3];
      b.what = f[4];
      r.first[std::stoul(f[1])] = std::move(b);
    } else if (f[0] == "lead" && f.size() >= 3) {
      // A lead line without its breach is dropped.
      if (auto& b = r.first[std::stoul(f[1])]) b->lead.push_back(f[2]);
    } else if (f[0] == "growth" && f.size() >= 5) {
      r.growth.push_back({f[4], std::stod(f[1]), std::stod(f[2]), std::stod(f[3])});
    } else if (f[0] == "kind" && f.size() >= 3) {
      r.eventKinds[f[2]] = std::stoi(f[1]);
    } else if (f[0] == "distinct" && f.size() >= 3) {
      r.distinct.emplace_back(std::stoi(f[1]), f[2]);
    } else if (f[0] == "page" && f.size() >= 3) {
      r.pages[f[2]] = std::stoi(f[1]);
    }
  }
}

// The inner block ends the Exerciser before the services are reset the second time, so its
// destructor can still reach them. The result is a copy and outlives it.
Result playHere(const Options& options) {
  rt::resetServices();
  Result result;
  {
    Exerciser e(options);
    result = e.play();
  }
  rt::resetServices();
  return result;
}

}  // namespace

// Standard output is flushed before the fork because text still in the buffers would be copied
// into the child and printed twice.
Result exercise(const Options& options) {
  // Each run in a process of its own: nothing an earlier run left in the process changes a later one, so a
  // seed replays the same whatever ran before it, and a crash ends only its run.
  std::fflush(nullptr);
  int out[2];
  // EXERCISE_INPROCESS=1 keeps the run in this process, for a heap profiler that does not follow forks.
  if (std::getenv("EXERCISE_INPROCESS") || ::pipe(out) != 0) return playHere(options);
  // A shared mapping stays readable after the child is killed, unlike anything the child had yet
  // to send through the pipe. It starts as zero, which is what the parent finds if the child dies
  // before its first event.
  auto* shared = static_cast<volatile long*>(
      ::mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (shared != MAP_FAILED) runningEvent = shared;
    Result r = playHere(options);
    const std::string text = serialise(r);
    // A write to a pipe may take only part of the text, so it goes on from where the last one
    // stopped. On an error the rest is given up.
    for (size_t at = 0; at < text.size();) {
      ssize_t n = ::write(out[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    ::close(out[1]);
    int status = 0;
#if TARVEK_ADDRESS_SANITIZER
    // The leak checker's report is this run's to give before the process goes.
    if (__lsan_do_recoverable_leak_check()) status = 23;
#endif
    // The buffers are flushed by hand because the immediate exit below skips that, along with exit
    // handlers and static destructors inherited from the parent.
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  // The parent has closed its own write end, otherwise this would never see the end of the data.
  // It reads everything before waiting for the child: a result larger than the pipe's buffer would
  // block the child, and both would wait for ever.
  for (;;) {
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Result r;
  // Set before the text is read, so that even a child that sent nothing gives a result that names
  // its run.
  r.mode = options.mode;
  r.seed = options.seed;
  deserialise(text, r);
  const long at = shared != MAP_FAILED ? *shared : -1;
  if (shared != MAP_FAILED) ::munmap(const_cast<long*>(shared), sizeof(long));
  // A run that found breaches still exits with 0. Anything else means it was killed or ended with
  // an error status, for instance 23 for leaks, where the full result has arrived as well.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Breach b;
    b.check = Check::Crash;
    b.seed = options.seed;
    b.event = static_cast<int>(at);
    b.what = WIFSIGNALED(status) ? "the client died of signal " + std::to_string(WTERMSIG(status))
                                 : "the run ended with status " + std::to_string(WEXITSTATUS(status)) +
                                       (WEXITSTATUS(status) == 23 ? " (leaks reported)" : " (a sanitizer report)");
    ++r.breaches[0];
    // If the child already reported a crash breach of its own, that one stays as the first, and
    // this one only adds to the count.
    if (!r.first[0]) r.first[0] = std::move(b);
  }
  return r;
}

}  // namespace exerciser
