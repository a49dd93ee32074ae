#include "ulvar/core/managers/PictureDecoder.h"

#include "runtime/core/Loop.h"

namespace ulvar {

PictureDecoder::PictureDecoder() = default;
PictureDecoder::~PictureDecoder() { cancel(); }

void PictureDecoder::decode(std::vector<uint8_t> bytes, Done done) {
  cancel();
  const uint64_t serial = serial_;
  auto job = rt::DecodePool::shared().submit(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
  job_ = job;
  rt::LifetimeRef alive = alive_;
  // Looked at from a later tick; a virtual clock then waits for the worker, so the picture arrives at the same
  // virtual time however long the worker takes.
  rt::Loop::current().post([this, alive, serial, job, done = std::move(done)] {
    if (alive.expired() || serial != serial_) return;
    rt::DecodePool::whenDone({job}, [this, alive, serial, job, done] {
      if (alive.expired() || serial != serial_) return;  // dropped: cancel freed the surface
      job_.reset();
      cairo_surface_t* s = rt::DecodePool::take(job);
      done(s ? std::make_shared<rt::BitmapData>(s) : nullptr);
    });
  });
}

void PictureDecoder::cancel() {
  ++serial_;
  rt::DecodePool::cancel(job_);
  job_.reset();
}

}  // namespace ulvar
