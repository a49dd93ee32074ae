#pragma once
// A callable with values bound at creation and an identity: the one callback form of the system.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Identity.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace rt {

using Args = std::vector<Value>;

namespace detail {
template <class P>
struct ArgCast {
  using D = std::remove_cvref_t<P>;
  static D get(const Value& v) {
    if constexpr (std::is_same_v<D, Value>) return v;
    else if constexpr (std::is_same_v<D, bool>) return v.toBoolean();
    else if constexpr (std::is_same_v<D, double> || std::is_same_v<D, float>) return static_cast<D>(v.toNumber());
    else if constexpr (std::is_integral_v<D> && std::is_unsigned_v<D>) return static_cast<D>(v.toUint32());
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(v.toInt32());
    else if constexpr (std::is_same_v<D, std::string>) return v.toString();
    else if constexpr (std::is_same_v<D, Args>) {
      Args out;
      if (auto a = v.asArray()) out = a->dense;
      return out;
    } else if constexpr (std::is_pointer_v<D>) {
      using T = std::remove_pointer_t<D>;
      return dynamic_cast<T*>(v.asNative().get());
    } else {
      // std::shared_ptr<T> of a native type
      using T = typename D::element_type;
      return std::dynamic_pointer_cast<T>(v.asNative());
    }
  }
};

template <class... P, size_t... I>
auto callWith(const std::function<void(P...)>& f, const Args& a, std::index_sequence<I...>) {
  static const Value missing;
  f(ArgCast<P>::get(I < a.size() ? a[I] : missing)...);
}
}  // namespace detail

class Handler {
public:
  using Method = std::function<void(const Args&)>;

  Handler() = default;
  /// A one-off callable; copies of the handler share its identity.
  Handler(Method m, Args bound = {});
  /// A plain callable with typed parameters; values are converted to the parameter kinds.
  template <class F, class = std::enable_if_t<!std::is_convertible_v<F, Method> && !std::is_same_v<std::decay_t<F>, Handler>>>
  Handler(F f, Args bound = {}) : Handler(wrap(std::function(std::move(f))), std::move(bound)) {}

  /// A member function of an object: two handlers of the same object and member are the same.
  template <class T, class R, class... P>
  Handler(T* obj, R (T::*fn)(P...), Args bound = {}) {
    std::function<void(P...)> f = [obj, fn](P... p) { (obj->*fn)(std::forward<P>(p)...); };
    method = wrap(std::move(f));
    setArgs(std::move(bound));
    identity_ = Identity::of(obj, fn);
  }
  template <class T, class R, class... P>
  Handler(const T* obj, R (T::*fn)(P...) const, Args bound = {}) {
    std::function<void(P...)> f = [obj, fn](P... p) { (obj->*fn)(std::forward<P>(p)...); };
    method = wrap(std::move(f));
    setArgs(std::move(bound));
    identity_ = Identity::of(obj, fn);
  }
  template <class T, class R>
  Handler(T* obj, R (T::*fn)(const Args&), Args bound = {}) {
    method = [obj, fn](const Args& a) { (obj->*fn)(a); };
    setArgs(std::move(bound));
    identity_ = Identity::of(obj, fn);
  }

  /// What is called; empty means nothing happens.
  Method method;
  /// The bound values, shared by every copy of the handler; absent when none were bound.
  std::shared_ptr<Args> args;

  void execute() const;
  /// The bound values followed by data; absent data behaves as execute().
  void executeWith(const Args* data) const;
  void executeWith(const Args& data) const { executeWith(&data); }
  void executeWith(std::initializer_list<Value> data) const {
    Args a(data);
    executeWith(&a);
  }

  explicit operator bool() const { return static_cast<bool>(method); }
  /// Same operation of the same object (or a copy of the same one-off handler).
  bool sameAs(const Handler& o) const;
  bool operator==(const Handler& o) const { return sameAs(o); }
  const Identity& identity() const { return identity_; }
  /// For traces: the member's type ("void (MailController::*)(...)"), or "a one-off function".
  std::string describe() const { return identity_.describe(); }

  /// This handler owned by a lifetime: once it ended the handler does nothing, and whoever keeps it drops it.
  Handler ownedBy(const LifetimeRef& owner) const {
    Handler h = *this;
    h.owner_ = owner;
    return h;
  }
  const LifetimeRef& owner() const { return owner_; }
  /// Its owner's lifetime ended.
  bool expired() const { return owner_.expired(); }

private:
  template <class... P>
  static Method wrap(std::function<void(P...)> f) {
    if constexpr (sizeof...(P) == 1 && (std::is_same_v<std::remove_cvref_t<P>, Args> && ...)) {
      return [f](const Args& a) { f(a); };
    } else {
      return [f](const Args& a) { detail::callWith(f, a, std::index_sequence_for<P...>{}); };
    }
  }
  template <class R, class... P>
  static Method wrap(std::function<R(P...)> f) {
    std::function<void(P...)> g = [f](P... p) { f(std::forward<P>(p)...); };
    return wrap(std::move(g));
  }
  void setArgs(Args bound) {
    if (!bound.empty()) args = std::make_shared<Args>(std::move(bound));
  }

  Identity identity_;
  LifetimeRef owner_;
};

}  // namespace rt
