/*
 * Converts, compares and edits a value that holds one of several script kinds (number, text,
 * bytes, array, object, native pointer), and manages the memory behind it. Setters and getters
 * reach through the value to its array or object, whose keyed entries live in Members: an ordered
 * list that gains a hash index once it is large. String bodies are cut from per-thread chunks that
 * count their live blocks and go back to a small spare list when empty. Arrays and objects are
 * torn down through releaseChildren, which uses per-thread state to keep recursion shallow however
 * deep the tree is.
 */
#include "runtime/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "runtime/bytes/ByteArray.h"

namespace rt {

namespace pool {

// The chunk this thread cuts blocks from, or null. It counts as one live use of that chunk, so the
// chunk cannot be released while it is still being cut, even when its blocks are all given back.
thread_local constinit Chunk* cutting = nullptr;

namespace {
// A few emptied chunks are kept for the next tree: a reply decoded after another one takes the chunks the
// other let go instead of asking the heap for aligned blocks again.
constexpr size_t kSpareChunks = 64;
thread_local constinit void* spare = nullptr;  // linked through each chunk's first word
thread_local constinit size_t spareCount = 0;

// The chunk a thread was cutting, and its spare ones, are let go when the thread ends.
thread_local constinit bool ended = false;
struct Retire {
  ~Retire() {
    // Set first, so that release() below frees the chunk at once instead of putting it on the
    // spare list being emptied here.
    ended = true;
    // Drops only the cutting's own share. A chunk that still has live blocks stays until the last
    // of them is given back.
    if (cutting && --cutting->live == 0) release(cutting);
    cutting = nullptr;
    while (spare) {
      void* next = *static_cast<void**>(spare);
      std::free(spare);
      spare = next;
    }
    spareCount = 0;
  }
};
// The first call on a thread constructs the thread_local, which registers its destructor to run at
// thread end; later calls do nothing. Call it before a chunk is kept in cutting or spare, or
// nothing would let that chunk go.
void retireAtExit() {
  thread_local Retire retire;
  (void)retire;
}
}  // namespace

// Starts a new chunk and returns its first block, taking a spare chunk before asking the heap.
// kChunkHead + size has to fit in one chunk. Throws bad_alloc when the heap has none to give.
void* cutFromNewChunk(size_t size) {
  void* mem;
  if (spare) {
    mem = spare;
    // The link sits in the chunk's first word, so it must be read before the new Chunk header is
    // written over it.
    spare = *static_cast<void**>(mem);
    --spareCount;
  } else {
    mem = std::aligned_alloc(kChunkSize, kChunkSize);
    if (!mem) throw std::bad_alloc();
  }
  // Blocks still asked for while the thread ends (destructors at exit) each get a chunk of their own.
  if (ended) return reinterpret_cast<char*>(new (mem) Chunk{1, kChunkHead + size}) + kChunkHead;
  retireAtExit();
  // The old chunk loses its cutting share. If its blocks are already gone it is released here, and
  // may become a spare for the next call.
  if (cutting && --cutting->live == 0) release(cutting);
  cutting = new (mem) Chunk{2, kChunkHead + size};  // the block, and the cutting
  return static_cast<char*>(mem) + kChunkHead;
}

// Takes a chunk whose live count has reached zero. It becomes a spare while there is room for it,
// otherwise it goes back to the heap; after the thread's cleanup it always goes to the heap.
void release(Chunk* c) noexcept {
  if (!ended && spareCount < kSpareChunks) {
    retireAtExit();  // a thread that only frees keeps spares too
    *reinterpret_cast<void**>(c) = spare;
    spare = c;
    ++spareCount;
    return;
  }
  std::free(c);
}

}  // namespace pool

SharedString::SharedString(std::string s) {
  // An empty string gets no Rep at all, so it costs no allocation and rep_ stays unset.
  if (!s.empty()) rep_ = new (pool::take(sizeof(Rep))) Rep{1, std::move(s)};
}

// The Rep was built by placement new in pool memory, so its destructor is run by hand and the
// block then given back with the same size it was taken with.
void SharedString::release(Rep* rep) noexcept {
  rep->~Rep();
  pool::give(rep, sizeof(Rep));
}

const std::string& SharedString::emptyText() {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& out, const SharedString& s) { return out << s.view(); }

// A null pointer becomes the Null kind, so a value of kind Array always has an array behind it.
// The pointer's reference is handed over to the value by release(). The object, bytes and native
// constructors treat null the same way.
Value::Value(ArrayPtr a) noexcept : kind_(Kind::Null), bits_(0) {
  if (a) {
    kind_ = Kind::Array;
    a_ = a.release();
  }
}
Value::Value(ObjectPtr o) noexcept : kind_(Kind::Null), bits_(0) {
  if (o) {
    kind_ = Kind::Object;
    o_ = o.release();
  }
}
Value::Value(BytesPtr b) : kind_(Kind::Null), bits_(0) {
  if (b) {
    kind_ = Kind::Bytes;
    // The pointer is put in a heap box of its own that the value refers to, and the increment
    // counts this value as its user.
    bytes_ = new Box<BytesPtr>(std::move(b));
    ++bytes_->refs_;
  }
}
Value::Value(NativePtr n) : kind_(Kind::Null), bits_(0) {
  if (n) {
    kind_ = Kind::Native;
    native_ = new Box<NativePtr>(std::move(n));
    ++native_->refs_;
  }
}

void Value::destroy(Array* a) noexcept { delete a; }
void Value::destroy(Object* o) noexcept { delete o; }

// Expects a whole number, since a fraction within int range would be cut off. 5.0 becomes the
// integer 5, while 3000000000.0 lies beyond int32 and stays a double, as does NaN, which fails
// both comparisons.
Value Value::fromWhole(double d) {
  if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
    return Value(static_cast<int>(d));
  return Value(d);
}

Value Value::array() { return Value(make<Array>()); }
Value Value::object() { return Value(make<Object>()); }
Value Value::array(std::vector<Value> items) {
  auto a = make<Array>();
  a->dense = std::move(items);
  return Value(std::move(a));
}
Value Value::object(std::initializer_list<std::pair<std::string, Value>> members) {
  auto o = make<Object>();
  // A key given twice keeps its first position and takes the last value.
  for (auto& m : members) o->members.set(m.first, m.second);
  return Value(std::move(o));
}
Value Value::ref(Native* n) {
  if (!n) return null();
  // Points at n with an empty owner, so the value neither owns n nor keeps it alive. The caller
  // must see that n outlives every copy of the value.
  return Value(NativePtr(NativePtr(), n));
}

// Wraps modulo 2^32 instead of clamping, as ECMAScript does. 4294967295 gives -1; -1.5 is cut to
// -1, lifted to 4294967295, and reads back as -1. NaN and the infinities give 0.
int32_t toInt32(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::trunc(d);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  uint32_t u = static_cast<uint32_t>(m);
  return static_cast<int32_t>(u);
}

uint32_t toUint32(double d) { return static_cast<uint32_t>(toInt32(d)); }

// Halves go up towards positive infinity: 2.5 gives 3 and -2.5 gives -2. The result wraps as in
// toInt32.
int32_t roundHalfUp(double d) { return toInt32(std::floor(d + 0.5)); }

// ECMAScript's Number::toString: the shortest digits that read back as d, placed by its exponent.
std::string numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero too, which prints without its sign.
  if (d == 0) return "0";
  char buf[64];
  // Whole numbers up to 2^53 can be printed as integers. Beyond that the shortest digits may
  // differ from the exact ones, so the general path takes over.
  if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0) {
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
    return std::string(buf, r.ptr);
  }
  std::string out;
  if (d < 0) {
    out += '-';
    d = -d;
  }
  // Shortest round trip in scientific form: "D[.DDD]e[+-]X".
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars rejects a leading plus, so that sign is skipped; a minus is left in for it to read.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  const int k = static_cast<int>(digits.size());
  // 1234.5 arrives as "1.2345e+03": digits "12345", n = 4, so the point goes after "1234". For
  // 0.00001, n is -4 and four zeros follow "0.". 1e21 has n = 22 and 1e-7 has n = -6, just past
  // the limits, so both keep an exponent.
  const int n = exponent + 1;  // the decimal point stands after n digits
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<size_t>(n));
    out += '.';
    out.append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

