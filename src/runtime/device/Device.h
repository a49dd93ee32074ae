#pragma once
// What the client asks of the device: its system's name, keeping the screen on, leaving the app, the clipboard.
#include <string>
#include <string_view>

namespace rt {

class Device {
public:
  /// The operating system's name and version ("Linux 6.1.0-18-amd64"); a stand-in can replace it.
  static std::string osName();
  /// Replaces the reported name (a device stand-in, or tests of per-system behaviour); empty restores it.
  static void setOsName(std::string name);

  /// Keeps the screen from dimming and locking while on.
  static void setKeepAwake(bool on);
  static bool keepAwake();

  /// Ends the app: the loop quits and the front end exits with the code.
  static void exit(int code = 0);
  static bool exitRequested();
  static int exitCode();
  /// Forgets a requested exit (tests).
  static void resetExit();
};

/// The system clipboard's text; without a window (headless) nothing is kept.
class Clipboard {
public:
  static std::string text();
  static void setText(std::string_view text);
};

}  // namespace rt
