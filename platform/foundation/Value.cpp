/*
 * Reads, compares and prints the variant behind Value, and stores Dictionary entries in insertion
 * order. Heavy payloads sit behind shared pointers, so copying a Value shares them, and
 * dictionaryForUpdate splits a shared dictionary before handing it out for change. A Dictionary
 * has one of two layouts: its own entries_ with slots_, or a key list shared with other
 * dictionaries (shared_) beside its own sharedValues_. Lookups go through position(), which serves
 * both layouts; adding or erasing an entry first calls ownKeys() to leave the shared one. Small
 * dictionaries are searched linearly, larger ones through a hash index of positions.
 */
#include "platform/foundation/Value.h"

#include "platform/foundation/Numeric.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <tuple>

namespace platform {

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

// A null pointer becomes the empty string, not an absent value.
Value::Value(const char* s) : v_(std::make_shared<const std::string>(s ? s : "")) {}
Value::Value(std::string s) : v_(std::make_shared<const std::string>(std::move(s))) {}
Value::Value(std::string_view s) : v_(std::make_shared<const std::string>(s)) {}
Value::Value(platform::Data d) : v_(std::make_shared<const platform::Data>(std::move(d))) {}
Value::Value(platform::Array a) : v_(std::make_shared<const platform::Array>(std::move(a))) {}
// Made as a dictionary that may change, so that dictionaryForUpdate can change it in place when
// this value is its only holder; every holder reads it as const.
Value::Value(platform::Dictionary d) : v_(std::make_shared<platform::Dictionary>(std::move(d))) {}
// A null pointer leaves v_ in its default state, so a value built here as an Object has something
// to point at; describe calls description() on it without a null test.
Value::Value(std::shared_ptr<platform::Object> o) {
  if (o)
    v_ = std::move(o);
}

// Bool counts as a number, which is why operator== finds true equal to 1 and stringValue gives "1"
// for true.
bool Value::isNumber() const {
  switch (kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Double:
      return true;
    default:
      return false;
  }
}

namespace {

// The order of the tests matters: converting NaN or an out-of-range double to an integer is
// undefined in C++, so those cases are answered before the final cast. The upper bound is 2^64,
// the first double that no longer fits.
uint64_t doubleToUInt64(double d) {
  if (std::isnan(d))
    return 0;
  if (d < 0)
    return static_cast<uint64_t>(saturatingInt64(d));  // keeps the bits of the signed read
  if (d >= 1.8446744073709552e19)
    return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(d);
}

// The leading number of a string: spaces, an optional sign, digits (and for doubles a fraction
// and exponent). Anything unparsable reads as 0; integer overflow saturates.
int64_t parseLeadingInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    uint64_t digit = static_cast<uint64_t>(s[i] - '0');
    // Tests before multiplying, since the product would wrap silently. With magnitude
    // 1844674407370955161 the digit 5 still fits, giving 18446744073709551615, while for the digit
    // 6 the limit drops to 1844674407370955160 and the loop stops as an overflow.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      overflow = true;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (negative) {
    // The negative side reaches one further than the positive: a magnitude of 2^63 is allowed and
    // gives the int64 minimum. Subtracting from zero in unsigned arithmetic avoids negating a
    // signed number that has no positive counterpart; "-5x" gives 0 - 5, which casts to -5.
    if (overflow || magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
      return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(0 - magnitude);
  }
  if (overflow || magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(magnitude);
}

double parseLeadingDouble(const std::string& s) {
  const char* begin = s.c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  // strtod leaves end at begin when it finds no number at all; text after a number is ignored, so
  // "2.5 km" reads as 2.5.
  if (end == begin)
    return 0;
  return d;
}

bool parseBoolString(const std::string& s) {
  // As the platform's string: true on a leading "Y", "y", "T", "t" or a non-zero digit after
  // optional spaces, sign and zeros.
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
    ++i;
  // The letters are tested before the sign is skipped, so "Y" is true but "+Y" is false. "-007" is
  // true by its 7, and "0.5" is false because the scan stops at the dot.
  if (i < s.size() && (s[i] == 'Y' || s[i] == 'y' || s[i] == 'T' || s[i] == 't'))
    return true;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    ++i;
  while (i < s.size() && s[i] == '0')
    ++i;
  return i < s.size() && s[i] >= '1' && s[i] <= '9';
}

std::string formatDouble(double d) {
  if (std::isnan(d))
    return "nan";
  if (std::isinf(d))
    return d > 0 ? "inf" : "-inf";
  // Whole numbers below 1e15 are written without fraction or exponent, so 3.0 gives "3"; the bound
  // also keeps the text well inside the buffer. 1e15 itself takes the path below and gives
  // "1e+15".
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  // Shortest text that reads back to the same double.
  char buf[40];
  // 17 significant digits are enough for any finite double to read back exactly, so the loop ends
  // with a faithful text. 0.1 is done at 15 digits; 0.1 + 0.2 needs all 17 and gives
  // "0.30000000000000004".
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d)
      break;
  }
  return buf;
}

}  // namespace