double stringToNumber(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  // Empty or all-blank text counts as zero, not as NaN.
  if (s.empty()) return 0;
  // Hex is recognised only without a sign and with at least one digit: "0x10" gives 16, while "0x"
  // and "-0x10" fall through and end as NaN.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    double v = 0;
    for (char c : s.substr(2)) {
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return std::numeric_limits<double>::quiet_NaN();
      v = v * 16 + digit;
    }
    return v;
  }
  std::string_view body = s;
  bool neg = false;
  if (body.front() == '+' || body.front() == '-') {
    neg = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return neg ? -INFINITY : INFINITY;
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v);
  // The number must use up the whole text, so "12px" is NaN and not 12.
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::numeric_limits<double>::quiet_NaN();
  return neg ? -v : v;
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null: return 0;
    case Kind::Boolean: return (bits_ != 0) ? 1 : 0;
    case Kind::Integer: return i_;
    case Kind::Number: return d_;
    case Kind::String: return stringToNumber(s_.view());
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

int32_t Value::toInt32() const {
  // Integers skip the trip through double. Other kinds convert by toNumber, so undefined and
  // objects, being NaN, end as 0.
  if (isInt()) return i_;
  return rt::toInt32(toNumber());
}

uint32_t Value::toUint32() const { return static_cast<uint32_t>(toInt32()); }

