#include "platform/db/StoredText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform::db::detail {

namespace storedtext {

// An open container. Frames are kept from one container to the next (their member lists keep
// their room), so a list of records makes no scratch allocation per record.
// The keys of the last object of this thread at one depth whose keys all differed (the stored
// texts of one kind of record, one after the other; records nested in them have their own depth),
// shared by the dictionaries made with them.
struct KnownKeys {
  std::vector<std::string> keys;
  std::shared_ptr<const Dictionary::SharedKeys> shared;
  // By member position, the last text read there (records of a list mostly repeat theirs).
  std::vector<Value> lastTexts;
};

struct Frame {
  bool isObject = false;
  // An object's: the known keys of its depth, and whether each of its keys so far was the known
  // key at its place.
  KnownKeys* known = nullptr;
  bool matchesKnown = true;
  Array array;
  // An object's members in text order (keys[i] of values[i]); the dictionary is made once they
  // are all read.
  std::vector<std::string_view> keys;
  std::vector<Value> values;
  std::string_view key;
};

// The lexical parts of the plain form, read from p_ on.
class PlainScanner {
 protected:
  explicit PlainScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  void skipSpace() {
    const char* p = p_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
      ++p;
    p_ = p;
  }

  // A string of printable ASCII characters without escapes, the opening quote at p_.
  bool readString(std::string_view& out) {
    if (p_ == end_ || *p_ != '"')
      return false;
    const char* const start = p_ + 1;
    // Scanned with a local pointer (the characters read could alias p_ itself), eight characters
    // at a time up to the first that ends the string or is not plain.
    const char* p = start;
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    auto hasZeroByte = [](uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    while (end_ - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t stop = (w & kHighs) | hasZeroByte(w ^ (kOnes * '"')) |
                            hasZeroByte(w ^ (kOnes * '\\')) | ((w - kOnes * 0x20) & ~w & kHighs);
      if (stop)
        break;
      p += 8;
    }
    for (; p != end_; ++p) {
      const auto ch = static_cast<unsigned char>(*p);
      if (ch == '"') {
        out = std::string_view(start, static_cast<size_t>(p - start));
        p_ = p + 1;
        return true;
      }
      if (ch < 0x20 || ch >= 0x80 || ch == '\\')
        return false;
    }
    return false;
  }

  // A member's key and its colon.
  bool readKey(std::string_view& key) {
    skipSpace();
    if (!readString(key))
      return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':')
      return false;
    ++p_;
    return true;
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool readNumber(Value& out) {
    const char* start = p_;
    const char* q = p_;
    const bool negative = *q == '-';
    if (negative)
      ++q;
    if (q == end_)
      return false;
    const char* digits = q;
    if (*q == '0') {
      ++q;
    } else if (*q >= '1' && *q <= '9') {
      while (q != end_ && isDigit(*q))
        ++q;
    } else {
      return false;
    }
    const char* const integerEnd = q;
    bool real = false;
    if (q != end_ && *q == '.') {
      ++q;
      if (q == end_ || !isDigit(*q))
        return false;
      while (q != end_ && isDigit(*q))
        ++q;
      real = true;
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q != end_ && (*q == '+' || *q == '-'))
        ++q;
      if (q == end_ || !isDigit(*q))
        return false;
      while (q != end_ && isDigit(*q))
        ++q;
      real = true;
    }
    p_ = q;
    if (real) {
      double d = 0;
      auto [ptr, ec] = std::from_chars(start, q, d);
      if (ec != std::errc() || ptr != q)
        return false;
      out = Value(d);
      return true;
    }
    // Up to 18 digits fit a signed 64-bit number whatever they are.
    if (integerEnd - digits <= 18) {
      int64_t n = 0;
      for (const char* d = digits; d != integerEnd; ++d)
        n = n * 10 + (*d - '0');
      out = Value(negative ? -n : n);
      return true;
    }
    if (negative) {
      int64_t i = 0;
      auto [ptr, ec] = std::from_chars(start, q, i);
      if (ec != std::errc() || ptr != q)
        return false;
      out = Value(i);
      return true;
    }
    uint64_t u = 0;
    auto [ptr, ec] = std::from_chars(start, q, u);
    if (ec != std::errc() || ptr != q)
      return false;
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      out = Value(static_cast<int64_t>(u));
    else
      out = Value(u);
    return true;
  }

  const char* p_;
  const char* end_;
};

class PlainReader : PlainScanner {
 public:
  explicit PlainReader(std::string_view text) : PlainScanner(text) {}

