#include "ulvar/core/managers/PictureDecoder.h"

#include <cairo.h>

#include <chrono>
#include <cstring>
#include <future>

#include "runtime/core/Loop.h"

namespace ulvar {

namespace {

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Runs on the worker: touches nothing but its own bytes and the new surface.
cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes) {
  Reader r{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &r);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace

struct PictureDecoder::Job {
  std::future<cairo_surface_t*> result;
  Done done;
  ~Job() {
    // A dropped decoding still owns its surface once the worker is through.
    if (result.valid())
      if (cairo_surface_t* s = result.get()) cairo_surface_destroy(s);
  }
};

PictureDecoder::PictureDecoder() = default;
PictureDecoder::~PictureDecoder() = default;

bool PictureDecoder::isPng(const std::vector<uint8_t>& b) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

void PictureDecoder::decode(std::vector<uint8_t> bytes, Done done) {
  cancel();
  const uint64_t serial = serial_;
  if (!isPng(bytes)) {
    rt::LifetimeRef alive = alive_;
    rt::BitmapData::decode(std::move(bytes), [this, alive, serial, done = std::move(done)](rt::BitmapDataPtr b) {
      if (!alive.expired() && serial == serial_) done(std::move(b));
    });
    return;
  }
  auto job = std::make_shared<Job>();
  job->done = std::move(done);
  job->result = std::async(std::launch::async, [b = std::move(bytes)] { return decodePng(b); });
  job_ = job;
  poll(serial);
}

void PictureDecoder::cancel() {
  ++serial_;
  job_.reset();
}

void PictureDecoder::poll(uint64_t serial) { schedule(job_, alive_, serial, this); }

void PictureDecoder::schedule(std::shared_ptr<Job> job, rt::LifetimeRef alive, uint64_t serial,
                              PictureDecoder* self) {
  rt::Loop& loop = rt::Loop::current();
  auto check = [job, alive, serial, self] {
    // A dropped job is still watched until its worker is through, so letting go of it never waits.
    if (job->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      schedule(job, alive, serial, self);
      return;
    }
    cairo_surface_t* s = job->result.get();
    if (alive.expired() || serial != self->serial_) {
      if (s) cairo_surface_destroy(s);
      return;
    }
    self->job_.reset();
    Done done = std::move(job->done);
    done(s ? std::make_shared<rt::BitmapData>(s) : nullptr);
  };
  // A real loop sleeps a millisecond between looks instead of spinning; a virtual clock looks again at once, so
  // the picture arrives at the same virtual time however long the worker takes.
  if (loop.isVirtual()) loop.post(std::move(check));
  else loop.setTimeout(1, std::move(check));
}

}  // namespace ulvar
