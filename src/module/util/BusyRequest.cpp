#include "module/util/BusyRequest.h"

#include <algorithm>
#include <string>

#include "orvel/core/interfaces/ICommand.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"

namespace tarvek {

void BusyRequest::send(orvel::ICommand* command, int code, const rt::Value& args, Answer answer) {
  request_.end();
  if (busy_) {
    busy_->setHeld(wait_, true);
    const double sent = rt::Loop::current().now();
    busy_->life().whenEnded(request_, [this, code, answer, sent, loader = busy_->alive()] {
      if (loader.expired()) return;
      // The limit counts from the overlay's rise, which may come before this request: a slow reply is still
      // welcome until the request itself is as old as the limit. Taken as failed sooner, its content would be
      // lost to what is asked again in its place.
      giveUpIn(std::max(0.0, sent + kGraceMs - rt::Loop::current().now()), code, answer);
    });
  } else {
    // Without the overlay there is no limit: the request is taken as failed once it is as old as the limit.
    giveUpIn(kGraceMs, code, answer);
  }
  command->call(code, rt::Handler([this, answer](const rt::Value& reply, const rt::Value&) { answered(reply, answer); })
                          .ownedBy(request_),
                args);
}

void BusyRequest::giveUpIn(double ms, int code, const Answer& answer) {
  rt::LifetimeRef pending = request_;
  rt::Loop::current().setTimeout(ms, [this, code, answer, pending] {
    if (pending.expired()) return;
    rt::trace("request " + std::to_string(code) + ": no reply in " + std::to_string(int(kGraceMs / 1000)) +
              " s; taken as failed");
    answered(rt::Value::null(), answer);
  });
}

void BusyRequest::answered(const rt::Value& reply, const Answer& answer) {
  // Ended first: the answer may send the next request through this one.
  request_.end();
  if (busy_) busy_->release(wait_);
  Answer run = answer;
  run(reply);
}

void BusyRequest::drop() {
  request_.end();
  if (busy_) busy_->release(wait_);
}

}  // namespace tarvek