  std::optional<Value> read() {
    for (;;) {
      // A value is expected here.
      skipSpace();
      if (p_ == end_)
        return std::nullopt;
      Value value;
      const char c = *p_;
      if (c == '{' || c == '[') {
        if (depth_ >= Json::MaximumDepth)
          return std::nullopt;
        ++p_;
        open(c == '{');
        skipSpace();
        if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
          ++p_;
          value = close();
        } else if (c == '{') {
          if (!readKey(top()))
            return std::nullopt;
          continue;
        } else {
          continue;
        }
      } else if (!readScalar(value)) {
        return std::nullopt;
      }
      // The value goes into the open container, which then continues or closes.
      for (;;) {
        if (depth_ == 0) {
          skipSpace();
          if (p_ != end_)
            return std::nullopt;
          return value;
        }
        Frame& frame = top();
        if (frame.isObject) {
          frame.keys.push_back(frame.key);
          frame.values.push_back(std::move(value));
        } else
          frame.array.push_back(std::move(value));
        skipSpace();
        if (p_ == end_)
          return std::nullopt;
        if (*p_ == ',') {
          ++p_;
          if (frame.isObject && !readKey(frame))
            return std::nullopt;
          break;
        }
        if (*p_ != (frame.isObject ? '}' : ']'))
          return std::nullopt;
        ++p_;
        value = close();
      }
    }
  }

 private:
  Frame& top() { return stack_[depth_ - 1]; }

  void open(bool isObject) {
    if (depth_ == stack_.size())
      stack_.emplace_back();
    Frame& frame = stack_[depth_++];
    frame.isObject = isObject;
    if (!isObject)
      return;
    frame.known = &knownKeys(depth_);
    frame.matchesKnown = true;
    // The values may go to the dictionary made of them: room for the members the last records
    // had.
    if (frame.values.capacity() == 0)
      frame.values.reserve(frame.known->keys.size());
  }

  // Values never change, so equal texts and the empty lists of one stored text share one value.
  Value close() {
    Frame& frame = stack_[--depth_];
    if (frame.isObject) {
      Value made(dictionaryOf(frame));
      frame.keys.clear();
      frame.values.clear();
      return made;
    }
    if (frame.array.empty()) {
      if (!emptyList_)
        emptyList_ = Value(Array{});
      return emptyList_;
    }
    return Value(std::move(frame.array));
  }

  // The dictionary of an object's members, as setting them in turn makes it (a repeated key keeps
  // its first place and takes the last value). The records of a list have the same keys in the
  // same order: objects whose keys are all different share them (and their index) with the last
  // objects of this thread that had the same keys, and hold only their values.
  Dictionary dictionaryOf(Frame& frame) {
    auto& known = *frame.known;
    const auto& keys = frame.keys;
    bool same = known.shared && known.keys.size() == keys.size();
    // Keys read as the known ones at their places need no second look.
    for (size_t i = 0; same && !frame.matchesKnown && i < keys.size(); ++i)
      same = known.keys[i] == keys[i];
    if (!same) {
      known.keys.assign(keys.begin(), keys.end());
      known.shared = Dictionary::shareKeys(known.keys);
      if (!known.shared) {
        // A key repeats: set one after the other.
        known.keys.clear();
        Dictionary d;
        d.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
          d.set(keys[i], std::move(frame.values[i]));
        return d;
      }
    }
    std::vector<Value> values = std::move(frame.values);
    frame.values = {};
    return Dictionary::withKeys(known.shared, std::move(values));
  }

  // Of the object open at `depth` (1 for the outermost container); the entries stay where they
  // are as deeper ones are added.
  static KnownKeys& knownKeys(size_t depth) {
    thread_local std::deque<KnownKeys> known;
    while (known.size() < depth)
      known.emplace_back();
    return known[depth - 1];
  }

  Value text(std::string_view s) {
    auto& recent = recentTexts();
    for (const auto& value : recent.values)
      if (const auto* seen = value.asString(); seen && *seen == s)
        return value;
    Value value(s);
    if (recent.values.size() < kSharedTexts)
      recent.values.push_back(value);
    else
      recent.values[recent.next++ % kSharedTexts] = value;
    return value;
  }

  // The texts met last on this thread: the stored lists of one kind repeat theirs from record to
  // record (device names, time zones, empty notes), which then share one value.
  struct RecentTexts {
    std::vector<Value> values;
    size_t next = 0;
  };
  static RecentTexts& recentTexts() {
    thread_local RecentTexts recent;
    return recent;
  }