namespace {

// Appends v's text to out; false once the text or the steps of the walk would pass max.
bool appendText(const Value& v, std::string& out, size_t max, size_t& steps) {
  if (++steps > max) return false;
  if (v.isString()) {
    const std::string& s = v.str();
    // out never grows past max, so the subtraction cannot wrap, whereas adding the two sizes
    // could.
    if (s.size() > max - out.size()) return false;
    out += s;
    return true;
  }
  if (!v.isArray()) {
    std::string s = v.toString();
    if (s.size() > max - out.size()) return false;
    out += s;
    return true;
  }
  // The pointer from asArray() is gone after this line; the reference stays good because v itself
  // holds the array.
  const auto& d = v.asArray()->dense;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i) {
      if (out.size() >= max) return false;
      out += ',';
    }
    // Null and undefined elements leave their place empty, so [1,null,2] reads "1,,2".
    if (d[i].isNullish()) {
      if (++steps > max) return false;
    } else if (!appendText(d[i], out, max, steps)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> Value::toStringWithin(size_t max) const {
  std::string out;
  size_t steps = 0;
  if (!appendText(*this, out, max, steps)) return std::nullopt;
  return out;
}

std::string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Boolean: return (bits_ != 0) ? "true" : "false";
    case Kind::Integer: return std::to_string(i_);
    case Kind::Number: return numberToString(d_);
    case Kind::String: return s_.str();
    case Kind::Bytes: return bytes_->p->toString();
    // appendText calls back into toString only for values that are not arrays, so the two do not
    // loop on each other.
    case Kind::Array: return *toStringWithin(std::numeric_limits<size_t>::max());
    case Kind::Object: return "[object Object]";
    case Kind::Native: return "[object Native]";
  }
  return {};
}

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Boolean: return (bits_ != 0);
    case Kind::Integer: return i_ != 0;
    case Kind::Number: {
      double d = d_;
      return d != 0 && !std::isnan(d);
    }
    case Kind::String: return !s_.empty();
    // Arrays and objects are true even when empty.
    default: return true;
  }
}

const std::string& Value::str() const& { return sharedStr().str(); }

// Gives the text only for strings and an empty one for other kinds, with no conversion; use
// toString for that. The reference to a real string lives only as long as this value holds it.
const SharedString& Value::sharedStr() const {
  static const SharedString empty;
  return kind_ == Kind::String ? s_ : empty;
}

ArrayPtr Value::asArray() const { return kind_ == Kind::Array ? ArrayPtr(a_) : nullptr; }
ObjectPtr Value::asObject() const { return kind_ == Kind::Object ? ObjectPtr(o_) : nullptr; }
BytesPtr Value::asBytes() const { return kind_ == Kind::Bytes ? bytes_->p : nullptr; }
NativePtr Value::asNative() const { return kind_ == Kind::Native ? native_->p : nullptr; }

