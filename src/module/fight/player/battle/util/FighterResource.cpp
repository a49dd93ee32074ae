/*
 * Gathers requests for effects and sounds by url, so that the first one starts the load and those
 * that come meanwhile only join its list of waiters. An effect goes from loadFile through
 * effectLoaded and the decoding of its pictures to answer(); a sound goes from its handlers to
 * soundLoaded. Failed urls are remembered and answered with null without another load, while a
 * success is not remembered here. Callbacks may destroy this object, so the deferred paths test
 * alive_ before they touch a member.
 */
#include "module/fight/player/battle/util/FighterResource.h"

#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/Sound.h"

namespace tarvek {

FighterResource::FighterResource(rt::ClassDomain& domain) : domain_(domain) {}

std::string FighterResource::className(const std::string& url) {
  auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

// A url known to fail is answered on a later tick, as a load would be, so no caller is re-entered.
template <class T>
void FighterResource::answerLater(std::function<void(T)> callback) {
  rt::LifetimeRef alive = alive_;
  rt::Loop::current().post([alive, callback = std::move(callback)] {
    if (!alive.expired() && callback) rt::guarded("effect load callback", [&] { callback(nullptr); });
  });
}

void FighterResource::getEffectClass(const std::string& url, EffectCallback callback) {
  if (failedEffects_.count(url)) return answerLater<EffectPtr>(std::move(callback));
  // The insertion succeeds only for the request that opens the list: three requests during one
  // load give three waiters and a single loadFile.
  auto [it, first] = effectWaiters_.try_emplace(url);
  it->second.push_back(std::move(callback));
  if (!first) return;
  if (url.empty()) {
    // Posted rather than called, so the callback does not run inside the caller's own request.
    rt::Loop::current().post([this, alive = rt::LifetimeRef(alive_)] {
      if (!alive.expired()) effectLoaded("", false, "the asset was found nowhere");
    });
    return;
  }
  rt::LifetimeRef alive = alive_;
  domain_.loadFile(url, [this, alive, url](bool ok, const std::string& error) {
    if (!alive.expired()) effectLoaded(url, ok, error);
  });
}

void FighterResource::effectLoaded(const std::string& url, bool ok, const std::string& error) {
  const std::string name = className(url);
  const rt::ClassInfo* info = ok ? domain_.getDefinition(name) : nullptr;
  if (!ok) {
    rt::trace("battle effect " + url + ": load failed (" + error + "); played as no effect");
  } else if (!info || info->kind != rt::ClassKind::Animation) {
    rt::trace("battle effect " + url + ": the package exports no animation \"" + name + "\"; played as no effect");
    // A definition of another kind is treated like a missing one, so the line below answers null
    // for both.
    info = nullptr;
  }
  if (!info) return answer(url, nullptr);
  // Answered once the effect's pictures are in, so its first frame decodes nothing; they stay for the battle.
  auto result = std::make_shared<EffectClass>(EffectClass{kadu::ClipClass::fromDomain(domain_, name), info->frameRate});
  rt::LifetimeRef alive = alive_;
  domain_.decodeAhead({name}, [this, alive, url, result](rt::ClassDomain::PictureHold hold) {
    if (alive.expired()) return;
    holds_.push_back(std::move(hold));
    answer(url, result);
  });
}

void FighterResource::keepPictures(rt::ClassDomain::PictureHold hold) { holds_.push_back(std::move(hold)); }

// The failure is noted before the callbacks run, so a waiter that asks for the url again is
// answered by answerLater instead of starting a new load.
void FighterResource::answer(const std::string& url, EffectPtr result) {
  if (!result) failedEffects_.insert(url);
  // Taking the list out of the map first lets a callback request the same url again: that opens a
  // new list and does not grow the one being walked.
  auto node = effectWaiters_.extract(url);
  if (node.empty()) return;
  rt::LifetimeRef alive = alive_;
  for (auto& cb : node.mapped()) {
    if (alive.expired()) return;  // a waiter closed the battle screen
    if (cb) rt::guarded([&] { return "battle effect callback of " + url; }, [&] { cb(result); });
  }
}

void FighterResource::getSoundClass(const std::string& url, SoundCallback callback) {
  if (failedSounds_.count(url)) return answerLater<SoundPtr>(std::move(callback));
  auto [it, first] = soundWaiters_.try_emplace(url);
  it->second.push_back(std::move(callback));
  if (!first) return;
  auto sound = rt::Sound::create();
  rt::LifetimeRef alive = alive_;
  // The handlers hold the sound only weakly (no cycle); the pending table keeps it while it loads.
  std::weak_ptr<rt::Sound> weak = sound;
  // The lock becomes a by-value argument, which keeps the sound alive when soundLoaded erases its
  // entry in the pending table.
  sound->onComplete = rt::Handler([this, alive, url, weak](const rt::Args&) {
    if (!alive.expired()) soundLoaded(url, weak.lock(), "");
  });
  sound->onIoError = rt::Handler([this, alive, url](const rt::Args& a) {
    if (!alive.expired()) soundLoaded(url, nullptr, a.empty() ? "input or output error" : a[0].toString());
  });
  // Entered before load(), so a handler that fires within that call finds the entry to erase;
  // entered afterwards, it would stay in the table.
  pendingSounds_[url] = sound;
  sound->load(url);
}

// A null sound means failure: the url is noted as failed, and the waiters still get their answer,
// a null.
void FighterResource::soundLoaded(const std::string& url, SoundPtr sound, const std::string& error) {
  pendingSounds_.erase(url);
  if (!sound) {
    rt::trace("battle sound " + url + ": load failed (" + error + "); played as no sound");
    failedSounds_.insert(url);
  }
  auto node = soundWaiters_.extract(url);
  if (node.empty()) return;
  rt::LifetimeRef alive = alive_;
  for (auto& cb : node.mapped()) {
    if (alive.expired()) return;
    if (cb) rt::guarded([&] { return "battle sound callback of " + url; }, [&] { cb(sound); });
  }
}

}  // namespace tarvek
