#include "platform/db/StoredText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform::db::detail {

namespace storedtext {

struct Frame {
  bool isObject = false;
  Array array;
  Dictionary dictionary;
  std::string_view key;
};

// The lexical parts of the plain form, read from p_ on.
class PlainScanner {
 protected:
  explicit PlainScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }

  // A string of printable ASCII characters without escapes, the opening quote at p_.
  bool readString(std::string_view& out) {
    if (p_ == end_ || *p_ != '"')
      return false;
    const char* start = ++p_;
    while (p_ != end_) {
      const auto ch = static_cast<unsigned char>(*p_);
      if (ch == '"') {
        out = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (ch < 0x20 || ch >= 0x80 || ch == '\\')
        return false;
      ++p_;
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
    if (*q == '0') {
      ++q;
    } else if (*q >= '1' && *q <= '9') {
      while (q != end_ && isDigit(*q))
        ++q;
    } else {
      return false;
    }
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
    std::vector<Frame> stack;
    for (;;) {
      // A value is expected here.
      skipSpace();
      if (p_ == end_)
        return std::nullopt;
      Value value;
      const char c = *p_;
      if (c == '{' || c == '[') {
        if (stack.size() >= Json::MaximumDepth)
          return std::nullopt;
        ++p_;
        stack.emplace_back().isObject = c == '{';
        skipSpace();
        if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
          ++p_;
          value = close(stack);
        } else if (c == '{') {
          if (!readKey(stack.back().key))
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
        if (stack.empty()) {
          skipSpace();
          if (p_ != end_)
            return std::nullopt;
          return value;
        }
        Frame& top = stack.back();
        if (top.isObject)
          top.dictionary.set(top.key, std::move(value));
        else
          top.array.push_back(std::move(value));
        skipSpace();
        if (p_ == end_)
          return std::nullopt;
        if (*p_ == ',') {
          ++p_;
          if (top.isObject && !readKey(top.key))
            return std::nullopt;
          break;
        }
        if (*p_ != (top.isObject ? '}' : ']'))
          return std::nullopt;
        ++p_;
        value = close(stack);
      }
    }
  }

 private:
  // Values never change, so equal texts and empty lists of one stored text share one value
  // (the members of a list repeat their device names, time zones and empty notes).
  Value close(std::vector<Frame>& stack) {
    Frame top = std::move(stack.back());
    stack.pop_back();
    if (top.isObject)
      return Value(std::move(top.dictionary));
    if (top.array.empty()) {
      if (!emptyList_)
        emptyList_ = Value(Array{});
      return emptyList_;
    }
    return Value(std::move(top.array));
  }

  Value text(std::string_view s) {
    for (const auto& [seen, value] : texts_)
      if (seen == s)
        return value;
    Value value(s);
    if (texts_.size() < kSharedTexts)
      texts_.emplace_back(s, value);
    return value;
  }

  bool readScalar(Value& out) {
    switch (*p_) {
      case '"': {
        std::string_view s;
        if (!readString(s))
          return false;
        out = text(s);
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

  std::vector<std::pair<std::string_view, Value>> texts_;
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

std::optional<size_t> plainStoredListSize(std::string_view text) {
  return storedtext::PlainCounter(text).count();
}

std::optional<Value> parsePlainStoredText(std::string_view text) {
  return storedtext::PlainReader(text).read();
}

}  // namespace platform::db::detail