// On an array this looks only among the named members, never the elements, so get("0") does not
// return element 0. A missing key gives a default Value; use has() to tell it from a stored one.
Value Value::get(std::string_view key) const {
  if (kind_ == Kind::Object) {
    if (auto* v = o_->members.find(key)) return *v;
  } else if (kind_ == Kind::Array) {
    if (auto* v = a_->named.find(key)) return *v;
  }
  return Value();
}

Value Value::at(size_t index) const {
  if (kind_ == Kind::Array && index < a_->dense.size()) return a_->dense[index];
  return Value();
}

bool Value::has(std::string_view key) const {
  if (kind_ == Kind::Object) return o_->members.find(key) != nullptr;
  if (kind_ == Kind::Array) return a_->named.find(key) != nullptr;
  return false;
}

// Const because only the container behind the value changes, not the value itself. Kinds without
// members ignore the call.
void Value::set(std::string_view key, Value v) const {
  if (kind_ == Kind::Object) o_->members.set(key, std::move(v));
  else if (kind_ == Kind::Array) a_->named.set(key, std::move(v));
}

void Value::setAt(size_t index, Value v) const {
  if (kind_ == Kind::Array) {
    auto& d = a_->dense;
    // Writing past the end fills the gap with default values: setAt(5) on two elements makes the
    // length 6.
    if (index >= d.size()) d.resize(index + 1);
    d[index] = std::move(v);
  }
}

void Value::push(Value v) const {
  if (kind_ == Kind::Array) a_->dense.push_back(std::move(v));
}

size_t Value::length() const {
  if (kind_ == Kind::Array) return a_->dense.size();
  return 0;
}

// Integer and double compare by number, so 1 equals 1.0, and NaN differs from itself. Otherwise
// kinds must match: null is not undefined, and "1" is not 1.
bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) {
    if (isInt() && o.isInt()) return i_ == o.i_;
    return toNumber() == o.toNumber();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Undefined:
    case Kind::Null: return true;
    case Kind::Boolean: return (bits_ != 0) == (o.bits_ != 0);
    case Kind::String: return s_ == o.s_;
    // Bytes, arrays and objects are equal only when they are the same instance; their contents are
    // not compared.
    case Kind::Bytes: return bytes_->p == o.bytes_->p;
    case Kind::Array:
    case Kind::Object: return bits_ == o.bits_;
    // Compares the native pointers and not the boxes, since each conversion from a NativePtr makes
    // its own box.
    case Kind::Native: return native_->p.get() == o.native_->p.get();
    default: return false;
  }
}

namespace {
// Below this many members a linear scan does the lookup and no index is built.
constexpr size_t kIndexFrom = 16;
}

Members::Members(const Members& o)
    : items_(o.items_), index_(o.index_ ? std::make_unique<Index>(*o.index_) : nullptr) {}

Members& Members::operator=(const Members& o) {
  if (this != &o) {
    items_ = o.items_;
    index_ = o.index_ ? std::make_unique<Index>(*o.index_) : nullptr;
  }
  return *this;
}

// An index, when there is one, covers all of items_, so a miss there is final and needs no scan.
const Value* Members::find(std::string_view key) const {
  if (index_) {
    auto it = index_->find(key);
    return it == index_->end() ? nullptr : &items_[it->second].second;
  }
  for (const auto& m : items_)
    if (m.first.view() == key) return &m.second;
  return nullptr;
}

Value* Members::find(std::string_view key) {
  return const_cast<Value*>(static_cast<const Members*>(this)->find(key));
}

void Members::set(std::string_view key, Value v) {
  if (auto* existing = find(key)) {
    *existing = std::move(v);
    return;
  }
  add(SharedString(key), std::move(v));
}

// Like set, but a new member takes the caller's shared key instead of building a new string from
// the text.
void Members::setShared(const SharedString& key, Value v) {
  if (auto* existing = find(key.view())) {
    *existing = std::move(v);
    return;
  }
  add(key, std::move(v));
}

// The key must not be present yet: both callers look it up first. Adding the sixteenth member
// builds the index for all of them, the new one included.
void Members::add(SharedString key, Value v) {
  items_.emplace_back(std::move(key), std::move(v));
  if (index_) index_->emplace(items_.back().first.view(), items_.size() - 1);
  else if (items_.size() >= kIndexFrom) reindex();
}

