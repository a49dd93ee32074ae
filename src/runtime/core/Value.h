#pragma once
// Dynamic values as the wire and the stores carry them: AMF 3 kinds with reference semantics.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Sanitizer.h"

namespace rt {

class ByteArray;
class Array;
class Object;
class Value;
class SharedString;
using Member = std::pair<SharedString, Value>;

namespace pool {
// The small blocks of values (element and member lists, texts, decoded nodes) are cut in turn from chunks, so
// a decoded tree lies together in memory and costs one heap allocation per chunk; a chunk goes back to the heap
// when the last of its blocks does (a block kept long keeps at most one chunk). Values live on one thread, so
// the counts are plain. Under the address sanitizer every block is its own heap allocation, so a use after
// free still shows.
#define TARVEK_VALUE_POOL (!TARVEK_ADDRESS_SANITIZER)

constexpr size_t kChunkSize = 16 * 1024;  // chunks are aligned to their size: a block finds its chunk
constexpr size_t kLargest = 1024;         // larger blocks come from the heap
struct Chunk {
  size_t live;  // its blocks, and one while it is the one being cut
  size_t used;
};
constexpr size_t kChunkHead = (sizeof(Chunk) + 15) / 16 * 16;
extern thread_local constinit Chunk* cutting;
void* cutFromNewChunk(size_t size);
void release(Chunk* c) noexcept;

inline void* take(size_t bytes) {
  if constexpr (TARVEK_VALUE_POOL) {
    if (bytes <= kLargest) {
      const size_t size = bytes ? (bytes + 15) / 16 * 16 : 16;
      Chunk* c = cutting;
      if (c && c->used + size <= kChunkSize) [[likely]] {
        void* p = reinterpret_cast<char*>(c) + c->used;
        c->used += size;
        ++c->live;
        return p;
      }
      return cutFromNewChunk(size);
    }
  }
  return ::operator new(bytes);
}

inline void give(void* p, size_t bytes) noexcept {
  if constexpr (TARVEK_VALUE_POOL) {
    if (bytes <= kLargest) {
      auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kChunkSize - 1));
      if (--c->live == 0) release(c);
      return;
    }
  }
  ::operator delete(p);
}

