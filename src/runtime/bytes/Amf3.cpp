#include "runtime/bytes/Amf3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Trace.h"

namespace rt::amf3 {

namespace {

constexpr uint32_t kU29Max = (1u << 29) - 1;
constexpr uint32_t kLengthMax = (1u << 28) - 1;  // a length shares the U29 with the inline flag
// Data files start with the byte that switches an AMF 0 reader to AMF 3.
constexpr uint8_t kSwitchToAmf3 = 0x11;

// ---------------------------------------------------------------- encoding

class Encoder {
public:
  explicit Encoder(ByteArray& out) : out_(out) {}

  void value(const Value& v) {
    switch (v.kind()) {
      case Kind::Undefined: out_.writeByte(kUndefined); return;
      case Kind::Null:
      case Kind::Native: out_.writeByte(kNull); return;
      case Kind::Boolean: out_.writeByte(v.toBoolean() ? kTrue : kFalse); return;
      case Kind::Integer: number(v.toInt32()); return;
      case Kind::Number: number(v.toNumber()); return;
      case Kind::String:
        out_.writeByte(kString);
        string(v.sharedStr());
        return;
      case Kind::Bytes: bytes(v.asBytes()); return;
      case Kind::Array: array(v.asArray()); return;
      case Kind::Object: object(v.asObject()); return;
    }
  }

private:
  void u29(uint32_t v) {
    uint8_t buf[4];
    size_t n;
    if (v < 0x80) {
      buf[0] = static_cast<uint8_t>(v);
      n = 1;
    } else if (v < 0x4000) {
      buf[0] = static_cast<uint8_t>((v >> 7) | 0x80);
      buf[1] = static_cast<uint8_t>(v & 0x7F);
      n = 2;
    } else if (v < 0x200000) {
      buf[0] = static_cast<uint8_t>((v >> 14) | 0x80);
      buf[1] = static_cast<uint8_t>(((v >> 7) & 0x7F) | 0x80);
      buf[2] = static_cast<uint8_t>(v & 0x7F);
      n = 3;
    } else {
      buf[0] = static_cast<uint8_t>((v >> 22) | 0x80);
      buf[1] = static_cast<uint8_t>(((v >> 15) & 0x7F) | 0x80);
      buf[2] = static_cast<uint8_t>(((v >> 8) & 0x7F) | 0x80);
      buf[3] = static_cast<uint8_t>(v & 0xFF);
      n = 4;
    }
    out_.writeBytes(buf, n);
  }

  void length(size_t n) {
    if (n > kLengthMax) throw std::length_error("value too long for AMF 3: " + std::to_string(n));
    u29(static_cast<uint32_t>(n << 1) | 1);
  }

  // Whole numbers in the integer range go as integers, as the original runtime writes them.
  void number(double d) {
    if (d >= kIntMin && d <= kIntMax && std::trunc(d) == d && !(d == 0 && std::signbit(d))) {
      out_.writeByte(kInteger);
      u29(static_cast<uint32_t>(static_cast<int32_t>(d)) & kU29Max);
    } else {
      out_.writeByte(kDouble);
      out_.writeDouble(d);
    }
  }

  void string(const SharedString& s) {
    if (s.empty()) {
      out_.writeByte(0x01);  // the empty string is never a reference
      return;
    }
    auto it = strings_.find(s.view());
    if (it != strings_.end()) {
      u29(it->second << 1);
      return;
    }
    length(s.size());
    out_.writeUTFBytes(s.view());
    // The table's keys are views: it keeps each text alive, whatever becomes of the value it came from.
    kept_.push_back(s);
    strings_.emplace(s.view(), static_cast<uint32_t>(strings_.size()));
  }

  // Writes a reference when p was written before; otherwise enters it in the table.
  bool reference(const void* p) {
    auto it = objects_.find(p);
    if (it != objects_.end()) {
      u29(it->second << 1);
      return true;
    }
    objects_.emplace(p, static_cast<uint32_t>(objects_.size()));
    return false;
  }