// Replaces the contents with a range whose members are moved from. Duplicates keep the first
// position and the last value: a=1, b=2, a=3 becomes a=3, b=2, and the old 1 goes to replaced if
// given. The range must not lie in items_, which is cleared first.
void Members::assign(Member* first, Member* last, std::vector<Value>* replaced) {
  items_.clear();
  index_.reset();
  size_t n = static_cast<size_t>(last - first);
  items_.reserve(n);
  if (n < kIndexFrom) {
    for (Member* m = first; m != last; ++m) {
      Member* same = nullptr;
      for (auto& kept : items_)
        if (kept.first == m->first) same = &kept;
      if (!same) {
        items_.push_back(std::move(*m));
        continue;
      }
      if (replaced) replaced->push_back(std::move(same->second));
      same->second = std::move(m->second);
    }
    return;
  }
  index_ = std::make_unique<Index>();
  index_->reserve(n);
  for (Member* m = first; m != last; ++m) {
    // items_.size() is the position this member gets if its key is new; for a known key the map
    // keeps the earlier position.
    auto [it, fresh] = index_->try_emplace(m->first.view(), items_.size());
    if (fresh) {
      items_.push_back(std::move(*m));
      continue;
    }
    if (replaced) replaced->push_back(std::move(items_[it->second].second));
    items_[it->second].second = std::move(m->second);
  }
}

// The caller vouches that no key occurs twice; nothing here checks it.
void Members::assignDistinct(std::vector<Member>&& items) {
  items_ = std::move(items);
  reindex();
}

bool Members::erase(std::string_view key) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->first.view() == key) {
      items_.erase(it);
      // Members after the erased one move down by one, so positions in the index would be wrong
      // without a rebuild.
      reindex();
      return true;
    }
  }
  return false;
}

void Members::reindex() {
  index_.reset();
  if (items_.size() < kIndexFrom) return;
  index_ = std::make_unique<Index>();
  index_->reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) index_->emplace(items_[i].first.view(), i);
}

namespace {

// A tree is freed by plain recursion up to kReleaseDepth levels; the arrays and objects below that wait in
// the outermost release's list and are let go one by one from there, so a tree thousands of levels deep
// never recurses deeper than that. Moving every child through a list would cost as much as freeing it.
constexpr size_t kReleaseDepth = 48;
thread_local size_t releaseDepth = 0;
// Points to the list of the outermost running release on this thread, and is null when none runs.
thread_local std::vector<Value>* pendingRelease = nullptr;

bool holdsTree(const Value& v) { return v.isArray() || v.isObject(); }

// Empties an array's elements (dense is null for objects) and its members. In a chain of 100
// nested arrays, levels 1 to 48 recurse, level 49 puts level 50 in the list, and the outermost
// call later starts afresh from there.
void releaseChildren(std::vector<Value>* dense, std::vector<Member>& members) {
  if (releaseDepth >= kReleaseDepth) {
    // Deep down: an outer release is running (it set the list), so the subtrees wait in its list.
    if (dense)
      for (Value& v : *dense)
        if (holdsTree(v)) pendingRelease->push_back(std::move(v));
    for (Member& m : members)
      if (holdsTree(m.second)) pendingRelease->push_back(std::move(m.second));
    return;
  }
  const bool outermost = !pendingRelease;
  std::vector<Value> local;
  if (outermost) pendingRelease = &local;
  ++releaseDepth;
  // Destroying the children may run their own destructors and come back into this function one
  // level deeper.
  if (dense) dense->clear();
  members.clear();
  --releaseDepth;
  if (!outermost) return;
  // Each waiting subtree is freed from the top again, at depth 0.
  while (!local.empty()) {
    // Taken out of the list before it is freed, because freeing it at the end of the turn may push
    // more subtrees onto local.
    Value last = std::move(local.back());
    local.pop_back();
  }
  // Cleared only once the list is drained, so that releases within the loop keep using it instead
  // of each starting its own.
  pendingRelease = nullptr;
}

}  // namespace

Array::~Array() { releaseChildren(&dense, named.itemsForRelease()); }

Object::~Object() { releaseChildren(nullptr, members.itemsForRelease()); }

}  // namespace rt