bool Value::boolValue() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(v_);
    case Kind::Int:
      return std::get<int64_t>(v_) != 0;
    case Kind::UInt:
      return std::get<uint64_t>(v_) != 0;
    case Kind::Double:
      return std::get<double>(v_) != 0.0;  // NaN reads as true, as a non-zero number
    case Kind::String:
      return parseBoolString(*asString());
    default:
      return false;
  }
}

int64_t Value::longLongValue() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int:
      return std::get<int64_t>(v_);
    case Kind::UInt:
      // Keeps the bits rather than saturating: the largest uint64 reads as -1, and
      // unsignedLongLongValue turns an Int of -1 back into that same number.
      return static_cast<int64_t>(std::get<uint64_t>(v_));
    case Kind::Double:
      return saturatingInt64(std::get<double>(v_));
    case Kind::String:
      return parseLeadingInt(*asString());
    default:
      return 0;
  }
}

uint64_t Value::unsignedLongLongValue() const {
  switch (kind()) {
    case Kind::UInt:
      return std::get<uint64_t>(v_);
    case Kind::Double:
      return doubleToUInt64(std::get<double>(v_));
    // The remaining kinds go through the signed read, so a string of digits is capped at the int64
    // maximum, 9223372036854775807, even where the number would fit in 64 unsigned bits.
    default:
      return static_cast<uint64_t>(longLongValue());
  }
}

double Value::doubleValue() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Int:
      // Integers beyond 2^53 may be rounded here, which is why numbersEqual does not compare an
      // integer with a double through this read.
      return static_cast<double>(std::get<int64_t>(v_));
    case Kind::UInt:
      return static_cast<double>(std::get<uint64_t>(v_));
    case Kind::Double:
      return std::get<double>(v_);
    case Kind::String:
      return parseLeadingDouble(*asString());
    default:
      return 0;
  }
}

// The pointer is borrowed from the shared payload: it stays good only while some Value still holds
// that payload. Any other kind gives nullptr, with no conversion; the other pointer reads below
// work alike.
const std::string* Value::asString() const {
  auto* p = std::get_if<std::shared_ptr<const std::string>>(&v_);
  return p ? p->get() : nullptr;
}
const platform::Data* Value::asData() const {
  auto* p = std::get_if<std::shared_ptr<const platform::Data>>(&v_);
  return p ? p->get() : nullptr;
}
std::optional<platform::Date> Value::asDate() const {
  if (auto* p = std::get_if<platform::Date>(&v_))
    return *p;
  return std::nullopt;
}
const platform::Array* Value::asArray() const {
  auto* p = std::get_if<std::shared_ptr<const platform::Array>>(&v_);
  return p ? p->get() : nullptr;
}
const platform::Dictionary* Value::asDictionary() const {
  auto* p = std::get_if<std::shared_ptr<const platform::Dictionary>>(&v_);
  return p ? p->get() : nullptr;
}

// Copy on write. With other holders the dictionary is cloned first, so they keep the old content.
// The pointer should be used up before this value is copied again, since the copy would share the
// payload and see later changes made through it.
platform::Dictionary* Value::dictionaryForUpdate() {
  auto* p = std::get_if<std::shared_ptr<const platform::Dictionary>>(&v_);
  if (!p)
    return nullptr;
  if (p->use_count() != 1)
    *p = std::make_shared<platform::Dictionary>(**p);
  // Every dictionary a value holds was made without const (see the constructor).
  return const_cast<platform::Dictionary*>(p->get());
}

