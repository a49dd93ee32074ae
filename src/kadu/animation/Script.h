#pragma once
#include <functional>

#include "runtime/core/Identity.h"

namespace tarvek::kadu {

class ScriptMovie;

/// A function called with the movie, with an identity so that it can be removed again.
class Script {
public:
  using Fn = std::function<void(ScriptMovie&)>;

  /// A one-off: equal only to its own copies.
  Script(Fn f) : fn_(std::move(f)), id_(rt::Identity::unique()) {}
  /// A callable that owns what it calls, equal to every script of the same identity.
  Script(Fn f, rt::Identity id) : fn_(std::move(f)), id_(id) {}
  /// A member of an object: equal to every script of the same object and member.
  template <class T>
  Script(T* obj, void (T::*m)(ScriptMovie&)) : fn_([obj, m](ScriptMovie& mv) { (obj->*m)(mv); }),
                                               id_(rt::Identity::of(obj, m)) {}

  void operator()(ScriptMovie& m) const {
    if (fn_) fn_(m);
  }
  bool operator==(const Script& o) const { return id_ == o.id_; }

private:
  Fn fn_;
  rt::Identity id_;
};

}  // namespace tarvek::kadu