  void bytes(const BytesPtr& b) {
    out_.writeByte(kByteArray);
    if (reference(b.get())) return;
    length(b->length());
    out_.writeBytes(b->data(), b->length());
  }

  void array(const ArrayPtr& a) {
    out_.writeByte(kArray);
    if (reference(a.get())) return;
    length(a->dense.size());
    for (const auto& [name, v] : a->named.items()) {
      if (name.empty()) continue;  // the empty name ends the named part
      string(name);
      value(v);
    }
    out_.writeByte(0x01);
    for (const auto& v : a->dense) value(v);
  }

  void object(const ObjectPtr& o) {
    out_.writeByte(kObject);
    if (reference(o.get())) return;
    const auto& members = o->members;
    // Members beyond the sealed ones stay on the wire: such an object is written as dynamic.
    bool dynamic = o->dynamic || members.size() > o->sealed.size();
    if (!dynamic) {
      for (const auto& [name, v] : members.items()) {
        bool isSealed = false;
        for (const auto& s : o->sealed) isSealed = isSealed || s == name;
        if (!isSealed) dynamic = true;
      }
    }
    std::string key(o->className.view());
    key += dynamic ? "\x01" : "\x02";
    for (const auto& s : o->sealed) {
      key += s.view();
      key += '\0';
    }
    auto it = traits_.find(key);
    if (it != traits_.end()) {
      u29((it->second << 2) | 0x01);
    } else {
      traits_.emplace(std::move(key), static_cast<uint32_t>(traits_.size()));
      if (o->sealed.size() > (kU29Max >> 4)) throw std::length_error("too many sealed members for AMF 3");
      u29(static_cast<uint32_t>(o->sealed.size() << 4) | (dynamic ? 0x08 : 0) | 0x03);
      string(o->className);
      for (const auto& s : o->sealed) string(s);
    }
    static const Value kAbsent;
    for (const auto& s : o->sealed) {
      const Value* v = members.find(s.view());
      value(v ? *v : kAbsent);
    }
    if (!dynamic) return;
    for (const auto& [name, v] : members.items()) {
      if (name.empty()) continue;
      bool isSealed = false;
      for (const auto& s : o->sealed) isSealed = isSealed || s == name;
      if (isSealed) continue;
      string(name);
      value(v);
    }
    out_.writeByte(0x01);
  }

  ByteArray& out_;
  std::vector<SharedString> kept_;
  std::unordered_map<std::string_view, uint32_t> strings_;
  std::unordered_map<const void*, uint32_t> objects_;
  std::unordered_map<std::string, uint32_t> traits_;
};

// ---------------------------------------------------------------- decoding

struct DecodeError {
  std::string message;
};

struct Traits {
  SharedString className;
  std::vector<SharedString> sealed;
  bool dynamic = false;
  // Member name lists of recent objects of these traits, each found to hold no name twice: objects of one
  // kind repeat theirs (as references to one text), so the next needs no search for repeated names.
  // Anonymous objects of several kinds share one traits, hence a few lists.
  static constexpr size_t kNameLists = 8;
  std::vector<SharedString> names[kNameLists];
  size_t nextList = 0;
};

const char* kindName(uint8_t marker) {
  switch (marker) {
    case kXmlDoc: return "XML document";
    case kDate: return "date";
    case kArray: return "array";
    case kObject: return "object";
    case kXml: return "XML";
    case kByteArray: return "byte array";
    case kVectorInt: return "int vector";
    case kVectorUint: return "uint vector";
    case kVectorDouble: return "double vector";
    case kVectorObject: return "object vector";
    case kDictionary: return "dictionary";
    default: return "unknown";
  }
}

// What the decoded tree takes in memory, roughly: enough to bound it, not to account for it.
constexpr size_t kSlotCost = sizeof(Value);
constexpr size_t kMemberCost = sizeof(Member);
constexpr size_t kTextCost = sizeof(std::string) + sizeof(size_t);
constexpr size_t kNodeCost = 16;  // the record's count and its block's rounding

// The members of every object and array open on the way down, each one's after its parent's: appending is a
// store, and an object takes its own from the top in one move once they are all read.
class MemberStack {
public:
  MemberStack() = default;
  MemberStack(const MemberStack&) = delete;
  MemberStack& operator=(const MemberStack&) = delete;
  ~MemberStack() {
    popTo(0);
    ::operator delete(data_);
  }

