/*
 * Types a story text into a panel tick by tick and hands control on once it is complete. The
 * constructor starts the timer; tick lengthens the text until complete stops it, and the skip
 * button goes straight to complete. What follows depends on the type set through contentType: the
 * opening text raises a flag on the guide controller and may resume a battle, while the closing
 * text shuts the fight down and opens the main window. The object must be owned by a shared_ptr,
 * because complete takes one to itself.
 */
#include "module/guide/GuideMovie.h"

#include "container/ControllerContainer.h"
#include "module/fight/FightController.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/guide/GuideConstant.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/guide/GuideText.h"
#include "module/main/MainController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/text/Utf16.h"

namespace tarvek {

namespace {
constexpr double kPanelWidth = 600;
constexpr double kPanelHeight = 440;

// The skip button, drawn: a plate with a double arrow (the art brings no button).
std::shared_ptr<rt::Sprite> drawnSkip() {
  auto b = std::make_shared<rt::Sprite>();
  b->setName("btn");
  rt::Graphics& g = b->graphics();
  g.beginFill(0x5A3A1A, 0.9);
  g.drawRoundRect(0, 0, 120, 50, 16);
  g.endFill();
  g.beginFill(0xFFFCCC, 1);
  for (double x : {38.0, 62.0}) {
    g.moveTo(x, 12);
    g.lineTo(x + 20, 25);
    g.lineTo(x, 38);
    g.lineTo(x, 12);
  }
  g.endFill();
  b->setButtonMode(true);
  return b;
}
}  // namespace

GuideMovie::GuideMovie(std::shared_ptr<rt::Container> panel, ControllerContainer* controllers, std::string talk)
    : panel_(std::move(panel)), controllers_(controllers), talk_(std::move(talk)), units_(rt::utf16::length(talk_)) {
  if (!panel_) panel_ = std::make_shared<rt::Sprite>();
  addChild(panel_);
  content_ = guidetext::field(*panel_, "content", kTextSize, 30, 30, kPanelWidth - 60, kPanelHeight - 110);
  btn_ = std::dynamic_pointer_cast<rt::Sprite>(panel_->getChildByName("btn"));
  if (!btn_) {
    btn_ = drawnSkip();
    btn_->setX(kPanelWidth - 150);
    btn_->setY(kPanelHeight - 70);
    panel_->addChild(btn_);
  }
  btn_->setVisible(false);
  btn_->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) {
    if (btn_->visible()) complete();
  });
  timer_ = rt::Loop::current().setInterval(kTickMs, [this] { tick(); });
}

// The timer callback holds a bare this, so a timer still running has to be cleared here. The loop
// may already be gone at shutdown, hence the hasCurrent test.
GuideMovie::~GuideMovie() {
  if (timer_ && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(timer_);
}

void GuideMovie::contentType(int type) {
  type_ = type;
  if (type_ == GuideConstant::GUIDE_MOVIE_END) onShowBtn();
}

void GuideMovie::onShowBtn() { btn_->setVisible(true); }

void GuideMovie::tick() {
  // Completion comes one tick after the last character: three units show at 150, 300 and 450 ms
  // and complete at 600. An empty text completes on the first tick.
  if (position_ >= units_) return complete();
  ++position_;
  content_->setText(rt::utf16::slice(talk_, 0, position_));
}

void GuideMovie::complete() {
  // The step played from here may take this panel away.
  auto self = shared_from_this();
  if (timer_) rt::Loop::current().clearTimer(timer_);
  timer_ = 0;
  position_ = 0;
  content_->setText(talk_);
  GuideController* guide = controllers_ ? controllers_->guideContriller : nullptr;
  FightPlayerController* player = controllers_ ? controllers_->fightPlayerController : nullptr;
  if (type_ != GuideConstant::GUIDE_MOVIE_END) {
    ++completions_;
    if (!guide) return;
    // Set before the ready test, so the guide can see that the text is done even when the battle
    // is not ready yet.
    guide->guideMovieEnd = true;
    if (!guide->guideFightReady) return;  // the panel stays, whole, until the next step takes it away
    if (player && player->state() != "close") player->show();
    // Step 2 comes at the later of the text's end and its count: only a battle held at the count plays it now.
    if (guide->heldAtCount()) guide->play();
    return;
  }
  if (completions_++ > 0) return;  // the closing text completes once
  if (player) player->setActionInterrupted(false);
  if (controllers_ && controllers_->fightController) controllers_->fightController->close();
  if (guide) guide->dispatchGuideEvent(GuideEvent::GUIDE_MOVIE_END);
  openMain();
}

void GuideMovie::openMain() {
  if (!controllers_ || !controllers_->mainController) return;
  GuideController* guide = controllers_->guideContriller;
  // Captures the guide pointer instead of this, so the callback does not need the panel to be
  // alive when it runs.
  controllers_->mainController->showWindow(rt::Handler([guide](const rt::Args&) {
    if (guide) guide->startAfterPrologue();
  }));
}

void GuideMovie::dispose() {
  if (timer_) rt::Loop::current().clearTimer(timer_);
  timer_ = 0;
  if (panel_ && panel_->parent()) removeChild(panel_.get());
}

}  // namespace tarvek