/// The standard allocator's contract over the pool.
template <class T>
struct Allocator {
  using value_type = T;
  using size_type = size_t;
  using difference_type = ptrdiff_t;
  using propagate_on_container_move_assignment = std::true_type;
  using is_always_equal = std::true_type;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  [[nodiscard]] T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(take(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace pool
}  // namespace rt

// The lists of values keep their standard types, so every use of them stays as it is; their storage comes from
// the pool. (A program may specialise a standard template for its own types.)
#define TARVEK_POOLED_LISTS_OF(T)                           \
  template <>                                               \
  class std::allocator<T> : public rt::pool::Allocator<T> { \
  public:                                                   \
    allocator() noexcept = default;                         \
    template <class U>                                      \
    allocator(const allocator<U>&) noexcept {}              \
  };
TARVEK_POOLED_LISTS_OF(rt::Value)
TARVEK_POOLED_LISTS_OF(rt::SharedString)
TARVEK_POOLED_LISTS_OF(rt::Member)
#undef TARVEK_POOLED_LISTS_OF

namespace rt {

/// Base of native objects that travel inside values (display objects, replies, controllers).
class Native {
public:
  virtual ~Native() = default;
};

/// Base of the records values share (arrays, objects): the count lives in the record, and is plain, since
/// values live on one thread. A copy of a record is a new record, uncounted until something holds it.
class Counted {
public:
  Counted() = default;
  Counted(const Counted&) noexcept {}
  Counted& operator=(const Counted&) noexcept { return *this; }

private:
  template <class T>
  friend class Ref;
  friend class Value;
  size_t refs_ = 0;
};

/// A counted handle on a record; copies share it, the last one frees it.
template <class T>
class Ref {
public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  /// Holds p (a new record, or one another handle holds).
  explicit Ref(T* p) noexcept : p_(p) {
    if (p_) ++p_->refs_;
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_ && --p_->refs_ == 0) delete p_;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  /// Gives up the hold without freeing; the caller takes over the count.
  T* release() noexcept { return std::exchange(p_, nullptr); }
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
  T* p_ = nullptr;
};

using ArrayPtr = Ref<Array>;
using ObjectPtr = Ref<Object>;
using BytesPtr = std::shared_ptr<ByteArray>;
using NativePtr = std::shared_ptr<Native>;

/// Immutable text shared by reference: copies share one buffer, so a text that a reply names many
/// times is kept once. Values live on one thread, so the count is plain.
class SharedString {
public:
  SharedString() = default;
  SharedString(std::string s);
  SharedString(std::string_view s) : SharedString(std::string(s)) {}
  SharedString(const char* s) : SharedString(std::string_view(s)) {}
  SharedString(const SharedString& o) noexcept : rep_(o.rep_) {
    if (rep_) ++rep_->refs;
  }
  SharedString(SharedString&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
  SharedString& operator=(SharedString o) noexcept {
    std::swap(rep_, o.rep_);
    return *this;
  }
  ~SharedString() {
    if (rep_ && --rep_->refs == 0) release(rep_);
  }

  const std::string& str() const { return rep_ ? rep_->text : emptyText(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  std::string_view view() const { return str(); }
  const char* c_str() const { return str().c_str(); }
  size_t size() const { return rep_ ? rep_->text.size() : 0; }
  bool empty() const { return size() == 0; }
  /// Whether both hold one buffer (equal texts read from different places may not).
  bool sameBuffer(const SharedString& o) const { return rep_ == o.rep_; }

  friend bool operator==(const SharedString& a, const SharedString& b) {
    return a.rep_ == b.rep_ || a.view() == b.view();
  }
  friend bool operator==(const SharedString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const SharedString& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const SharedString& a, const std::string& b) { return a.view() == std::string_view(b); }

private:
  struct Rep {
    size_t refs;
    std::string text;
  };
  static const std::string& emptyText();
  static void release(Rep* rep) noexcept;
  Rep* rep_ = nullptr;  // null for the empty text, which never allocates
};

std::ostream& operator<<(std::ostream& out, const SharedString& s);
inline std::string operator+(const SharedString& a, const std::string& b) { return a.str() + b; }
inline std::string operator+(const std::string& a, const SharedString& b) { return a + b.str(); }
inline std::string operator+(const SharedString& a, const char* b) { return a.str() + b; }
inline std::string operator+(const char* a, const SharedString& b) { return a + b.str(); }

enum class Kind { Undefined, Null, Boolean, Integer, Number, String, Bytes, Array, Object, Native };

/// A dynamic value. Arrays, objects, byte arrays and natives are shared: copies alias one record.
/// Accessors never throw: a missing member or element reads as undefined.
class Value {
public:
  Value() noexcept : kind_(Kind::Undefined), bits_(0) {}
  Value(std::nullptr_t) noexcept : kind_(Kind::Null), bits_(0) {}
  Value(bool b) noexcept : kind_(Kind::Boolean), bits_(b) {}
  Value(int i) noexcept : kind_(Kind::Integer), bits_(0) { i_ = i; }
  Value(long i) : Value(fromWhole(static_cast<double>(i))) {}
  Value(long long i) : Value(fromWhole(static_cast<double>(i))) {}
  Value(unsigned i) : Value(fromWhole(static_cast<double>(i))) {}
  Value(unsigned long i) : Value(fromWhole(static_cast<double>(i))) {}
  Value(double d) noexcept : kind_(Kind::Number), d_(d) {}
  Value(const char* s) : Value(SharedString(s)) {}
  Value(std::string s) : Value(SharedString(std::move(s))) {}
  Value(std::string_view s) : Value(SharedString(s)) {}
  Value(SharedString s) noexcept : kind_(Kind::String), s_(std::move(s)) {}
  Value(ArrayPtr a) noexcept;
  Value(ObjectPtr o) noexcept;
  Value(BytesPtr b);
  Value(NativePtr n);
  template <class T, class = std::enable_if_t<std::is_base_of_v<Native, T>>>
  Value(std::shared_ptr<T> n) : Value(NativePtr(std::move(n))) {}

  // Copies and moves are inline and branch on the kind only where a count is kept.
  Value(const Value& o) noexcept : kind_(o.kind_), bits_(o.bits_) {
    if (kind_ >= Kind::String) [[unlikely]]
      hold(o);
  }
  Value(Value&& o) noexcept : kind_(o.kind_), bits_(o.bits_) {
    if (kind_ == Kind::String) new (&s_) SharedString(std::move(o.s_));
    o.forget();
  }
  Value& operator=(const Value& o) {
    if (this != &o) *this = Value(o);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      Value taken(std::move(o));  // o may be part of what this holds
      drop();
      new (this) Value(std::move(taken));
    }
    return *this;
  }
  ~Value() { drop(); }

  static Value null() { return Value(nullptr); }
  static Value undefined() { return Value(); }
  /// A new empty array / dynamic anonymous object.
  static Value array();
  static Value object();
  static Value array(std::vector<Value> items);
  /// A new anonymous object with the members in the given order.
  static Value object(std::initializer_list<std::pair<std::string, Value>> members);
  /// Refers to a native that something else owns; the value does not keep it alive.
  static Value ref(Native* n);

  Kind kind() const { return kind_; }
  bool isUndefined() const { return kind() == Kind::Undefined; }
  bool isNull() const { return kind() == Kind::Null; }
  /// Undefined or null.
  bool isNullish() const { return isUndefined() || isNull(); }
  bool isBool() const { return kind() == Kind::Boolean; }
  bool isInt() const { return kind() == Kind::Integer; }
  bool isDouble() const { return kind() == Kind::Number; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return kind() == Kind::String; }
  bool isBytes() const { return kind() == Kind::Bytes; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isNative() const { return kind() == Kind::Native; }

  // Conversions as the original runtime does them.
  int32_t toInt32() const;
  uint32_t toUint32() const;
  double toNumber() const;
  std::string toString() const;
  /// toString, or nothing once the text (or the walk of nested arrays) would pass max: an array
  /// holding one shared array twice at every level expands without end.
  std::optional<std::string> toStringWithin(size_t max) const;
  bool toBoolean() const;

  /// The string itself when this is a string, else empty. On a temporary it is a copy, so it can't dangle.
  const std::string& str() const&;
  std::string str() const&& { return static_cast<const Value&>(*this).str(); }
  /// The shared text itself when this is a string, else the empty text.
  const SharedString& sharedStr() const;

  ArrayPtr asArray() const;
  ObjectPtr asObject() const;
  BytesPtr asBytes() const;
  NativePtr asNative() const;
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(asNative());
  }

  /// Member of an object, or named member of an array; undefined otherwise.
  Value get(std::string_view key) const;
  Value operator[](std::string_view key) const { return get(key); }
  Value operator[](const char* key) const { return get(key); }
  /// Dense element of an array; undefined when out of range or not an array.
  Value at(size_t index) const;
  Value operator[](size_t index) const { return at(index); }
  Value operator[](int index) const { return index < 0 ? Value() : at(static_cast<size_t>(index)); }
  bool has(std::string_view key) const;
  /// Writes a member of an object or a named member of an array; ignored on other kinds.
  void set(std::string_view key, Value v) const;
  /// Writes a dense element, growing the array with undefined; ignored on other kinds.
  void setAt(size_t index, Value v) const;
  void push(Value v) const;
  /// Dense length of an array, else 0.
  size_t length() const;

  /// Strict equality: same kind and value; numbers by value whatever their kind; shared kinds by identity.
  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

private:
  static Value fromWhole(double d);
  inline void hold(const Value& o) noexcept;
  /// Leaves a moved-from value undefined without releasing what it held.
  void forget() noexcept {
    if (kind_ == Kind::String) s_.~SharedString();
    kind_ = Kind::Undefined;
    bits_ = 0;
  }
  void drop() noexcept {
    if (kind_ >= Kind::String) [[unlikely]]
      release();
  }
  inline void release() noexcept;
  static void destroy(Array* a) noexcept;
  static void destroy(Object* o) noexcept;
  // Byte arrays and natives are shared with code that holds them by shared pointer; a value holds that
  // pointer in a counted box of its own, so every value is one word and a kind.
  template <class P>
  struct Box : Counted {
    explicit Box(P ptr) : p(std::move(ptr)) {}
    static void* operator new(size_t n) { return pool::take(n); }
    static void operator delete(void* q, size_t n) noexcept { pool::give(q, n); }
    P p;
  };
  template <class P>
  static void drop(Box<P>* b) noexcept {
    if (--b->refs_ == 0) delete b;
  }

  Kind kind_;
  union {
    uint64_t bits_;  // the whole payload of every kind but String
    int32_t i_;
    double d_;
    Array* a_;
    Object* o_;
    SharedString s_;
    Box<BytesPtr>* bytes_;
    Box<NativePtr>* native_;
  };
};

/// Ordered named members with lookup; used by objects and by the named part of arrays.
class Members {
public:
  Members() = default;
  Members(const Members& o);
  Members& operator=(const Members& o);
  Members(Members&&) noexcept = default;
  Members& operator=(Members&&) noexcept = default;

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  void set(std::string_view key, Value v);
  /// As set; a new member shares the key's text.
  void setShared(const SharedString& key, Value v);
  bool erase(std::string_view key);
  /// Replaces every member by those in [first, last), moved out in order; a later duplicate name
  /// replaces the earlier value in its place, as assigning them one by one would (the value it replaces
  /// goes to replaced when one is given).
  void assign(Member* first, Member* last, std::vector<Value>* replaced = nullptr);
  /// Takes the members as they are, for names known to differ.
  void assignDistinct(std::vector<Member>&& items);
  const std::vector<Member>& items() const { return items_; }
  /// The values themselves, for the tree's release; the names and their order stay.
  std::vector<Member>& itemsForRelease() { return items_; }
  size_t size() const { return items_.size(); }
  void reserve(size_t n) { items_.reserve(n); }
  bool empty() const { return items_.empty(); }

private:
  // Keys are views into the members' shared texts, which stay put while the vector moves them.
  using Index = std::unordered_map<std::string_view, size_t>;
  void add(SharedString key, Value v);
  void reindex();

  std::vector<Member> items_;
  // Built once there are many members, so big keyed tables neither decode nor look up in quadratic time.
  std::unique_ptr<Index> index_;
};

/// An array: a dense part and a named part.
class Array : public Counted {
public:
  static void* operator new(size_t n) { return pool::take(n); }
  static void operator delete(void* p, size_t n) noexcept { pool::give(p, n); }

  Array() = default;
  Array(const Array&) = default;
  Array(Array&&) noexcept = default;
  Array& operator=(const Array&) = default;
  Array& operator=(Array&&) noexcept = default;
  /// Frees a deep tree in a loop, never by recursion as deep as the tree.
  ~Array();

  std::vector<Value> dense;
  Members named;
};

/// An object: members in order (sealed first), its class name (empty: anonymous) and traits.
class Object : public Counted {
public:
  static void* operator new(size_t n) { return pool::take(n); }
  static void operator delete(void* p, size_t n) noexcept { pool::give(p, n); }

  Object() = default;
  Object(const Object&) = default;
  Object(Object&&) noexcept = default;
  Object& operator=(const Object&) = default;
  Object& operator=(Object&&) noexcept = default;
  ~Object();

  SharedString className;
  std::vector<SharedString> sealed;
  bool dynamic = true;
  Members members;
};

/// A new empty record of T (an array or object), held.
template <class T>
Ref<T> make() {
  return Ref<T>(new T());
}

void Value::hold(const Value& o) noexcept {
  switch (kind_) {
    case Kind::String: new (&s_) SharedString(o.s_); break;
    case Kind::Array: ++a_->refs_; break;
    case Kind::Object: ++o_->refs_; break;
    case Kind::Bytes: ++bytes_->refs_; break;
    case Kind::Native: ++native_->refs_; break;
    default: break;
  }
}

void Value::release() noexcept {
  switch (kind_) {
    case Kind::String: s_.~SharedString(); break;
    case Kind::Array:
      if (--a_->refs_ == 0) destroy(a_);
      break;
    case Kind::Object:
      if (--o_->refs_ == 0) destroy(o_);
      break;
    case Kind::Bytes: drop(bytes_); break;
    case Kind::Native: drop(native_); break;
    default: break;
  }
}

// Conversions on plain doubles, shared with the rest of the runtime.
int32_t toInt32(double d);
uint32_t toUint32(double d);
/// Closest whole number, a half going toward positive infinity.
int32_t roundHalfUp(double d);
std::string numberToString(double d);
double stringToNumber(std::string_view s);

}  // namespace rt
