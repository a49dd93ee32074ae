#include "module/util/RequestChain.h"

#include "module/alert/AlertConfig.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Trace.h"

namespace tarvek {

struct RequestChain::State : std::enable_shared_from_this<State> {
  struct Request {
    int code;
    ArgsOf args;
    Step onReply;
    bool stopOnError;
  };

  orvel::ICommand* command = nullptr;
  LoaderController* busy = nullptr;
  rt::LifetimeRef owner;
  std::string group;
  std::vector<Request> requests;
  Failed failed;
  Done done;
  size_t next = 0;
  // What the owner's end needs: kept apart from the chain, which the command channel may drop first.
  struct Watch {
    LoaderController* busy = nullptr;
    // The chain's own wait on the overlay, released once whichever way the chain ends.
    LoaderController::Wait wait;
    // Ended with the chain, so an owner ending later does not hide someone else's overlay.
    rt::Lifetime alive;
    void release() {
      if (busy) busy->release(wait);
    }
  };
  std::shared_ptr<Watch> watch = std::make_shared<Watch>();
  // The overlay's life when the chain raised it: an owned chain behind an overlay that reached its limit is
  // dropped, so the page it would fill or push never lands on what the player went to since.
  rt::LifetimeRef overlay;

  bool droppedByLimit() const {
    if (!owner.owned() || !overlay.expired()) return false;
    rt::trace("request chain: the busy overlay reached its limit, the rest is dropped");
    watch->alive.end();
    return true;
  }

  rt::Handler owned(const rt::Handler& h) const { return owner.owned() ? h.ownedBy(owner) : h; }

  void loadGroup() {
    auto self = shared_from_this();
    auto urls = LoadType::getResURlByType(group);
    busy->loadUrlList(urls, owned(rt::Handler([self] {
      if (self->droppedByLimit()) return;
      self->send();
    })));
  }

  void send() {
    if (next >= requests.size()) return finish();
    auto self = shared_from_this();
    rt::Handler reply([self](const rt::Value& rc, const rt::Value&) { self->replied(rc); });
    const Request& r = requests[next];
    command->call(r.code, owned(reply), r.args ? r.args() : rt::Value::null());
  }

  void replied(const rt::Value& reply) {
    if (droppedByLimit()) return;
    const Request& r = requests[next++];
    auto* rc = orvel::ResponseContent::from(reply);
    const int errorNo = rc ? rc->errno_ : -1;
    if (errorNo != 0) {
      if (r.stopOnError) return fail(errorNo);
    } else if (r.onReply) {
      r.onReply(rc->content);
    }
    send();
  }

  void fail(int errorNo) {
    watch->release();
    rt::trace("request chain: code " + std::to_string(requests[next - 1].code) + " failed with errno " +
              std::to_string(errorNo) + ", the rest is not sent");
    watch->alive.end();
    if (failed) failed(errorNo, AlertConfig::getErrorContent(errorNo));
  }

  void finish() {
    watch->release();
    watch->alive.end();
    if (done) done();
  }
};

RequestChain::RequestChain(orvel::ICommand* command, LoaderController* busy, const rt::LifetimeRef& owner)
    : state_(std::make_shared<State>()) {
  state_->command = command;
  state_->busy = busy;
  state_->watch->busy = busy;
  state_->owner = owner;
}

RequestChain& RequestChain::load(const std::string& key) {
  state_->group = key;
  return *this;
}

RequestChain& RequestChain::then(int code, const rt::Value& args, Step onReply, bool stopOnError) {
  return then(code, ArgsOf([args] { return args; }), std::move(onReply), stopOnError);
}

RequestChain& RequestChain::then(int code, ArgsOf args, Step onReply, bool stopOnError) {
  state_->requests.push_back({code, std::move(args), std::move(onReply), stopOnError});
  return *this;
}

RequestChain& RequestChain::onFailed(Failed failed) {
  state_->failed = std::move(failed);
  return *this;
}

void RequestChain::run(Done done) {
  auto s = state_;
  s->done = std::move(done);
  if (s->owner.expired()) return;
  if (s->owner.owned()) {
    s->owner.whenEnded(s->watch->alive, [watch = s->watch] { watch->release(); });
  }
  const bool loads = s->busy && !s->group.empty();
  if (s->busy && (loads || !s->requests.empty())) {
    s->watch->wait = s->busy->hold();
    s->overlay = s->busy->life();
  }
  if (loads) s->loadGroup();
  else s->send();
}

}  // namespace tarvek
