#pragma once
// One file transfer by address, as bytes with progress; events always come on later ticks of the loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Lifetime.h"

namespace ulvar {

class ResTransfer {
public:
  struct Listener {
    std::function<void(double loaded, double total)> progress;
    std::function<void(std::vector<uint8_t> bytes)> complete;
    /// The runtime's description of an I/O or security error.
    std::function<void(const std::string& error)> error;
    /// Web only: any status but 200 is an error (otherwise any 2xx completes).
    bool only200 = false;
    /// A body longer than this is an error, refused from its announced length when it has one and
    /// otherwise as soon as it grows past it (0: no cap).
    uint64_t maxBytes = 0;
  };

  virtual ~ResTransfer() = default;
  /// Starts fetching; a transfer still open is closed first. Nothing is reported inside the call.
  virtual void start(const std::string& address, Listener listener) = 0;
  /// Closes the open transfer; it reports nothing more.
  virtual void close() = 0;
};

/// Reads local files in slices, one slice per tick, so a large file never holds up a frame; fetches web
/// addresses ("http://", "https://") with HTTP GET, pumped from the loop's io phase. Web transfers and their
/// redirects stay on http and https, at most kMaxRedirects of them, and a body shorter than its announced
/// length is an error. Error descriptions name a web address by scheme, host and path only.
class UrlTransfer : public ResTransfer {
public:
  static constexpr size_t kSlice = 256 * 1024;
  static constexpr long kMaxRedirects = 5;

  /// The address as an error may name it: a query or fragment (signed tokens) and user info are cut off.
  static std::string traceableAddress(const std::string& address);

  UrlTransfer();
  ~UrlTransfer() override;
  /// Web transfers under way in the process (tests wait for none before they look).
  static size_t webTransfersOpen();
  void start(const std::string& address, Listener listener) override;
  void close() override;

  struct Job;

private:
  struct Web;
  void step(uint64_t serial);
  void pumpWeb();
  void fail(const std::string& why);

  std::unique_ptr<Job> job_;
  std::unique_ptr<Web> web_;
  uint64_t serial_ = 0;
  rt::Lifetime alive_;
};

}  // namespace ulvar