std::shared_ptr<platform::Object> Value::asObject() const {
  auto* p = std::get_if<std::shared_ptr<platform::Object>>(&v_);
  return p ? *p : nullptr;
}

std::string Value::stringValue() const {
  switch (kind()) {
    case Kind::String:
      return *asString();
    case Kind::Bool:
      return std::get<bool>(v_) ? "1" : "0";
    case Kind::Int:
      return std::to_string(std::get<int64_t>(v_));
    case Kind::UInt:
      return std::to_string(std::get<uint64_t>(v_));
    case Kind::Double:
      return formatDouble(std::get<double>(v_));
    default:
      return "";
  }
}

// Only a real string counts: a number gives the fallback, although stringValue would turn it into
// text.
std::string Value::stringOr(std::string_view fallback) const {
  if (auto* s = asString())
    return *s;
  return std::string(fallback);
}

// A missing key or a value that is no dictionary gives an absent value, so lookups can be chained,
// as in v["a"]["b"], without testing each step.
Value Value::operator[](std::string_view key) const {
  if (auto* d = asDictionary())
    return d->get(key);
  return Value();
}

Value Value::operator[](size_t index) const {
  if (auto* a = asArray(); a && index < a->size())
    return (*a)[index];
  return Value();
}

size_t Value::count() const {
  switch (kind()) {
    case Kind::Array:
      return asArray()->size();
    case Kind::Dictionary:
      return asDictionary()->size();
    // Counts bytes, not characters: a two-byte UTF-8 letter adds 2.
    case Kind::String:
      return asString()->size();
    case Kind::Data:
      return asData()->size();
    default:
      return 0;
  }
}

bool Value::contains(std::string_view key) const {
  auto* d = asDictionary();
  return d && d->contains(key);
}

namespace {
// Exact numeric comparison across bool, int64, uint64 and double.
bool numbersEqual(const Value& a, const Value& b) {
  using K = Value::Kind;
  // Bool is folded into Int, as longLongValue reads it as 0 or 1.
  auto ka = a.kind() == K::Bool ? K::Int : a.kind();
  auto kb = b.kind() == K::Bool ? K::Int : b.kind();
  if (ka == K::Double || kb == K::Double) {
    if (ka == K::Double && kb == K::Double)
      return a.doubleValue() == b.doubleValue();
    // The double is turned into an integer rather than the reverse, so nothing is rounded.
    // 9007199254740993 and 9007199254740992.0 come out different here, though the integer
    // converted to double would match.
    const Value& d = ka == K::Double ? a : b;
    const Value& i = ka == K::Double ? b : a;
    double dv = d.doubleValue();
    // NaN and fractions equal no integer. Infinity passes this test, as it is its own floor, and
    // is turned away by the range tests below, which must come before the casts.
    if (std::isnan(dv) || dv != std::floor(dv))
      return false;
    if (i.kind() == K::UInt) {
      if (dv < 0 || dv >= 1.8446744073709552e19)
        return false;
      return static_cast<uint64_t>(dv) == i.unsignedLongLongValue();
    }
    // The range is lopsided on purpose: -2^63 is a valid int64, whereas 2^63 is one too many.
    if (dv < -9.2233720368547758e18 || dv >= 9.2233720368547758e18)
      return false;
    return static_cast<int64_t>(dv) == i.longLongValue();
  }
  if (ka == K::UInt && kb == K::UInt)
    return a.unsignedLongLongValue() == b.unsignedLongLongValue();
  if (ka == K::Int && kb == K::Int)
    return a.longLongValue() == b.longLongValue();
  // one signed, one unsigned
  const Value& s = ka == K::Int ? a : b;
  const Value& u = ka == K::Int ? b : a;
  int64_t sv = s.longLongValue();
  // The sign is tested first, because the cast would make -1 equal to the largest uint64.
  return sv >= 0 && static_cast<uint64_t>(sv) == u.unsignedLongLongValue();
}
}  // namespace

