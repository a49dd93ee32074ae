#pragma once
// Holds the decode pool's workers before each decode until released, so a test can catch a load midway.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "runtime/display/DecodePool.h"

namespace testsupport {

struct DecodeGate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> waiting{0};
  DecodeGate() {
    rt::DecodePool::setBeforeDecode([this] {
      std::unique_lock<std::mutex> lk(m);
      ++waiting;
      cv.wait(lk, [&] { return open; });
    });
  }
  ~DecodeGate() {
    release();
    rt::DecodePool::setBeforeDecode(nullptr);
  }
  DecodeGate(const DecodeGate&) = delete;
  DecodeGate& operator=(const DecodeGate&) = delete;
  void release() {
    {
      std::lock_guard<std::mutex> lk(m);
      open = true;
    }
    cv.notify_all();
  }
  /// Polls pred on this thread for up to two real seconds.
  static bool eventually(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pred();
  }
};

}  // namespace testsupport
