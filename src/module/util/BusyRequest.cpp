#include "module/util/BusyRequest.h"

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
    busy_->life().whenEnded(request_, [this, code, answer, loader = busy_->alive()] {
      if (loader.expired()) return;
      // A slow reply is still welcome a while after the limit: taken as failed too early, its content would
      // be lost to what is asked again in its place.
      rt::LifetimeRef pending = request_;
      rt::Loop::current().setTimeout(kGraceMs, [this, code, answer, pending] {
        if (pending.expired()) return;
        rt::trace("request " + std::to_string(code) + ": no reply since the busy overlay's limit; taken as failed");
        answered(rt::Value::null(), answer);
      });
    });
  }
  command->call(code, rt::Handler([this, answer](const rt::Value& reply, const rt::Value&) { answered(reply, answer); })
                          .ownedBy(request_),
                args);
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