  // The next member's key and its colon, into frame.key. The key the last records of the thread
  // had at this place is tried first (a list of records repeats its keys): a match needs no scan.
  bool readKey(Frame& frame) {
    skipSpace();
    const auto& known = frame.known->keys;
    if (const size_t at = frame.keys.size(); frame.matchesKnown && at < known.size()) {
      const std::string& expected = known[at];
      const size_t n = expected.size();
      if (static_cast<size_t>(end_ - p_) >= n + 3 && p_[0] == '"' && p_[n + 1] == '"' &&
          p_[n + 2] == ':' && std::memcmp(p_ + 1, expected.data(), n) == 0) {
        frame.key = std::string_view(p_ + 1, n);
        p_ += n + 3;
        return true;
      }
    }
    frame.matchesKnown = false;
    return PlainScanner::readKey(frame.key);
  }

  bool readScalar(Value& out) {
    switch (*p_) {
      case '"': {
        std::string_view s;
        if (!readString(s))
          return false;
        if (depth_ == 0 || !top().isObject) {
          out = text(s);
          return true;
        }
        // A member's text: the one the last object at this depth had at this place first.
        Frame& frame = top();
        auto& last = frame.known->lastTexts;
        const size_t at = frame.keys.size();
        if (at < last.size())
          if (const auto* seen = last[at].asString(); seen && *seen == s) {
            out = last[at];
            return true;
          }
        out = text(s);
        if (at >= last.size())
          last.resize(at + 1);
        last[at] = out;
        return true;
      }
      case 't':
        out = Value(true);
        return literal("true");
      case 'f':
        out = Value(false);
        return literal("false");
      case 'n':
        out = Value::null();
        return literal("null");
      default:
        if (*p_ == '-' || isDigit(*p_))
          return readNumber(out);
        return false;
    }
  }

  static constexpr size_t kSharedTexts = 16;

  // The open containers: stack_[0, depth_).
  std::vector<Frame> stack_;
  size_t depth_ = 0;
  Value emptyList_;
};

// The same grammar as PlainReader, each value checked as it reads it but none built: the number
// of members of the list a text is.
class PlainCounter : PlainScanner {
 public:
  explicit PlainCounter(std::string_view text) : PlainScanner(text) {}

  std::optional<size_t> count() {
    // Per open container, whether it is an object.
    std::vector<bool> stack;
    bool topIsList = false;
    size_t members = 0;
    for (;;) {
      skipSpace();
      if (p_ == end_)
        return std::nullopt;
      const char c = *p_;
      if (c == '{' || c == '[') {
        if (stack.size() >= Json::MaximumDepth)
          return std::nullopt;
        ++p_;
        if (stack.empty())
          topIsList = c == '[';
        stack.push_back(c == '{');
        skipSpace();
        if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
          ++p_;
          stack.pop_back();
        } else if (c == '{') {
          if (!readKey())
            return std::nullopt;
          continue;
        } else {
          continue;
        }
      } else if (!readScalar()) {
        return std::nullopt;
      }
      // A value is read: it goes into the open container, which then continues or closes.
      for (;;) {
        if (stack.empty()) {
          skipSpace();
          if (p_ != end_)
            return std::nullopt;
          return topIsList ? members : 0;
        }
        if (stack.size() == 1)
          ++members;
        const bool isObject = stack.back();
        skipSpace();
        if (p_ == end_)
          return std::nullopt;
        if (*p_ == ',') {
          ++p_;
          if (isObject && !readKey())
            return std::nullopt;
          break;
        }
        if (*p_ != (isObject ? '}' : ']'))
          return std::nullopt;
        ++p_;
        stack.pop_back();
      }
    }
  }

 private:
  bool readKey() {
    std::string_view key;
    return PlainScanner::readKey(key);
  }

  // A scalar as PlainReader reads it; a number is converted as it converts it, a text is not made.
  bool readScalar() {
    if (*p_ == '"') {
      std::string_view text;
      return readString(text);
    }
    switch (*p_) {
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        if (*p_ == '-' || isDigit(*p_)) {
          Value number;
          return readNumber(number);
        }
        return false;
    }
  }
};

}  // namespace storedtext

std::optional<Value> parsePlainStoredText(std::string_view text) {
  return storedtext::PlainReader(text).read();
}

std::optional<size_t> plainStoredListSize(std::string_view text) {
  return storedtext::PlainCounter(text).count();
}

}  // namespace platform::db::detail
