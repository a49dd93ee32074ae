#pragma once
// Plays the sign-in as a person would, through the stage's hit test: taps start once the server list is
// shown, types a role name and enters it when role creation opens, and plays a new player's prologue by
// tapping what each tutorial step points at (the dialogue, the hole, where the hand points, the skip button). Polled from a run loop's predicate, so
// it serves a headless test on a virtual clock and a real run alike.
#include <functional>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
}

namespace tarvek {
class tarvek;
}

namespace testsupport {

class SignInPlayer {
public:
  /// A step still shown this long after its tap is tapped again.
  static constexpr double kRetapMs = 400;
  /// Where the hand art points, from its top left.
  static constexpr double kFingertip = 6;

  SignInPlayer(rt::Stage& stage, tarvek::tarvek& app, std::string roleName = "关羽云长");

  /// Does what a player would do now; true once the main window is shown.
  bool poll();
  /// The login screen shows the server list (state 2) and waits for the start tap.
  bool loginReady() const;
  bool roleCreationOpen() const;
  bool mainWindowShown() const;
  /// What it did, in order ("start", "role 关羽云长").
  const std::vector<std::string>& actions() const { return actions_; }
  /// Taps at the centre of a display object; false when something else takes the hit.
  bool tap(rt::DisplayObject& target);

  /// Taps what the tutorial step now shown asks for; true when it tapped. A step that stays (a hand card not
  /// dealt yet) is tapped again after a while.
  bool playTutorialStep();
  /// Called with the step's number right before its first tap (for screenshots).
  std::function<void(int step)> beforeStepTap;

  /// Only watches: the test taps itself.
  bool watchOnly = false;

private:
  rt::Stage& stage_;
  tarvek::tarvek& app_;
  std::string roleName_;
  bool started_ = false;
  bool entered_ = false;
  std::vector<std::string> actions_;
  int tappedStep_ = 0;
  double tappedAt_ = 0;
};

}  // namespace testsupport
