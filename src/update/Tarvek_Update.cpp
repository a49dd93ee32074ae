/*
 * Takes the application from the version query to a package handed to the installer. An answer
 * that calls for an update leads to a question, the download, patching when only a patch was
 * fetched, a check of the package and the installer. Each step starts the next from its callback,
 * and state_ records the stage reached. Failures open an alert whose closing starts the query or
 * the downloads again. init must run before startUpdate, since the query uses the gateway it
 * stores.
 */
#include "update/Tarvek_Update.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "BuildSettings.h"
#include "container/ControllerContainer.h"
#include "extensions/CommonExtension.h"
#include "extensions/DesktopInstaller.h"
#include "layouts/update/LoadView.h"
#include "layouts/update/UpdateAlert.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Json.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "update/UpdatePackage.h"
#include "util/FileStreamUtil.h"
#include "util/SoftwareUtil.h"

namespace tarvek {

namespace {

// rfind from position 0 can match only at the start, so it acts as a prefix test.
bool isWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::vector<std::string> channelsOfBuild() {
  std::vector<std::string> out;
  std::string all = build::selfUpdatingChannels;
  size_t from = 0;
  while (from < all.size()) {
    size_t to = all.find(',', from);
    if (to == std::string::npos) to = all.size();
    // Empty entries are dropped: "a,,b" gives a and b.
    if (to > from) out.push_back(all.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string>& Tarvek_Update::selfUpdatingChannels() {
  static std::vector<std::string> ids = [] {
    // The reset assigns to the same list, so references handed out earlier stay valid and see the
    // build's channels again.
    rt::addServiceReset([] { selfUpdatingChannels() = channelsOfBuild(); });
    return channelsOfBuild();
  }();
  return ids;
}

Tarvek_Update::Tarvek_Update() = default;

Tarvek_Update::~Tarvek_Update() {
  // Ended first, so that callbacks still pending find the updater gone. The timer's callback holds
  // a bare pointer without that check, so the timer has to be cleared as well, provided a loop
  // still exists.
  alive_.end();
  if (installTimer_ && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(installTimer_);
  if (state_ == State::Downloading) FileStreamUtil::closeDownload();
}

void Tarvek_Update::init(const std::string& updateGateway, std::function<bool()> testWifiFunc) {
  updateGateway_ = updateGateway;
  testWifi_ = std::move(testWifiFunc);
  FileStreamUtil::ensureStorageRoot({DesktopInstaller::kStagingFolder, DesktopInstaller::kPackageFolder});
  DesktopInstaller::takeStagedPackage();
  // What the servers are told from now on is the version of the package in use.
  SoftwareUtil::setPackageVersionReader(&DesktopInstaller::installedVersion);
}

// The container is kept as a bare pointer and must outlive the updater's use of it. Null is
// accepted: the art is then not loaded and alerts are only traced.
void Tarvek_Update::startUpdate(const rt::Handler& callback, ControllerContainer* controllerContainer) {
  callback_ = callback;
  controllers_ = controllerContainer;
  const auto& skip = selfUpdatingChannels();
  // A platform in this list skips the query, and the callback runs at once, within this call.
  if (std::find(skip.begin(), skip.end(), PlatformInterfaceManager::platformId) != skip.end()) {
    callback_.execute();
    return;
  }
  sendQuery();
}

std::string Tarvek_Update::queryUrl(const std::string& gateway, const std::string& platformId,
                                    const std::string& version) {
  // The version travels inside a JSON object, percent-encoded as the params value. The platform
  // parameter is joined with "&" when the gateway already has a query, otherwise with "?".
  rt::Value params = rt::Value::object();
  params.set("version", version);
  return gateway + (gateway.find('?') == std::string::npos ? "?" : "&") + "platform=" + WebRequestUtil::percentEncode(platformId) +
         "&params=" + WebRequestUtil::percentEncode(rt::toJson(params));
}

void Tarvek_Update::sendQuery() {
  state_ = State::Querying;
  rt::trace("update: asking whether this package is current");
  query_.requestWebData(
      queryUrl(updateGateway_, PlatformInterfaceManager::platformId, SoftwareUtil::getSoftwareVer()),
      rt::Handler(this, &Tarvek_Update::queryAnswered).ownedBy(alive_),
      rt::Handler(this, &Tarvek_Update::queryUnanswered).ownedBy(alive_));
}

void Tarvek_Update::queryAnswered(const rt::Value& reply) {
  const rt::Value data = reply.get("data");
  if (!data.isObject()) return queryFailed("the reply has no data");
  if (!data.get("need_update").toBoolean()) {
    state_ = State::Idle;
    callback_.execute();
    return;
  }
  // Each answer that calls for an update allows a full set of install tries again, also after the
  // last alert of installFailed led back to the query.
  failedInstalls_ = 0;
  needDownloadCompleteApk_ = data.get("need_download_complete_apk").toBoolean();
  resourceUrl_ = data.get("resource_url").toString();
  // Checked before anything is shown, so a bad address ends in the retry alert and not in a failed
  // download.
  if (!isWeb(resourceUrl_)) return queryFailed("resource_url is not an http or https address");
  // Tested before the art loads, so the question tells the connection as it was when the answer
  // came. Without a test function it counts as no Wi-Fi.
  const bool wifi = testWifi_ && testWifi_();
  loadArt([this, wifi] { ask(wifi); });
}

void Tarvek_Update::queryUnanswered() { queryFailed("no reply, a failed status or not JSON"); }

// Missing replies and unusable ones meet here. Closing the alert sends the query again, with no
// limit on the number of tries.
void Tarvek_Update::queryFailed(const std::string& why) {
  rt::trace("update: query failed: " + why);
  queueAlert(kQueryFailText, &Tarvek_Update::retryQuery);
}

void Tarvek_Update::retryQuery() { sendQuery(); }

void Tarvek_Update::loadArt(std::function<void()> then) {
  // Without a loader the next step runs directly. Otherwise it waits for the loader's callback,
  // whose value is not looked at.
  LoaderController* loader = controllers_ ? controllers_->loaderController : nullptr;
  if (!loader) return then();
  rt::LifetimeRef alive = alive_;
  loader->loadUrl(kPackage, rt::Handler([alive, then](const rt::Value&) {
    if (!alive.expired()) then();
  }));
}

void Tarvek_Update::showLoadView(const std::string& tip) {
  // Created once and reused by each stage; the lines below set text and bar back, so a new stage
  // starts at 1%.
  if (!loadView_) {
    loadView_ = ulvar::make<update::LoadView>();
    loadView_->setHeight(960);
  }
  loadView_->progressTxt->setText("");
  loadView_->progressBar->setValue(0.01);
  loadView_->tipsTxt->setText(tip);
  addChild(loadView_);  // on top of the updater
}

update::UpdateAlert* Tarvek_Update::question() const {
  // A window that was answered is kept for reuse but has no parent, so it counts as no open
  // question.
  return question_ && question_->parent() ? question_.get() : nullptr;
}

void Tarvek_Update::ask(bool wifi) {
  state_ = State::Asking;
  // Shown before the question, because the question is added after it and must lie on top.
  showLoadView(kUpdatingTip);
  if (!question_) {
    question_ = ulvar::make<update::UpdateAlert>();
    // Connected only when the window is created; a later question reuses the window together with
    // its listener.
    question_->okBtn->addEventListener(rt::MouseEvent::CLICK, alive_, this, &Tarvek_Update::okTapped);
  }
  question_->updateTipsTxt->setText(std::string(kQuestionLine) + "\n" + (wifi ? kWifiLine : kNoWifiLine));
  // Centres the window on a 640 × 960 area after its text is set: a width of 400 gives x = 120.
  question_->setX((640 - question_->width()) / 2);
  question_->setY((960 - question_->height()) / 2);
  addChild(question_);
}

void Tarvek_Update::okTapped() {
  if (question_ && question_->parent()) removeChild(question_.get());
  const std::string target = FileStreamUtil::userDirectory() +
                             (needDownloadCompleteApk_ ? APK_STORAGE_LOCATION_IN_SD : PATCH_STORAGE_LOCATION_IN_SD);
  // The list and the step that follows it stay set, so startDownloads can run again after a
  // failure without asking the user.
  downloadList_ = {{resourceUrl_, target}};
  downloadDone_ = &Tarvek_Update::downloadsDone;
  startDownloads();
}

void Tarvek_Update::startDownloads() {
  state_ = State::Downloading;
  // As the retry of a failed download or install, this begins again at the first file, including
  // files already written.
  downloadIndex_ = 0;
  showLoadView(kDownloadingTip);
  downloadNext();
}

void Tarvek_Update::downloadNext() {
  if (downloadIndex_ >= downloadList_.size()) {
    if (downloadDone_) (this->*downloadDone_)();
    return;
  }
  // Each callback carries its own reference to alive_ and checks it before touching the updater,
  // which may be destroyed while the download runs.
  rt::LifetimeRef alive = alive_;
  FileStreamUtil::loadFileFromWeb(
      downloadList_[downloadIndex_].url,
      [this, alive](std::vector<uint8_t> b) {
        if (!alive.expired()) downloaded(std::move(b));
      },
      [this, alive](double loaded, double total) {
        if (!alive.expired()) progress(loaded, total);
      },
      [this, alive](const std::string& why) {
        if (!alive.expired()) downloadFailed(why);
      });
}

int Tarvek_Update::percentOf(double loaded, double total) {
  // A total that is not known is replaced by kAssumedTotal, which also avoids a division by zero.
  // More bytes than assumed give over 100. Rounding down keeps 999 of 1000 at 99.
  if (total <= 0) total = kAssumedTotal;
  return static_cast<int>(std::floor(loaded / total * 100));
}

std::string Tarvek_Update::progressText(size_t index, size_t count, int percent) {
  // The index counts from 0 but is shown from 1: index 0 of 1 file at 25 percent reads 1/1 and
  // 25%.
  return "正在加载资源（" + std::to_string(index + 1) + "/" + std::to_string(count) + "） " + std::to_string(percent) + "%";
}

void Tarvek_Update::progress(double loaded, double total) {
  const int p = percentOf(loaded, total);
  loadView_->progressTxt->setText(progressText(downloadIndex_, downloadList_.size(), p));
  // The bar is capped at full, while the text shows the percentage as computed.
  loadView_->progressBar->setValue(std::min(p, 100) / 100.0);
}

void Tarvek_Update::downloaded(std::vector<uint8_t> bytes) {
  if (!FileStreamUtil::writeFileToDisk(downloadList_[downloadIndex_].target, bytes))
    return downloadFailed("the file could not be written");
  // Moves on only after the file is written; a failed write takes the same path as a failed
  // download.
  ++downloadIndex_;
  downloadNext();
}

void Tarvek_Update::downloadFailed(const std::string& why) {
  rt::trace("update: download failed: " + why);
  queueAlert(kDownloadFailText, &Tarvek_Update::startDownloads);
}

void Tarvek_Update::downloadsDone() {
  // A complete package can be installed directly; a patch must first be turned into one at the
  // same package path.
  if (needDownloadCompleteApk_) install();
  else applyPatch();
}

void Tarvek_Update::applyPatch() {
  state_ = State::Patching;
  showLoadView(kInstallingTip);
  // Clears a timer left running before its id is overwritten, since it could not be stopped
  // afterwards. The bar moves by time alone and does not measure the patching.
  stopAnimation();
  installTimer_ = rt::Loop::current().setInterval(kInstallStepMs, [this] { installStep(); });
  rt::LifetimeRef alive = alive_;
  CommonExtension::instance().patchApkInSD(build::packageName, APK_STORAGE_LOCATION_IN_SD,
                                           PATCH_STORAGE_LOCATION_IN_SD, [this, alive](int data) {
                                             if (!alive.expired()) patchAnswered(data);
                                           });
}

void Tarvek_Update::installStep() {
  auto* bar = loadView_->progressBar;
  // Rounding is needed: 0.29 * 100 is slightly below 29 in floating point, so cutting it off would
  // give 28 and the bar would stay at 29%. At 100 the bar rests until the timer is stopped.
  const int step = static_cast<int>(std::lround(bar->value() * 100));
  if (step < 100) bar->setValue((step + 1) / 100.0);
}

void Tarvek_Update::stopAnimation() {
  if (installTimer_) rt::Loop::current().clearTimer(installTimer_);
  // Zero stands for no timer, so a repeated call does nothing.
  installTimer_ = 0;
}

void Tarvek_Update::patchAnswered(int data) {
  // Stopped before the result is read, so the bar rests on success and failure alike.
  stopAnimation();
  if (data != 0) return installFailed("the patch was not applied (" + std::to_string(data) + ")");
  install();
}

void Tarvek_Update::install() {
  state_ = State::Installing;
  // Both ways lead here, and the package is read back from storage and verified before the
  // installer gets its path.
  auto bytes = FileStreamUtil::readFileFormDisk(std::string(FileStreamUtil::kUserPrefix) + APK_STORAGE_LOCATION_IN_SD);
  std::string error;
  if (!bytes) return installFailed("the package cannot be read");
  if (!UpdatePackage::verify(*bytes, error)) return installFailed("the package failed its check: " + error);
  rt::LifetimeRef alive = alive_;
  CommonExtension::instance().installApkStorageInSD(APK_STORAGE_LOCATION_IN_SD, [this, alive](int data) {
    if (!alive.expired()) installAnswered(data);
  });
}

void Tarvek_Update::installAnswered(int data) {
  if (data != 0) return installFailed("the installer refused the package (" + std::to_string(data) + ")");
  // Only now, with the new package verified and staged, so that no downloaded file shadows its files.
  if (!FileStreamUtil::clearStorage(FileStreamUtil::storageDirectory(), {DesktopInstaller::kStagingFolder}))
    rt::trace("update: the storage was not emptied; files left in it may shadow those of the new package");
  state_ = State::Handed;
  rt::trace("update: package handed to the installer");
}

void Tarvek_Update::installFailed(const std::string& why) {
  ++failedInstalls_;
  rt::trace("update: install failed (" + std::to_string(failedInstalls_) + " of " + std::to_string(kMaxInstallTries) +
            "): " + why);
  // Nothing of a failed try is kept: the next one starts from a fresh download.
  FileStreamUtil::deleteFileFromDisk(std::string(FileStreamUtil::kUserPrefix) + APK_STORAGE_LOCATION_IN_SD);
  FileStreamUtil::deleteFileFromDisk(std::string(FileStreamUtil::kUserPrefix) + PATCH_STORAGE_LOCATION_IN_SD);
  showLoadView(kInstallFailTip);
  // With a limit of 3, the first two failures lead to a new download of the same address and the
  // third to a new query, whose answer may name another address.
  if (failedInstalls_ < kMaxInstallTries) queueAlert(kInstallFailText, &Tarvek_Update::startDownloads);
  else queueAlert(kCannotInstallText, &Tarvek_Update::retryQuery);
}

void Tarvek_Update::queueAlert(const char* text, void (Tarvek_Update::*onClose)()) {
  AlertController* alerts = controllers_ ? controllers_->alertController : nullptr;
  // Without an alert controller the retry step is not called, so the update stops at this trace.
  if (!alerts) {
    rt::trace(std::string("update: no alert window for \"") + text + "\"");
    return;
  }
  alerts->showAlert(text, {}, {}, rt::Handler(this, onClose).ownedBy(alive_));
}

}  // namespace tarvek
