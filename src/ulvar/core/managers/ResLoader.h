#pragma once
// Fetches one file at a time, decodes it by load type, keeps results in the program's result cache and ends
// a transfer that stalls.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "ulvar/core/handlers/Handler.h"
#include "ulvar/core/managers/PictureDecoder.h"
#include "ulvar/core/managers/ResTransfer.h"

namespace ulvar {

class ResLoader {
public:
  static constexpr unsigned PACKAGE = 0;
  static constexpr unsigned BMD = 1;
  static constexpr unsigned AMF = 2;
  static constexpr unsigned TXT = 3;
  static constexpr unsigned DB = 4;
  static constexpr unsigned BYTE = 5;
  /// A load must receive this many bytes in every stall period.
  static constexpr int kStallPeriodMs = 5000;
  static constexpr double kStallMinBytes = 1024;
  /// The largest inflated DB file.
  static constexpr size_t kMaxInflated = 64u << 20;

  explicit ResLoader(std::unique_ptr<ResTransfer> transfer = nullptr);
  ~ResLoader();
  ResLoader(const ResLoader&) = delete;
  ResLoader& operator=(const ResLoader&) = delete;

  /// Cached content of the url as that load type; null when none. One type's result is never another's.
  static rt::Value getResLoaded(const std::string& url, unsigned type);
  static void setResLoaded(const std::string& url, unsigned type, const rt::Value& content);
  /// Removes every entry of the url; with dispose, a cached bitmap's pixels are freed first.
  static void clearResLoaded(const std::string& url, bool dispose = true);
  /// What a component's dispose does to the cache: the entry goes, the pixels stay for whoever else shows them.
  static void forgetResLoaded(const std::string& url) { clearResLoaded(url, false); }
  /// Empties the result cache (a fresh kit).
  static void resetCache();

  void load(const std::string& url, unsigned type, const Handler& complete, const Handler& progress,
            bool isCache = true);
  /// Abandons the running load; its completion is not called.
  void tryToCloseLoad();
  const std::string& url() const { return url_; }
  bool loading() const { return loading_; }
  /// The transfer used for every load (tests hand in their own).
  void setTransfer(std::unique_ptr<ResTransfer> transfer);

private:
  void transfer();
  void onProgress(uint64_t serial, double loaded, double total);
  void onBytes(uint64_t serial, std::vector<uint8_t> bytes);
  void onFailed(uint64_t serial, const std::string& error);
  void finish(uint64_t serial, const rt::Value& content);
  void end(const rt::Value& content);
  void checkStall();

  static std::map<std::pair<std::string, unsigned>, rt::Value>& cache();

  std::unique_ptr<ResTransfer> transfer_;
  PictureDecoder decoder_;
  std::string url_;
  unsigned type_ = 0;
  Handler complete_, progress_;
  bool isCache_ = true;
  bool loading_ = false;
  double bytesLoaded_ = 0, checkedBytes_ = 0, checkedAt_ = 0;
  uint64_t serial_ = 0;  // a decoding or transfer event of an abandoned load is dropped
  rt::Lifetime alive_;
};

}  // namespace ulvar
