// Value: the immutable variant that carries dictionaries, lists and event arguments across every
// layer: absent (nil), the null object (a present placeholder), bool, signed and unsigned 64-bit
// integers, double, UTF-8 string, bytes, date, array, dictionary (string keys, insertion order
// kept) and an object. A number remembers which kind it was made from, so 64-bit values and unit
// codes stay exact; reading it as another kind converts as the platform's number object does:
//   - a double read as an integer truncates toward zero, NaN reads as 0 and values beyond the
//     target's range saturate;
//   - signed and unsigned 64-bit values read as each other keep their bits (-1 <-> 2^64-1);
//   - narrower integer reads (intValue, unsignedIntValue, ...) keep the low bits;
//   - a bool reads as 1 or 0, and any number reads as bool "not zero"; bool counts as a number.
// Strings read as numbers the way the platform's string does: leading spaces, an optional sign and
// the leading digits; anything else reads as 0. Other kinds read as 0, false or empty.
// Copies are cheap: strings, bytes, arrays and dictionaries are shared, never changed.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace platform {

class Value;
class Dictionary;
using Array = std::vector<Value>;

struct NullObject {
  friend bool operator==(NullObject, NullObject) { return true; }
};

class Value {
 public:
  enum class Kind {
    Absent,
    Null,
    Bool,
    Int,
    UInt,
    Double,
    String,
    Data,
    Date,
    Array,
    Dictionary,
    Object
  };

  Value() = default;  // absent
  // Copying, moving and destroying are defined once, in the library: every file that handles a
  // value would otherwise compile the variant's machinery for them again.
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();
  static Value null() { return Value(NullObject{}); }
  // The object, or the null object when there is none.
  template <typename T>
  static Value objectOrNull(const std::shared_ptr<T>& object) {
    return object ? Value(object) : null();
  }
  Value(NullObject) : v_(NullObject{}) {}
  Value(std::nullptr_t) {}  // absent, like nil

