#include "ulvar/core/managers/ResTransfer.h"

#include <fstream>

#include "runtime/core/Loop.h"

namespace ulvar {

struct FileTransfer::Job {
  std::string path;
  Listener listener;
  std::ifstream in;
  std::vector<uint8_t> bytes;
  double total = 0;
  bool opened = false;
};

FileTransfer::FileTransfer() = default;
FileTransfer::~FileTransfer() = default;

void FileTransfer::start(const std::string& address, Listener listener) {
  close();
  job_ = std::make_unique<Job>();
  job_->path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
  job_->listener = std::move(listener);
  const uint64_t serial = ++serial_;
  std::weak_ptr<int> alive = alive_;
  rt::Loop::current().post([this, alive, serial] {
    if (!alive.expired()) step(serial);
  });
}

void FileTransfer::close() {
  ++serial_;
  job_.reset();
}

void FileTransfer::step(uint64_t serial) {
  if (serial != serial_ || !job_) return;
  Job& j = *job_;
  auto fail = [this](std::string why) {
    auto listener = std::move(job_->listener);
    job_.reset();
    if (listener.error) listener.error(why);
  };
  if (!j.opened) {
    if (j.path.rfind("http://", 0) == 0 || j.path.rfind("https://", 0) == 0) return fail("no web transfer in this build: " + j.path);
    j.in.open(j.path, std::ios::binary | std::ios::ate);
    if (!j.in) return fail("Error #2032: cannot open " + j.path);
    j.total = static_cast<double>(j.in.tellg());
    j.in.seekg(0);
    j.opened = true;
    j.bytes.reserve(static_cast<size_t>(j.total));
    if (j.listener.progress) j.listener.progress(0, j.total);
  } else {
    const size_t old = j.bytes.size();
    j.bytes.resize(old + kSlice);
    j.in.read(reinterpret_cast<char*>(j.bytes.data() + old), static_cast<std::streamsize>(kSlice));
    j.bytes.resize(old + static_cast<size_t>(j.in.gcount()));
    if (j.in.bad()) return fail("Error #2032: cannot read " + j.path);
    if (j.listener.progress) j.listener.progress(static_cast<double>(j.bytes.size()), j.total);
    if (j.in.eof() || static_cast<double>(j.bytes.size()) >= j.total) {
      auto listener = std::move(j.listener);
      auto bytes = std::move(j.bytes);
      job_.reset();
      if (listener.complete) listener.complete(std::move(bytes));
      return;
    }
  }
  // A listener may have closed or restarted the transfer.
  if (serial != serial_) return;
  std::weak_ptr<int> alive = alive_;
  rt::Loop::current().post([this, alive, serial] {
    if (!alive.expired()) step(serial);
  });
}

}  // namespace ulvar
