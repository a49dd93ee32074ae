#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kadu/animation/ClipClass.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Lifetime.h"

namespace rt {
class Sound;
}  // namespace rt

namespace tarvek {

/// Loads the battle's effect packages and sounds on first use; requests for a url already loading wait for
/// that one load. A failed url answers its waiters with null, and every later request of this battle too.
class FighterResource {
public:
  /// The effect class of a package, shared by every request that waited for it.
  struct EffectClass {
    kadu::ClipClass v;
    double frameRate = 0;
  };
  using EffectPtr = std::shared_ptr<const EffectClass>;
  using SoundPtr = std::shared_ptr<rt::Sound>;
  using EffectCallback = std::function<void(EffectPtr)>;
  using SoundCallback = std::function<void(SoundPtr)>;

  explicit FighterResource(rt::ClassDomain& domain);
  FighterResource(const FighterResource&) = delete;
  FighterResource& operator=(const FighterResource&) = delete;

  void getEffectClass(const std::string& url, EffectCallback callback);
  void getSoundClass(const std::string& url, SoundCallback callback);

  /// The class an effect package exports: the url's last path segment, extension included.
  static std::string className(const std::string& url);
  /// Keeps pictures in memory for as long as this loader (the battle) lives.
  void keepPictures(rt::ClassDomain::PictureHold hold);

private:
  void effectLoaded(const std::string& url, bool ok, const std::string& error);
  void answer(const std::string& url, EffectPtr result);
  void soundLoaded(const std::string& url, SoundPtr sound, const std::string& error);
  template <class T>
  void answerLater(std::function<void(T)> callback);

  rt::ClassDomain& domain_;
  std::map<std::string, std::vector<EffectCallback>> effectWaiters_;
  std::map<std::string, std::vector<SoundCallback>> soundWaiters_;
  std::map<std::string, SoundPtr> pendingSounds_;
  std::set<std::string> failedEffects_, failedSounds_;
  std::vector<rt::ClassDomain::PictureHold> holds_;  // the pictures of the effects loaded
  rt::Lifetime alive_;
};

}  // namespace tarvek
