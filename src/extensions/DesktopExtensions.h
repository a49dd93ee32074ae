#pragma once
// Stand-ins for the native extensions a desktop has none of: the publisher SDK starts and signs in at once
// (the session id of the build setting, or TARVEK_SESSION_ID), its exit dialog ends the app, and the push
// service records its calls; the installer is DesktopInstaller.
#include <memory>

namespace rt {
class RecordingExtension;
}

namespace tarvek {

class DesktopExtensions {
public:
  /// Registers the stand-ins; every later context of those ids is one of them.
  static void install();
  /// The contexts made so far (null before the first); for tests and traces.
  static std::shared_ptr<rt::RecordingExtension> sdk();
  static std::shared_ptr<rt::RecordingExtension> push();
  /// The session id the SDK stand-in answers with.
  static std::string sessionId();
};

}  // namespace tarvek
