#pragma once
// The self-updater: asks the update server whether this package is current and, when it is not, makes the
// player take the update: the question, the download with its progress, the patch, the check and install.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"
#include "update/IUpdateInterface.h"
#include "util/WebRequestUtil.h"

namespace tarvek {

namespace update {
class LoadView;
class UpdateAlert;
}  // namespace update

class Tarvek_Update : public IUpdateInterface {
public:
  static constexpr const char* APK_STORAGE_LOCATION_IN_SD = "/mirsk/mirsk.apk";
  static constexpr const char* PATCH_STORAGE_LOCATION_IN_SD = "/mirsk/mirsk.patch";
  static constexpr const char* kPackage = "assets/update.pkg";

  static constexpr const char* kQueryFailText = "获取服务器列表失败，检查网络，点击屏幕再次获取";
  static constexpr const char* kUpdatingTip = "正在更新软件...";
  static constexpr const char* kDownloadingTip = "正在下载软件...";
  static constexpr const char* kInstallingTip = "正在安装软件...";
  static constexpr const char* kInstallFailTip = "安装软件失败！";
  static constexpr const char* kQuestionLine = "当前游戏需要更新后才能进入游戏。请点击更新按钮进行更新。";
  static constexpr const char* kWifiLine = "推荐使用WLAN下载，是否继续下载？";
  static constexpr const char* kNoWifiLine = "推荐使用WLAN下载，检测到您当前WLAN还未打开或连接，是否继续下载？";
  /// A failed download or write: closing the alert downloads again.
  static constexpr const char* kDownloadFailText = "下载软件失败，请检查网络，点击屏幕重新下载";
  /// A failed patch or check: closing the alert downloads the same offer again.
  static constexpr const char* kInstallFailText = "安装软件失败，点击屏幕重新下载";
  /// The offer failed kMaxInstallTries times: closing the alert asks the update server again.
  static constexpr const char* kCannotInstallText = "更新无法安装，点击屏幕重新检查更新";
  static constexpr int kMaxInstallTries = 3;

  static constexpr double kQueryTimeoutMs = WebRequestUtil::kTimeoutMs;
  static constexpr double kInstallStepMs = 200;
  /// The total taken when a download does not say its length (12 MiB).
  static constexpr double kAssumedTotal = 12582912;

  enum class State { Idle, Querying, Asking, Downloading, Patching, Installing, Handed };

  Tarvek_Update();
  ~Tarvek_Update() override;

  /// Also takes an update staged by the previous run, and marks a storage folder the app makes.
  void init(const std::string& updateGateway, std::function<bool()> testWifiFunc) override;
  void startUpdate(const rt::Handler& callback, ControllerContainer* controllerContainer) override;

  /// Channels whose platforms update the app themselves (a setting of those channels' builds).
  static std::vector<std::string>& selfUpdatingChannels();
  /// The query address: platform, then params with the version, each value percent-encoded in full.
  static std::string queryUrl(const std::string& gateway, const std::string& platformId, const std::string& version);
  /// The progress text of entry index (from 0) of count.
  static std::string progressText(size_t index, size_t count, int percent);
  /// The bar step for loaded of total bytes (no total: kAssumedTotal).
  static int percentOf(double loaded, double total);

  State state() const { return state_; }
  /// Null until first shown.
  update::LoadView* loadView() const { return loadView_.get(); }
  /// Null when the question is not up.
  update::UpdateAlert* question() const;

private:
  struct Entry {
    std::string url;
    std::string target;
  };

  void sendQuery();
  void queryAnswered(const rt::Value& reply);
  void queryUnanswered();
  void queryFailed(const std::string& why);
  void retryQuery();
  void ask(bool wifi);
  void showLoadView(const std::string& tip);
  void okTapped();
  void startDownloads();
  void downloadNext();
  void downloaded(std::vector<uint8_t> bytes);
  void progress(double loaded, double total);
  void downloadFailed(const std::string& why);
  void downloadsDone();
  void applyPatch();
  void patchAnswered(int data);
  void installStep();
  void install();
  void installAnswered(int data);
  void installFailed(const std::string& why);
  void stopAnimation();
  void queueAlert(const char* text, void (Tarvek_Update::*onClose)());
  void loadArt(std::function<void()> then);

  std::string updateGateway_;
  std::function<bool()> testWifi_;
  ControllerContainer* controllers_ = nullptr;
  rt::Handler callback_;
  bool needDownloadCompleteApk_ = false;
  std::string resourceUrl_;
  std::vector<Entry> downloadList_;
  size_t downloadIndex_ = 0;
  void (Tarvek_Update::*downloadDone_)() = nullptr;
  WebRequestUtil query_{"update query"};
  rt::TimerId installTimer_ = 0;
  int failedInstalls_ = 0;  // of the offer the last query answered
  State state_ = State::Idle;
  std::shared_ptr<update::LoadView> loadView_;
  std::shared_ptr<update::UpdateAlert> question_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
