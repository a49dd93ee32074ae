#pragma once
// Who a callback is: the same member of the same object, or one one-off callable and its copies.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

namespace rt {

class Identity {
public:
  /// No identity: an empty callback.
  Identity() = default;

  /// A member of an object: equal to every identity of the same object and member.
  template <class T, class M>
  static Identity of(const T* object, M member) {
    static_assert(sizeof(M) <= sizeof(Identity::member_));
    Identity id;
    id.object_ = object;
    std::memcpy(id.member_.data(), &member, sizeof(M));
    id.memberType_ = &typeid(M);
    return id;
  }
  /// A one-off: equal only to its own copies.
  static Identity unique();

  bool empty() const { return !memberType_ && serial_ == 0; }
  bool isMember() const { return memberType_ != nullptr; }
  const void* object() const { return object_; }
  bool operator==(const Identity& o) const {
    if (serial_ || o.serial_) return serial_ == o.serial_;
    if (!memberType_ || !o.memberType_) return !memberType_ && !o.memberType_;
    return object_ == o.object_ && member_ == o.member_ && *memberType_ == *o.memberType_;
  }
  /// Agrees with ==, for tables keyed by identity.
  size_t hash() const;
  /// For traces: the member's type ("void (MailController::*)(...)"), or "a one-off function".
  std::string describe() const;

private:
  const void* object_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> member_{};
  const std::type_info* memberType_ = nullptr;
  uint64_t serial_ = 0;
};

struct IdentityHash {
  size_t operator()(const Identity& id) const { return id.hash(); }
};

}  // namespace rt