  template <typename T>
  requires std::same_as<T, bool> Value(T b) : v_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && std::is_signed_v<T>) Value(T i)
      : v_(static_cast<int64_t>(i)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && std::is_unsigned_v<T>) Value(T u)
      : v_(static_cast<uint64_t>(u)) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(const char* s);
  Value(std::string s);
  Value(std::string_view s);
  Value(platform::Data d);
  Value(platform::Date d) : v_(d) {}
  Value(platform::Array a);
  Value(std::initializer_list<Value> a) : Value(platform::Array(a)) {}
  Value(platform::Dictionary d);
  Value(std::shared_ptr<platform::Object> o);
  template <typename T>
  requires(std::derived_from<T, platform::Object> && !std::same_as<T, platform::Object>)
      Value(std::shared_ptr<T> o)
      : Value(std::static_pointer_cast<platform::Object>(std::move(o))) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isAbsent() const { return kind() == Kind::Absent; }
  // Present: anything but absent (the null object is present).
  bool isPresent() const { return !isAbsent(); }
  explicit operator bool() const { return isPresent(); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  // Bool, signed, unsigned or double.
  bool isNumber() const;
  // Signed or unsigned integer (not bool, not double).
  bool isInteger() const { return kind() == Kind::Int || kind() == Kind::UInt; }
  bool isDouble() const { return kind() == Kind::Double; }
  bool isString() const { return kind() == Kind::String; }
  bool isData() const { return kind() == Kind::Data; }
  bool isDate() const { return kind() == Kind::Date; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isDictionary() const { return kind() == Kind::Dictionary; }
  bool isObject() const { return kind() == Kind::Object; }

  // Number reads, named as the platform's number object names them.
  bool boolValue() const;
  int8_t charValue() const { return static_cast<int8_t>(longLongValue()); }
  uint8_t unsignedCharValue() const { return static_cast<uint8_t>(unsignedLongLongValue()); }
  int16_t shortValue() const { return static_cast<int16_t>(longLongValue()); }
  uint16_t unsignedShortValue() const { return static_cast<uint16_t>(unsignedLongLongValue()); }
  int32_t intValue() const { return static_cast<int32_t>(longLongValue()); }
  uint32_t unsignedIntValue() const { return static_cast<uint32_t>(unsignedLongLongValue()); }
  int64_t integerValue() const { return longLongValue(); }
  uint64_t unsignedIntegerValue() const { return unsignedLongLongValue(); }
  int64_t longLongValue() const;
  uint64_t unsignedLongLongValue() const;
  double doubleValue() const;
  float floatValue() const { return static_cast<float>(doubleValue()); }

  // Typed access: nullptr / nullopt when the value is of another kind.
  const std::string* asString() const;
  const platform::Data* asData() const;
  std::optional<platform::Date> asDate() const;
  const platform::Array* asArray() const;
  const platform::Dictionary* asDictionary() const;
  std::shared_ptr<platform::Object> asObject() const;
  // The dictionary held, for a change in place: the one held when no other value shares it, else
  // a copy that this value holds from then on (other holders keep what they had); nullptr when
  // the value is not a dictionary.
  platform::Dictionary* dictionaryForUpdate();
  template <typename T>
  std::shared_ptr<T> objectAs() const {
    return std::dynamic_pointer_cast<T>(asObject());
  }

  // The string itself, a number's decimal text (as the platform's number describes itself), or "".
  std::string stringValue() const;
  // The string, or fallback for any other kind.
  std::string stringOr(std::string_view fallback) const;

  // Containers: a missing key or index, or a value of another kind, reads as absent.
  Value operator[](std::string_view key) const;
  Value operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  Value operator[](size_t index) const;
  Value operator[](int index) const {
    return index < 0 ? Value() : (*this)[static_cast<size_t>(index)];
  }
  // Element count of an array, dictionary, string (bytes) or data; 0 for others.
  size_t count() const;
  bool contains(std::string_view key) const;

  // Deep equality. Numbers compare by numeric value across kinds (1 == 1.0 == true, as the
  // platform's numbers do); strings, bytes, dates, arrays and dictionaries compare by content
  // (dictionaries ignore order); objects compare by identity.
  friend bool operator==(const Value& a, const Value& b);

  // A readable rendering for logs and test failures.
  std::string description() const;

 private:
  using Variant = std::variant<std::monostate,
                               NullObject,
                               bool,
                               int64_t,
                               uint64_t,
                               double,
                               std::shared_ptr<const std::string>,
                               std::shared_ptr<const platform::Data>,
                               platform::Date,
                               std::shared_ptr<const platform::Array>,
                               std::shared_ptr<const platform::Dictionary>,
                               std::shared_ptr<platform::Object>>;
  Variant v_;
};

// An ordered dictionary with string keys: insertion order is kept, setting an existing key
// replaces its value in place. Lookups in large dictionaries go through a hash index kept beside
// the ordered entries, so building one key by key stays linear. Dictionaries made with
// withKeys() (the records of one list, which all have the same keys) share their keys and index
// instead of holding a copy of each; they read, iterate and compare as any other, and a change of
// their keys gives them keys of their own first.
class Dictionary {
 public:
  using Entry = std::pair<std::string, Value>;
  // What iteration gives: an entry's key and value.
  using EntryRef = std::pair<const std::string&, const Value&>;

  // The keys of a dictionary in order, each once, with their hash index: made once, shared by
  // every dictionary made with them, never changed.
  class SharedKeys;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries);
  // Defined once, in the library (as Value's are).
  Dictionary(const Dictionary&);
  Dictionary(Dictionary&&) noexcept;
  Dictionary& operator=(const Dictionary&);
  Dictionary& operator=(Dictionary&&) noexcept;
  ~Dictionary();

  // Keys for withKeys(); nullptr when a key repeats.
  static std::shared_ptr<const SharedKeys> shareKeys(std::vector<std::string> keys);
  // The dictionary of keys[i] = values[i], its keys shared with `keys` (values.size() must be
  // the number of keys; an absent value leaves its key out, as set() does).
  static Dictionary withKeys(std::shared_ptr<const SharedKeys> keys, std::vector<Value> values);

  size_t size() const { return shared_ ? sharedValues_.size() : entries_.size(); }
  bool empty() const { return size() == 0; }
  const Value* find(std::string_view key) const;
  // The value of key for a change in place (the key stays where it is), or nullptr.
  Value* findForUpdate(std::string_view key);
  Value get(std::string_view key) const;
  Value operator[](std::string_view key) const { return get(key); }
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Sets key to value; an absent value removes the key (as storing nil does).
  void set(std::string_view key, Value value);
  // Adds key at the end, for a caller that knows the dictionary does not hold it yet (no lookup);
  // an absent value adds nothing.
  void add(std::string_view key, Value&& value);
  bool erase(std::string_view key);
  void merge(const Dictionary& other);  // other's entries win
  std::vector<std::string> keys() const;
  // Makes room for n entries in all (and, from kIndexedSize on, in the hash index), so that sets
  // of new keys up to there neither reallocate nor rebuild the index.
  void reserve(size_t n);

  // The entries in order, each as its key and value. What *it gives refers into the iterator and
  // stays valid until it is advanced (an input iterator).
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = const EntryRef&;
    using pointer = const EntryRef*;
    const_iterator() = default;
    const_iterator(const Dictionary* d, size_t i) : d_(d), i_(i) {}
    const_iterator(const const_iterator& o) : d_(o.d_), i_(o.i_) {}
    const_iterator& operator=(const const_iterator& o) {
      d_ = o.d_;
      i_ = o.i_;
      current_.reset();
      return *this;
    }
    reference operator*() const {
      current_.emplace(d_->entryAt(i_));
      return *current_;
    }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      auto before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }

   private:
    const Dictionary* d_ = nullptr;
    size_t i_ = 0;
    mutable std::optional<EntryRef> current_;
  };
  using iterator = const_iterator;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Order-insensitive equality.
  friend bool operator==(const Dictionary& a, const Dictionary& b);

 private:
  // Dictionaries from this size on keep the hash index.
  static constexpr size_t kIndexedSize = 16;
  static constexpr size_t kNoPosition = static_cast<size_t>(-1);
  EntryRef entryAt(size_t i) const;
  // Where key stands in the entries, or kNoPosition.
  size_t position(std::string_view key) const;
  void indexEntry(size_t at);
  // Appends an entry for a key not held yet and keeps the index.
  void appendEntry(std::string_view key, Value&& value);
  void rebuildIndex();
  // Gives a dictionary with shared keys entries of its own (before its keys change).
  void ownKeys();

  std::vector<Entry> entries_;
  // Open-addressing hash index over entries_ (position + 1, 0 for a free slot; a power of two in
  // size, at most half full), kept only from kIndexedSize entries on; empty below.
  std::vector<uint32_t> slots_;
  // With shared keys: the keys and the value of each (entries_ and slots_ are then empty).
  std::shared_ptr<const SharedKeys> shared_;
  std::vector<Value> sharedValues_;
};

std::ostream& operator<<(std::ostream& os, const Value& v);

}  // namespace platform
