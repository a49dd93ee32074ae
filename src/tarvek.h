#pragma once
// The application class: the root display object. It keeps the device awake, follows the app into the
// background and back, owns the back key and drives start-up as one chain of completions, from path
// resolution to the login to the game server.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orvel/core/interfaces/INetworkServerManager.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Bitmap;
class Event;
class KeyboardEvent;
}

namespace ulvar {
class embed;
class UrlTransfer;
}

namespace tarvek {

class IUpdateInterface;
class PlatformInterface;
class TarvekGameWorld;

class tarvek : public rt::Sprite {
public:
  static constexpr const char* kPlatformLogo = "platform_logo.png";
  static constexpr const char* kGameLogo = "icons/logo.png";
  /// The font package `embed`.
  static constexpr const char* kFontPackage = "assets/embed.pkg";
  static constexpr double kForegroundFps = 30;
  static constexpr double kBackgroundFps = 0.01;
  /// Shown when the publisher SDK does not start; a tap starts it again.
  static constexpr const char* kSdkFailedText = "平台初始化失败，点击屏幕重试";

  /// What a build fixes, and what tests replace.
  struct Settings {
    std::string platformId;
    std::string entryUrl;
    std::string updateUrl;
    /// The two bases of path resolution; both empty: the app's own directories.
    std::string storageDir;
    std::string installedDir;
    /// The publisher platform; by default the Zemra adapter.
    std::function<std::shared_ptr<PlatformInterface>()> makePlatform;
    /// The game server connection; by default a socket on the loop.
    std::function<std::unique_ptr<orvel::INetworkServerManager>()> makeConnection;
    /// The build's values (platform id, addresses) and the app's directories.
    static Settings fromBuild();
  };

  /// Keep-awake on and the lifecycle listeners set; start-up begins once the object is on the stage.
  explicit tarvek(Settings settings = Settings::fromBuild());
  ~tarvek() override;

  TarvekGameWorld* gameWorld() const { return world_.get(); }
  /// The logo on screen now: none, the platform's or the game's.
  enum class Logo { None, Platform, Game };
  Logo logoShown() const { return logo_; }
  /// The step start-up has reached (for tests and traces).
  enum class Step { Created, Started, FontRegistered, SdkReady, Preloaded, SigningIn, LoggingIn, Ended };
  Step step() const { return step_; }
  /// Start-up stopped for good (a package missing); the text says why.
  const std::string& stopReason() const { return stopReason_; }

  /// Fits the design area to the screen: aspect kept, the alignment rule, the kit's scale factors 1.
  static void setupStage(rt::Stage& stage);

private:
  void start();
  void onAddedToStage();
  void onActivate();
  void onDeactivate();
  void onKeyDown(rt::KeyboardEvent& e);

  // The chain, one function per step.
  void setupPaths();
  void setupPlatform();
  void setupPush();
  void createUpdater();
  void startPush();
  void showPlatformLogo();
  void platformLogoLoaded(const std::shared_ptr<rt::Bitmap>& logo);
  void loadFont();
  void fontLoaded(bool ok);
  void installBackKey();
  void initSdk();
  void sdkFailed(int code);
  void sdkReady();
  void gameLogoLoaded(const std::shared_ptr<rt::Bitmap>& logo);
  void preloaded();
  void startUpdater();
  void updaterDone();
  void signedIn(const std::string& userId, const std::string& host, int port, const std::string& authCode);

  /// Reads an image file and decodes it; done(null) when it cannot be had.
  void loadImage(const std::string& location, std::function<void(std::shared_ptr<rt::Bitmap>)> done);
  void showLogo(const std::shared_ptr<rt::Bitmap>& logo, Logo kind);
  void removeLogo();
  /// Ends start-up with a message: without its packages the client cannot go on.
  void stopStartUp(const std::string& reason);

  Settings settings_;
  Step step_ = Step::Created;
  Logo logo_ = Logo::None;
  std::shared_ptr<rt::Bitmap> logoBitmap_;
  std::shared_ptr<ulvar::embed> font_;
  std::unique_ptr<TarvekGameWorld> world_;
  std::shared_ptr<IUpdateInterface> updater_;
  std::unique_ptr<ulvar::UrlTransfer> transfer_;
  std::shared_ptr<rt::Sprite> sdkAlert_;
  std::string stopReason_;
  bool started_ = false;
  bool backKeyInstalled_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