bool operator==(const Value& a, const Value& b) {
  // Numbers are compared before kinds, so an Int 1 equals a Double 1.0. Callers to whom the kind
  // matters must compare it as well, as sameValue in UserDefaults.cpp does.
  if (a.isNumber() && b.isNumber())
    return numbersEqual(a, b);
  if (a.kind() != b.kind())
    return false;
  using K = Value::Kind;
  switch (a.kind()) {
    case K::Absent:
    case K::Null:
      return true;
    case K::String:
      return *a.asString() == *b.asString();
    case K::Data:
      return *a.asData() == *b.asData();
    case K::Date:
      return *a.asDate() == *b.asDate();
    case K::Array:
      return *a.asArray() == *b.asArray();
    case K::Dictionary:
      return *a.asDictionary() == *b.asDictionary();
    case K::Object:
      return a.asObject() == b.asObject();
    default:
      return false;
  }
}

namespace {
// Escapes only the quote and the backslash; line breaks and other control characters go out as
// they are, so the result is text for reading rather than strict JSON.
void quote(std::string& out, const std::string& s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\')
      out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

// Appends to one string through the whole recursion, so nested arrays and dictionaries need no
// intermediate texts of their own.
void describe(const Value& v, std::string& out) {
  using K = Value::Kind;
  switch (v.kind()) {
    case K::Absent:
      out += "nil";
      break;
    case K::Null:
      out += "<null>";
      break;
    case K::Bool:
      out += v.boolValue() ? "true" : "false";
      break;
    case K::Int:
    case K::UInt:
    case K::Double:
      out += v.stringValue();
      break;
    case K::String:
      quote(out, *v.asString());
      break;
    case K::Data:
      out += "<" + v.asData()->hex() + ">";
      break;
    case K::Date:
      out += v.asDate()->iso8601();
      break;
    case K::Array: {
      out += "[";
      bool first = true;
      for (const auto& e : *v.asArray()) {
        if (!first)
          out += ", ";
        first = false;
        describe(e, out);
      }
      out += "]";
      break;
    }
    case K::Dictionary: {
      out += "{";
      bool first = true;
      for (const auto& [k, e] : *v.asDictionary()) {
        if (!first)
          out += ", ";
        first = false;
        quote(out, k);
        out += ": ";
        describe(e, out);
      }
      out += "}";
      break;
    }
    case K::Object:
      out += v.asObject()->description();
      break;
  }
}
}  // namespace

std::string Value::description() const {
  std::string out;
  describe(*this, out);
  return out;
}

std::ostream& operator<<(std::ostream& os, const Value& v) {
  return os << v.description();
}

// Dictionary

namespace {

// Shared and own indexes must both hash through this function, since ownKeys copies a shared index
// into slots_ unchanged.
size_t dictionaryKeyHash(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

// Key equality for the linear search of small dictionaries, whose keys are mostly short and of
// one length ("0001", "0002"): the last characters, then short keys whole, are compared in place.
bool sameDictionaryKey(const std::string& stored, std::string_view key) {
  const size_t n = key.size();
  if (stored.size() != n)
    return false;
  // Without this return the reads at n - 1 below would fall outside the text.
  if (n == 0)
    return true;
  const char* a = stored.data();
  const char* b = key.data();
  if (a[n - 1] != b[n - 1])
    return false;
  // The last character is already known to match, so both ways below compare only the n - 1 before
  // it.
  if (n > 8)
    return std::memcmp(a, b, n - 1) == 0;
  for (size_t i = 0; i + 1 < n; ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

// The index slots for n keys (none below the indexed size): a power of two, at most half full.
size_t dictionaryIndexSize(size_t n, size_t indexedSize) {
  if (n < indexedSize)
    return 0;
  // Were indexedSize 16, 20 keys would start at 32 slots, find 32 below 40 and double to 64. The
  // power of two lets callers use size - 1 as a mask.
  size_t size = 2 * indexedSize;
  while (size < 2 * n)
    size *= 2;
  return size;
}

// Linear probing: with 32 slots and a hash ending at slot 31, a taken slot leads on to (31 + 1) &
// 31 = 0. The loop ends only because a free slot exists, which the half-full limit ensures. Slots
// hold the position plus one, since 0 marks a free slot.
void dictionaryIndexKey(std::vector<uint32_t>& slots, std::string_view key, size_t at) {
  const size_t mask = slots.size() - 1;
  size_t slot = dictionaryKeyHash(key) & mask;
  while (slots[slot] != 0)
    slot = (slot + 1) & mask;
  slots[slot] = static_cast<uint32_t>(at + 1);
}

// Where key stands among the n keys that keyAt gives, through `slots` when it is not empty.
template <typename KeyAt>
size_t dictionaryPosition(const std::vector<uint32_t>& slots,
                          size_t n,
                          std::string_view key,
                          const KeyAt& keyAt,
                          size_t none) {
  if (slots.empty()) {
    for (size_t i = 0; i < n; ++i)
      if (sameDictionaryKey(keyAt(i), key))
        return i;
    return none;
  }
  const size_t mask = slots.size() - 1;
  // The first free slot proves the key is not there. This holds only while probe chains have no
  // gaps, so a slot must not simply be zeroed when an entry goes; erase rebuilds the index
  // instead.
  for (size_t slot = dictionaryKeyHash(key) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
    const size_t i = slots[slot] - 1;
    if (keyAt(i) == key)
      return i;
  }
  return none;
}

}  // namespace

// A key list and its index, filled in by shareKeys and then handed out as const, so that many
// dictionaries can use it at once.
class Dictionary::SharedKeys {
 public:
  std::vector<std::string> keys;
  std::vector<uint32_t> slots;  // as Dictionary::slots_
};

// Goes through set, so of two equal keys the later value wins in the place of the earlier: a:1,
// b:2, a:3 gives a:3, b:2.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  for (const auto& [k, v] : entries)
    set(k, v);
}

std::shared_ptr<const Dictionary::SharedKeys> Dictionary::shareKeys(std::vector<std::string> keys) {
  auto shared = std::make_shared<SharedKeys>();
  shared->slots.assign(dictionaryIndexSize(keys.size(), kIndexedSize), 0);
  shared->keys = std::move(keys);
  const auto& all = shared->keys;
  auto keyAt = [&all](size_t i) -> const std::string& { return all[i]; };
  for (size_t i = 0; i < all.size(); ++i) {
    // Each key is looked up among the i keys before it. A repeated key gives nullptr, which
    // withKeys then refuses with an exception.
    if (dictionaryPosition(shared->slots, i, all[i], keyAt, kNoPosition) != kNoPosition)
      return nullptr;
    if (!shared->slots.empty())
      dictionaryIndexKey(shared->slots, all[i], i);
  }
  return shared;
}

Dictionary Dictionary::withKeys(std::shared_ptr<const SharedKeys> keys, std::vector<Value> values) {
  if (!keys || keys->keys.size() != values.size())
    throw std::invalid_argument("Dictionary::withKeys: one value is needed for each key");
  Dictionary d;
  bool allPresent = true;
  for (const auto& v : values)
    allPresent = allPresent && v.isPresent();
  // A dictionary holds no absent values, and the shared layout has no way to leave out a key. One
  // absent value therefore sends the whole row to the path below, where add skips it.
  if (allPresent) {
    d.shared_ = std::move(keys);
    d.sharedValues_ = std::move(values);
    return d;
  }
  d.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    d.add(keys->keys[i], std::move(values[i]));
  return d;
}

Dictionary::EntryRef Dictionary::entryAt(size_t i) const {
  if (shared_)
    return EntryRef(shared_->keys[i], sharedValues_[i]);
  return EntryRef(entries_[i].first, entries_[i].second);
}

// Switches to the dictionary's own entries before its set of keys changes. Keys are copied, as
// others may still use them, while values are moved. Positions stay the same, so the index is
// copied as it is and a position found earlier remains right.
void Dictionary::ownKeys() {
  if (!shared_)
    return;
  std::vector<Entry> entries;
  entries.reserve(sharedValues_.size());
  for (size_t i = 0; i < sharedValues_.size(); ++i)
    entries.emplace_back(shared_->keys[i], std::move(sharedValues_[i]));
  entries_ = std::move(entries);
  slots_ = shared_->slots;
  shared_.reset();
  sharedValues_.clear();
}

size_t Dictionary::position(std::string_view key) const {
  if (shared_) {
    const auto& keys = shared_->keys;
    return dictionaryPosition(
        shared_->slots, keys.size(), key,
        [&keys](size_t i) -> const std::string& { return keys[i]; }, kNoPosition);
  }
  return dictionaryPosition(
      slots_, entries_.size(), key,
      [this](size_t i) -> const std::string& { return entries_[i].first; }, kNoPosition);
}

void Dictionary::indexEntry(size_t at) {
  dictionaryIndexKey(slots_, entries_[at].first, at);
}

void Dictionary::rebuildIndex() {
  const size_t n = entries_.size();
  if (n < kIndexedSize) {
    // An empty slots_ is what tells dictionaryPosition to search linearly.
    slots_.clear();
    slots_.shrink_to_fit();
    return;
  }
  slots_.assign(dictionaryIndexSize(n, kIndexedSize), 0);
  for (size_t i = 0; i < n; ++i)
    indexEntry(i);
}

const Value* Dictionary::find(std::string_view key) const {
  const size_t i = position(key);
  if (i == kNoPosition)
    return nullptr;
  return shared_ ? &sharedValues_[i] : &entries_[i].second;
}

// Changing a value in place needs no ownKeys, since sharedValues_ belongs to this dictionary
// alone. An absent value must not be written through the pointer; set with an absent value removes
// the entry.
Value* Dictionary::findForUpdate(std::string_view key) {
  return const_cast<Value*>(find(key));
}

Value Dictionary::get(std::string_view key) const {
  const Value* v = find(key);
  return v ? *v : Value();
}

// Replacing a value keeps the entry's place in the order and keeps shared keys shared; only a new
// key is appended at the end.
void Dictionary::set(std::string_view key, Value value) {
  if (value.isAbsent()) {
    erase(key);
    return;
  }
  if (Value* held = findForUpdate(key)) {
    *held = std::move(value);
    return;
  }
  appendEntry(key, std::move(value));
}

// Skips the search that set makes, so the key must not be held already. withKeys can rely on this
// because shareKeys refuses repeated keys.
void Dictionary::add(std::string_view key, Value&& value) {
  if (!value.isAbsent())
    appendEntry(key, std::move(value));
}

void Dictionary::appendEntry(std::string_view key, Value&& value) {
  // Must come first: while shared_ is set, find reads only sharedValues_ and would miss an entry
  // put into entries_.
  ownKeys();
  entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::move(value)));
  const size_t n = entries_.size();
  // An index made by reserve() is kept from the first entry on.
  if (slots_.empty() && n < kIndexedSize)
    return;
  // Keeps the index at most half full. With 32 slots the 16th key is simply indexed; the 17th
  // makes 34 > 32 and rebuilds with 64. An empty index reaching the indexed size is built here
  // too.
  if (2 * n > slots_.size())
    rebuildIndex();
  else
    indexEntry(n - 1);
}

void Dictionary::reserve(size_t n) {
  if (shared_ && n <= sharedValues_.size())
    return;
  ownKeys();
  entries_.reserve(n);
  if (n < kIndexedSize || 2 * n <= slots_.size())
    return;
  // Sizes the index for n keys ahead of time, so filling up to n causes no rebuild. Fewer than n
  // entries exist at this point, so they fit in the new table.
  slots_.assign(dictionaryIndexSize(n, kIndexedSize), 0);
  for (size_t i = 0; i < entries_.size(); ++i)
    indexEntry(i);
}

bool Dictionary::erase(std::string_view key) {
  const size_t i = position(key);
  if (i == kNoPosition)
    return false;
  ownKeys();
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  // Later entries have moved down by one, so the positions in the index are stale and it is made
  // anew. A missing key returned earlier, leaving shared keys untouched.
  if (!slots_.empty())
    rebuildIndex();
  return true;
}

// The other dictionary's values win. Keys held already keep their place, and new ones follow in
// the other's order.
void Dictionary::merge(const Dictionary& other) {
  if (&other == this)
    return;  // every key would be set to its own value
  for (const auto& [k, v] : other)
    set(k, v);
}

std::vector<std::string> Dictionary::keys() const {
  if (shared_)
    return shared_->keys;
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_)
    out.push_back(e.first);
  return out;
}

// Order and layout do not matter. Sizes are equal and keys are unique, so finding each key of a in
// b with an equal value is enough; b can hold no extra key.
bool operator==(const Dictionary& a, const Dictionary& b) {
  if (a.size() != b.size())
    return false;
  for (const auto& [k, v] : a) {
    const Value* other = b.find(k);
    if (!other || !(*other == v))
      return false;
  }
  return true;
}

}  // namespace platform