  size_t size() const { return size_; }
  Member* at(size_t i) { return data_ + i; }
  Member* top() { return data_ + size_; }
  [[gnu::always_inline]] void push(SharedString&& name, Value&& v) {
    if (size_ == cap_) [[unlikely]]
      grow();
    new (data_ + size_) Member(std::move(name), std::move(v));
    ++size_;
  }
  void popTo(size_t n) {
    while (size_ > n) data_[--size_].~Member();
  }
  /// As popTo, for members that were all moved out: an empty text and an undefined value hold nothing to free.
  void dropMovedTo(size_t n) { size_ = n; }

private:
  [[gnu::noinline]] void grow() {
    size_t cap = cap_ ? cap_ * 2 : 64;
    auto* data = static_cast<Member*>(::operator new(cap * sizeof(Member)));
    for (size_t i = 0; i < size_; ++i) {
      new (data + i) Member(std::move(data_[i]));
      data_[i].~Member();
    }
    ::operator delete(data_);
    data_ = data;
    cap_ = cap;
  }

  Member* data_ = nullptr;
  size_t size_ = 0;
  size_t cap_ = 0;
};

class Decoder {
public:
  Decoder(const uint8_t* data, size_t size, const Limits& limits)
      : base_(data), p_(data), end_(data + size), limits_(limits) {
    // Tables sized for the body at once: growing them by doubling copies them and churns the heap.
    // Nodes come denser than texts: records hold small lists and objects of a few bytes each.
    entries_.reserve(std::min<size_t>(size / 20, 1u << 16));
    strings_.reserve(std::min<size_t>(size / 32, 1u << 16));
  }

  // Numbers, flags and texts, most of a reply, are read inline in the loops that read members and elements;
  // the other kinds go out of line, so those loops keep a small frame.
  [[gnu::always_inline]] Value value() {
    uint8_t marker = byte("marker");
    switch (marker) {
      case kNull: return Value::null();
      case kFalse: return Value(false);
      case kTrue: return Value(true);
      case kInteger: {
        uint32_t u = u29("integer");
        int32_t i = (u & 0x10000000) ? static_cast<int32_t>(u) - (1 << 29) : static_cast<int32_t>(u);
        return Value(i);
      }
      case kDouble: return Value(dbl("double"));
      case kString: return Value(string("string"));
      default: return compound(marker);
    }
  }

  [[gnu::noinline]] Value compound(uint8_t marker) {
    switch (marker) {
      case kUndefined: return Value();
      case kXmlDoc:
      case kXml: return xml(marker);
      case kDate: return date();
      case kArray: return array();
      case kObject: return object();
      case kByteArray: return bytes();
      case kVectorInt:
      case kVectorUint:
      case kVectorDouble: return numberVector(marker);
      case kVectorObject: return objectVector();
      case kDictionary: return dictionary();
      default: unknownMarker(marker, offset() - 1);
    }
  }
  [[noreturn, gnu::cold, gnu::noinline]] void unknownMarker(uint8_t marker, size_t at) {
    fail("unknown marker " + std::to_string(marker), at);
  }

  size_t offset() const { return static_cast<size_t>(p_ - base_); }

private:
  // Failures are built out of line, so the paths that read well-formed bodies stay short.
  [[noreturn, gnu::cold, gnu::noinline]] void fail(const std::string& what, size_t at) {
    throw DecodeError{what + " at offset " + std::to_string(at)};
  }
  [[noreturn, gnu::cold, gnu::noinline]] void truncated(const char* what) {
    fail(std::string("truncated ") + what, offset());
  }

  size_t remaining() const { return static_cast<size_t>(end_ - p_); }

  uint8_t byte(const char* what) {
    if (p_ >= end_) [[unlikely]]
      truncated(what);
    return *p_++;
  }

