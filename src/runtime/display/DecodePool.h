#pragma once
// Picture files to cairo surfaces: the one-pass decoder, and a few threads that run it off the loop's thread,
// with one more that unpacks packages. Only bytes go in and a finished surface (or unpacked bytes) comes out;
// values, display objects and stores stay on the loop.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

/// Decodes PNG (libspng, straight into the surface's rows, premultiplied in the same row loop) or JPEG
/// (SDL_image; loop thread only). Transparent pictures come out premultiplied ARGB32, opaque ones RGB24.
/// Null on bad data. PNG is safe on any thread.
cairo_surface_t* decodePicture(const uint8_t* data, size_t size);
bool isPng(const uint8_t* data, size_t size);

class DecodePool {
public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  class Job;
  using JobPtr = std::shared_ptr<Job>;

  /// The program's pool: a few threads, started on first use.
  static DecodePool& shared();
  explicit DecodePool(int threads);
  /// Queued jobs are dropped; running ones are finished first.
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  /// Queues a PNG for the workers; other formats wait for the loop thread (take or whenDone runs them there).
  JobPtr submit(Bytes bytes);

  /// Queues unpacking work (a file read, an archive opened): bytes only, nothing of the loop's (no values,
  /// display objects or stores). A thread of its own runs it, one job after another, so it never waits behind
  /// pictures; take, whenDone, cancel and finished serve it as a picture's job (take returns null).
  JobPtr submitUnpack(std::function<void()> work);

  /// Loop thread. The job's surface, now: a job no worker has started is decoded here, a running one is
  /// waited for (nothing else is). The caller owns the surface; null for bad data, or when taken before.
  static cairo_surface_t* take(const JobPtr& job);
  /// Loop thread. Calls done once every job is through. On a virtual clock that is at once, inside this call,
  /// waiting for the workers, so a decode completes at the same virtual time however long it takes; on a real
  /// clock a later tick, the loop running on meanwhile.
  static void whenDone(std::vector<JobPtr> jobs, std::function<void()> done);
  /// Drops the job: a queued one never runs; a running one's surface is freed when its worker is through.
  static void cancel(const JobPtr& job);
  /// Through a worker or the loop, taken or not.
  static bool finished(const JobPtr& job);

  /// For tests: queued or running jobs of this pool.
  size_t busy() const;
  /// For tests: workers waiting for a job.
  size_t idle() const;
  /// For tests: runs on the worker before each decode (null: nothing).
  static void setBeforeDecode(std::function<void()> hook);
  /// For tests: runs on the unpacking thread before each unpack (null: nothing).
  static void setBeforeUnpack(std::function<void()> hook);
  /// Returns the free memory that decoded pictures left in the program's heaps, and the buffers kept for the
  /// next pictures, to the system.
  static void giveBackFreedMemory();
  /// For tests: bytes of let-go pictures' buffers kept for the next pictures.
  static size_t keptBytes();
  /// Surfaces made by decodePicture and not yet freed.
  static size_t liveSurfaces();
  /// For tests: decodes run on other threads than the pools' (the loop's, a frame waiting for them).
  static size_t decodesOffThePool();

private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace rt
