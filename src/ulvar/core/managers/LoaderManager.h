#pragma once
// The kit's load queue: requests run one after another on one ResLoader, a failed url gets its retries.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/EventDispatcher.h"
#include "ulvar/core/handlers/Handler.h"
#include "ulvar/core/managers/ResInfo.h"
#include "ulvar/core/managers/ResLoader.h"

namespace ulvar {

class LoaderManager : public rt::EventDispatcher {
public:
  LoaderManager();
  ~LoaderManager() override;

  void load(const std::string& url, unsigned type, const Handler& complete = {}, const Handler& progress = {},
            const Handler& error = {}, bool isCacheContent = false);
  void loadPackage(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
                   const Handler& error = {}, bool isCacheContent = true);
  void loadBMD(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
               const Handler& error = {}, bool isCacheContent = true);
  void loadAMF(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
               const Handler& error = {}, bool isCacheContent = true);
  void loadTXT(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
               const Handler& error = {}, bool isCacheContent = true);
  void loadDB(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
              const Handler& error = {}, bool isCacheContent = true);
  void loadBYTE(const std::string& url, const Handler& complete = {}, const Handler& progress = {},
                const Handler& error = {}, bool isCacheContent = true);
  /// A batch: each item a url text (a package of weight 1) or a record of url, type and size (its weight);
  /// one overall progress, complete once every item has ended, failed or not.
  void loadAssets(const rt::Value& items, const Handler& complete = {}, const Handler& progress = {},
                  const Handler& error = {}, bool isCacheContent = true);

  rt::Value getResLoaded(const std::string& url, unsigned type) const { return ResLoader::getResLoaded(url, type); }
  void clearResLoaded(const std::string& url, bool dispose = true) { ResLoader::clearResLoaded(url, dispose); }
  /// Abandons the running load when it is that url's; none of its handlers runs.
  void tryToCloseLoad(const std::string& url);

  int retryNum() const { return retryNum_; }
  void setRetryNum(int n) { retryNum_ = n; }
  bool loading() const { return loading_; }
  size_t queued() const { return queue_.size(); }
  ResLoader& resLoader() { return resLoader_; }

private:
  void next();
  void loadDone(const ResInfo& info, const rt::Value& content);
  void finish(const ResInfo& info, const rt::Value& content);

  std::deque<ResInfo> queue_;
  bool loading_ = false;
  int retryNum_ = 1;
  std::map<std::string, int> failures_;
  ResLoader resLoader_;
  rt::Lifetime alive_;
};

}  // namespace ulvar