  uint32_t u29(const char* what) {
    if (remaining() >= 4) [[likely]] {
      // All four bytes it may take are there: no check per byte.
      uint32_t v = p_[0];
      if (!(v & 0x80)) {
        p_ += 1;
        return v;
      }
      v = ((v & 0x7F) << 7) | (p_[1] & 0x7F);
      if (!(p_[1] & 0x80)) {
        p_ += 2;
        return v;
      }
      v = (v << 7) | (p_[2] & 0x7F);
      if (!(p_[2] & 0x80)) {
        p_ += 3;
        return v;
      }
      v = (v << 8) | p_[3];
      p_ += 4;
      return v;
    }
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
      uint8_t b = byte(what);
      if (!(b & 0x80)) return (v << 7) | b;
      v = (v << 7) | (b & 0x7F);
    }
    return (v << 8) | byte(what);
  }

  double dbl(const char* what) {
    if (remaining() < 8) [[unlikely]]
      truncated(what);
    uint64_t bits;
    std::memcpy(&bits, p_, 8);
    if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);  // sent big-endian
    p_ += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }

  // A count read from the wire: within the limit, and each item needs at least perItem bytes that are there.
  void checkCount(size_t n, size_t perItem, const char* what, size_t at) {
    if (n > limits_.maxLength || (perItem && n > remaining() / perItem)) [[unlikely]]
      badCount(n, what, at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badCount(size_t n, const char* what, size_t at) {
    if (n > limits_.maxLength)
      fail(std::string(what) + " length " + std::to_string(n) + " over the limit " +
               std::to_string(limits_.maxLength),
           at);
    fail(std::string(what) + " length " + std::to_string(n) + " runs past the end", at);
  }

  size_t budget() const { return limits_.maxBuilt - built_; }

  void charge(size_t bytes, size_t at) {
    if (bytes > budget()) [[unlikely]]
      overBudget(at);
    built_ += bytes;
  }
  [[noreturn, gnu::cold, gnu::noinline]] void overBudget(size_t at) {
    fail("value builds more than the limit of " + std::to_string(limits_.maxBuilt) + " bytes", at);
  }

  // Each text is read once; references to it share that copy.
  // Most texts in a reply are references (member names above all), so that path is kept small.
  [[gnu::always_inline]] SharedString string(const char* what) {
    size_t at = offset();
    uint32_t u = u29(what);
    if (!(u & 1)) {
      uint32_t index = u >> 1;
      if (index >= strings_.size()) [[unlikely]]
        badStringRef(index, what, at);
      return strings_[index];
    }
    if (u == 1) return SharedString();
    return newString(u >> 1, what, at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badStringRef(uint32_t index, const char* what, size_t at) {
    fail(std::string(what) + " reference " + std::to_string(index) + " out of range (" +
             std::to_string(strings_.size()) + " strings)",
         at);
  }
  [[gnu::noinline]] SharedString newString(size_t n, const char* what, size_t at) {
    checkCount(n, 1, what, at);
    charge(kTextCost + n, at);
    strings_.emplace_back(std::string_view(reinterpret_cast<const char*>(p_), n));
    p_ += n;
    return strings_.back();
  }

  // Resolves a reference to a value of the marker's kind, or says the value is inline (the rest of the U29 in *rest).
  bool objectRef(uint8_t marker, size_t at, uint32_t* rest, Value* out) {
    // The kind's name is only needed when the U29 may be cut short.
    uint32_t u = u29(remaining() >= 4 ? "" : kindName(marker));
    if (u & 1) {
      *rest = u >> 1;
      return false;
    }
    uint32_t index = u >> 1;
    // Values are reference counted: a cycle would never be freed, so a body may not nest an object in itself.
    if (index >= entries_.size() || entries_[index].marker != marker || entries_[index].open) [[unlikely]]
      badObjectRef(marker, index, at);
    const Entry& e = entries_[index];
    if (!e.node) *out = e.value;
    else if (e.marker == kObject || e.marker == kDictionary) *out = Value(ObjectPtr(static_cast<Object*>(e.node)));
    else *out = Value(ArrayPtr(static_cast<Array*>(e.node)));
    return true;
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badObjectRef(uint8_t marker, uint32_t index, size_t at) {
    const char* what = kindName(marker);
    if (index >= entries_.size())
      fail(std::string(what) + " reference " + std::to_string(index) + " out of range (" +
               std::to_string(entries_.size()) + " objects)",
           at);
    const Entry& e = entries_[index];
    if (e.marker != marker)
      fail(std::string(what) + " reference " + std::to_string(index) + " names a value of kind " + kindName(e.marker), at);
    fail(std::string(what) + " reference " + std::to_string(index) + " to an object that contains it", at);
  }

  // Enters a value in the object table; open ones are still being read. The table holds texts, numbers and
  // byte arrays; arrays and objects it only names, since the tree being built holds every one of them until
  // the body is read (what it lets go meanwhile waits in dropped_): so the end of a decode need not go back
  // over every node of the tree to let go of it.
  size_t enter(const Value& v, uint8_t marker, bool open) {
    if (auto a = v.asArray()) entries_.push_back(Entry{Value(), a.get(), marker, open});
    else if (auto o = v.asObject()) entries_.push_back(Entry{Value(), o.get(), marker, open});
    else entries_.push_back(Entry{v, nullptr, marker, open});
    return entries_.size() - 1;
  }

  struct Nest {
    Decoder& d;
    Nest(Decoder& decoder, size_t at) : d(decoder) {
      if (++d.depth_ > d.limits_.maxDepth) d.fail("nesting deeper than " + std::to_string(d.limits_.maxDepth), at);
    }
    ~Nest() { --d.depth_; }
  };

  // Moves the members read since start into m.
  void takeMembers(Members& m, size_t start) {
    m.assign(pending_.at(start), pending_.top(), &dropped_);
    pending_.popTo(start);
  }

  [[gnu::always_inline]] void addMember(SharedString&& name, Value&& v, size_t at) {
    charge(kMemberCost, at);
    pending_.push(std::move(name), std::move(v));
  }

  // The kinds replies rarely hold stay out of line, which keeps value()'s frame small.
  [[gnu::noinline]] Value xml(uint8_t marker) {
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(marker, at, &n, &ref)) return ref;
    checkCount(n, 1, kindName(marker), at);
    charge(kTextCost + n, at);
    Value v(std::string_view(reinterpret_cast<const char*>(p_), n));
    p_ += n;
    enter(v, marker, false);
    return v;
  }

  [[gnu::noinline]] Value date() {
    size_t at = offset();
    uint32_t unused;
    Value ref;
    if (objectRef(kDate, at, &unused, &ref)) return ref;
    Value v(dbl("date"));
    enter(v, kDate, false);
    return v;
  }

  [[gnu::noinline]] Value bytes() {
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(kByteArray, at, &n, &ref)) return ref;
    checkCount(n, 1, "byte array", at);
    charge(kNodeCost + sizeof(ByteArray) + n, at);
    auto b = std::make_shared<ByteArray>(p_, n);
    p_ += n;
    Value v(b);
    enter(v, kByteArray, false);
    return v;
  }

  [[gnu::noinline]] Value array() {
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(kArray, at, &n, &ref)) return ref;
    checkCount(n, 1, "array", at);
    Nest nest(*this, at);
    charge(kNodeCost + sizeof(Array), at);
    auto node = make<Array>();
    Array* a = node.get();
    Value v(std::move(node));  // one count, no copy of the pointer
    size_t self = enter(v, kArray, true);
    size_t start = pending_.size();
    for (;;) {
      size_t nameAt = offset();
      SharedString name = string("array member name");
      if (name.empty()) break;
      Value member = value();
      addMember(std::move(name), std::move(member), nameAt);
    }
    takeMembers(a->named, start);
    checkCount(n, 1, "array", at);  // the named part may have used the bytes the dense part needs
    charge(n * kSlotCost, at);
    a->dense.resize(n);
    for (Value& slot : a->dense) slot = value();
    entries_[self].open = false;
    return v;
  }

  [[gnu::noinline]] Value object() {
    size_t at = offset();
    uint32_t u;
    Value ref;
    if (objectRef(kObject, at, &u, &ref)) return ref;
    Nest nest(*this, at);
    size_t traitsIndex;
    if (!(u & 1)) {
      traitsIndex = u >> 1;
      if (traitsIndex >= traits_.size())
        fail("traits reference " + std::to_string(traitsIndex) + " out of range (" + std::to_string(traits_.size()) +
                 " traits)",
             at);
    } else {
      bool externalizable = u & 2;
      bool dynamic = u & 4;
      size_t sealedCount = u >> 3;
      SharedString className = string("class name");
      if (externalizable) fail("externalizable object of class \"" + className.str() + "\" is not supported", at);
      checkCount(sealedCount, 2, "sealed member list", at);
      Traits fresh;
      fresh.className = std::move(className);
      fresh.dynamic = dynamic;
      fresh.sealed.reserve(sealedCount);
      for (size_t i = 0; i < sealedCount; ++i) fresh.sealed.push_back(string("sealed member name"));
      traitsIndex = traits_.size();
      traits_.push_back(std::move(fresh));
    }
    // traits_ may grow while members are read, so it is read by index only.
    size_t sealedCount = traits_[traitsIndex].sealed.size();
    charge(kNodeCost + sizeof(Object) + sealedCount * sizeof(SharedString), at);
    auto node = make<Object>();
    Object* o = node.get();
    o->className = traits_[traitsIndex].className;
    o->sealed = traits_[traitsIndex].sealed;
    o->dynamic = traits_[traitsIndex].dynamic;
    Value v(std::move(node));
    size_t self = enter(v, kObject, true);
    const size_t start = pending_.size();
    for (size_t i = 0; i < sealedCount; ++i) {
      size_t memberAt = offset();
      Value member = value();
      addMember(SharedString(o->sealed[i]), std::move(member), memberAt);
    }
    if (o->dynamic) {
      for (;;) {
        size_t nameAt = offset();
        SharedString name = string("member name");
        if (name.empty()) break;
        Value member = value();
        addMember(std::move(name), std::move(member), nameAt);
      }
    }
    // traits_ and the stack may have grown while members were read.
    Traits& traits = traits_[traitsIndex];
    Member* items = pending_.at(start);
    const size_t count = pending_.size() - start;
    bool known = count < 2;
    for (size_t l = 0; !known && l < Traits::kNameLists; ++l) {
      const auto& names = traits.names[l];
      known = names.size() == count;
      for (size_t i = 0; known && i < count; ++i) known = items[i].first.sameBuffer(names[i]);
    }
    if (known) {
      o->members.assignDistinct(
          std::vector<Member>(std::make_move_iterator(items), std::make_move_iterator(items + count)));
      pending_.dropMovedTo(start);
    } else {
      takeMembers(o->members, start);
      if (o->members.size() == count) {
        auto& names = traits.names[traits.nextList];
        traits.nextList = (traits.nextList + 1) % Traits::kNameLists;
        names.clear();
        for (const auto& m : o->members.items()) names.push_back(m.first);
      }
    }
    entries_[self].open = false;
    return v;
  }

  [[gnu::noinline]] Value numberVector(uint8_t marker) {
    const char* what = kindName(marker);
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(marker, at, &n, &ref)) return ref;
    byte(what);  // fixed-length flag
    size_t width = marker == kVectorDouble ? 8 : 4;
    checkCount(n, width, what, at);
    charge(kNodeCost + sizeof(Array) + n * kSlotCost, at);
    auto a = make<Array>();
    a->dense.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      if (marker == kVectorDouble) {
        a->dense.emplace_back(dbl(what));
        continue;
      }
      uint32_t w = (uint32_t(p_[0]) << 24) | (uint32_t(p_[1]) << 16) | (uint32_t(p_[2]) << 8) | uint32_t(p_[3]);
      p_ += 4;
      if (marker == kVectorInt) a->dense.emplace_back(static_cast<int>(static_cast<int32_t>(w)));
      else a->dense.emplace_back(static_cast<unsigned>(w));
    }
    Value v(std::move(a));
    enter(v, marker, false);
    return v;
  }

  [[gnu::noinline]] Value objectVector() {
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(kVectorObject, at, &n, &ref)) return ref;
    byte("object vector");  // fixed-length flag
    string("object vector type");
    checkCount(n, 1, "object vector", at);
    Nest nest(*this, at);
    charge(kNodeCost + sizeof(Array) + n * kSlotCost, at);
    auto node = make<Array>();
    Array* a = node.get();
    Value v(std::move(node));  // one count, no copy of the pointer
    size_t self = enter(v, kVectorObject, true);
    a->dense.reserve(n);
    for (uint32_t i = 0; i < n; ++i) a->dense.push_back(value());
    entries_[self].open = false;
    return v;
  }

  // Keys become member names by their text; a shared array's text can outgrow any body, so it is bounded.
  SharedString keyText(const Value& key, size_t at) {
    if (key.isString()) return key.sharedStr();
    auto text = key.toStringWithin(std::min(limits_.maxLength, budget()));
    if (!text) fail("dictionary key text longer than the limit", at);
    charge(kTextCost + text->size(), at);
    return SharedString(std::move(*text));
  }

  [[gnu::noinline]] Value dictionary() {
    size_t at = offset();
    uint32_t n;
    Value ref;
    if (objectRef(kDictionary, at, &n, &ref)) return ref;
    byte("dictionary");  // weak-keys flag
    checkCount(n, 2, "dictionary", at);
    Nest nest(*this, at);
    charge(kNodeCost + sizeof(Object), at);
    auto node = make<Object>();
    Object* o = node.get();
    Value v(std::move(node));
    size_t self = enter(v, kDictionary, true);
    size_t start = pending_.size();
    for (uint32_t i = 0; i < n; ++i) {
      size_t keyAt = offset();
      Value key = value();
      SharedString name = keyText(key, keyAt);
      Value member = value();
      addMember(std::move(name), std::move(member), keyAt);
      if (key.isArray() || key.isObject()) dropped_.push_back(std::move(key));
    }
    takeMembers(o->members, start);
    entries_[self].open = false;
    return v;
  }

  struct Entry {
    Value value;
    void* node;  // the array or object, else null
    uint8_t marker;
    bool open;
  };

  const uint8_t* base_;
  const uint8_t* p_;
  const uint8_t* end_;
  Limits limits_;
  size_t depth_ = 0;
  size_t built_ = 0;
  std::vector<SharedString> strings_;
  MemberStack pending_;  // members of the objects and arrays being read
  std::vector<Entry> entries_;
  std::vector<Value> dropped_;  // arrays and objects the body let go of while entries_ names them
  std::vector<Traits> traits_;
};

}  // namespace

DecodeResult decode(const uint8_t* data, size_t size, const Limits& limits) {
  DecodeResult r;
  Decoder d(data, size, limits);
  try {
    r.value = d.value();
    r.consumed = d.offset();
  } catch (const DecodeError& e) {
    r.value = Value();
    r.error = "AMF 3: " + e.message;
  } catch (const std::bad_alloc&) {
    r.value = Value();
    r.error = "AMF 3: out of memory at offset " + std::to_string(d.offset());
  }
  return r;
}

void encode(ByteArray& out, const Value& v) { Encoder(out).value(v); }

ByteArray encode(const Value& v) {
  ByteArray out;
  encode(out, v);
  return out;
}

std::optional<Value> readMarked(const ByteArray& bytes) {
  if (bytes.length() == 0 || bytes.data()[0] != kSwitchToAmf3) return std::nullopt;
  DecodeResult r = decode(bytes.data() + 1, bytes.length() - 1);
  if (!r.ok()) {
    trace("AMF data: " + r.error);
    return std::nullopt;
  }
  return r.value;
}

ByteArray writeMarked(const Value& v) {
  ByteArray out;
  out.writeByte(kSwitchToAmf3);
  encode(out, v);
  return out;
}

}  // namespace rt::amf3
