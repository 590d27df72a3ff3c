#include "sim/webservice/UploadText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim::standin {

namespace {

// The bytes a string is written with as they stand: printable ASCII but the quote and the
// backslash.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte)
    plain[static_cast<size_t>(byte)] = byte != '"' && byte != '\\';
  return plain;
}();

// Deeper records are read whole.
constexpr int kMaximumDepth = 64;
// Longer integers may not fit 64 bits: read whole.
constexpr size_t kMaximumDigits = 18;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Reads records spelled as the compact writer writes them.
class CompactRecords {
 public:
  CompactRecords(const char* p, const char* end, std::span<const char* const> keyNames)
      : p_(p), end_(end), keyNames_(keyNames), keys_(kMaximumDepth) {}

  const char* at() const { return p_; }
  void skipSpace() {
    while (p_ != end_ && isSpace(*p_))
      ++p_;
  }
  bool take(char c) {
    if (p_ == end_ || *p_ != c)
      return false;
    ++p_;
    return true;
  }

  // A record (an object) at p_.
  std::optional<RecordText> record() {
    const char* start = p_;
    keyFields_.assign(keyNames_.size(), std::nullopt);
    if (p_ == end_ || *p_ != '{' || !object(0))
      return std::nullopt;
    RecordText read;
    read.text = std::string_view(start, static_cast<size_t>(p_ - start));
    for (size_t i = 0; i < keyNames_.size(); ++i)
      if (keyFields_[i]) {
        read.key = std::string(keyNames_[i]) + "=" + *keyFields_[i];
        break;
      }
    return read;
  }

 private:
  // A plain string at the opening quote; its letters.
  std::optional<std::string_view> string() {
    if (!take('"'))
      return std::nullopt;
    const char* start = p_;
    while (p_ != end_ && kPlainBytes[static_cast<unsigned char>(*p_)])
      ++p_;
    const std::string_view letters(start, static_cast<size_t>(p_ - start));
    if (!take('"'))
      return std::nullopt;
    return letters;
  }

  // An integer as the writer writes it: no leading zero, no "-0", no fraction or exponent.
  std::optional<std::string_view> integer() {
    const char* start = p_;
    take('-');
    const char* digits = p_;
    if (p_ == end_ || !isDigit(*p_))
      return std::nullopt;
    if (*p_ == '0') {
      ++p_;
      if (digits != start)
        return std::nullopt;
    } else {
      while (p_ != end_ && isDigit(*p_))
        ++p_;
    }
    if (static_cast<size_t>(p_ - digits) > kMaximumDigits)
      return std::nullopt;
    if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E' || isDigit(*p_)))
      return std::nullopt;
    return std::string_view(start, static_cast<size_t>(p_ - start));
  }

  bool word(std::string_view w) {
    if (static_cast<size_t>(end_ - p_) < w.size() || std::memcmp(p_, w.data(), w.size()) != 0)
      return false;
    p_ += w.size();
    return true;
  }

  // A value; `keyField`, when given, is set to the text a key made of it holds (a string's
  // letters, an integer's digits, "1" or "0" for a bool), or stays none.
  bool value(int depth, std::optional<std::string>* keyField) {
    if (p_ == end_)
      return false;
    switch (*p_) {
      case '{':
        return depth + 1 < kMaximumDepth && object(depth + 1);
      case '[':
        return depth + 1 < kMaximumDepth && array(depth + 1);
      case '"': {
        auto letters = string();
        if (letters && keyField)
          *keyField = std::string(*letters);
        return letters.has_value();
      }
      case 't':
        if (keyField)
          *keyField = "1";
        return word("true");
      case 'f':
        if (keyField)
          *keyField = "0";
        return word("false");
      case 'n':
        return word("null");
      default: {
        auto digits = integer();
        if (digits && keyField)
          *keyField = std::string(*digits);
        return digits.has_value();
      }
    }
  }

  bool array(int depth) {
    if (!take('['))
      return false;
    if (take(']'))
      return true;
    do {
      if (!value(depth, nullptr))
        return false;
    } while (take(','));
    return take(']');
  }

  // The keys of each open object, by depth; those of the last record, to compare the next with.
  bool object(int depth) {
    if (!take('{'))
      return false;
    std::vector<std::string_view>& keys = keys_[static_cast<size_t>(depth)];
    keys.clear();
    if (take('}'))
      return true;
    do {
      auto key = string();
      if (!key || !take(':'))
        return false;
      keys.push_back(*key);
      std::optional<std::string>* keyField = nullptr;
      if (depth == 0)
        for (size_t i = 0; i < keyNames_.size(); ++i)
          if (*key == keyNames_[i]) {
            keyField = &keyFields_[i];
            break;
          }
      if (!value(depth, keyField))
        return false;
    } while (take(','));
    if (!take('}'))
      return false;
    // A key twice reads as one member: the text would not be the value's.
    if (depth == 0) {
      if (keys == lastRecordKeys_)
        return true;
      if (!distinct(keys))
        return false;
      lastRecordKeys_ = keys;
      return true;
    }
    return distinct(keys);
  }

  static bool distinct(const std::vector<std::string_view>& keys) {
    if (keys.size() <= 16) {
      for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j)
          if (keys[i] == keys[j])
            return false;
      return true;
    }
    std::vector<std::string_view> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  }

  const char* p_;
  const char* end_;
  std::span<const char* const> keyNames_;
  std::vector<std::optional<std::string>> keyFields_;
  std::vector<std::vector<std::string_view>> keys_;
  std::vector<std::string_view> lastRecordKeys_;
};

// Steps over any JSON value at `p` (not checking it: the rest of the body is read as JSON
// afterwards); false when it does not end.
bool skipValue(const char*& p, const char* end) {
  int open = 0;
  while (p != end) {
    const char c = *p;
    if (c == '"') {
      for (++p; p != end && *p != '"'; ++p)
        if (*p == '\\' && ++p == end)
          return false;
      if (p == end)
        return false;
      ++p;
      if (open == 0)
        return true;
      continue;
    }
    if (c == '{' || c == '[') {
      ++open;
    } else if (c == '}' || c == ']') {
      if (open == 0)
        return true;
      if (--open == 0) {
        ++p;
        return true;
      }
    } else if (open == 0 && (c == ',' || isSpace(c))) {
      return true;
    }
    ++p;
  }
  return open == 0;
}

}  // namespace

std::optional<UploadText> readUploadText(std::string_view body,
                                         std::span<const char* const> listNames,
                                         std::span<const char* const> keyNames) {
  const char* p = body.data();
  const char* const end = body.data() + body.size();
  auto skipSpace = [&] {
    while (p != end && isSpace(*p))
      ++p;
  };
  UploadText read;
  // The lists' places in the body, each written as "[]" in the rest.
  std::vector<std::pair<const char*, const char*>> lists;
  skipSpace();
  if (p == end || *p != '{')
    return std::nullopt;
  ++p;
  skipSpace();
  if (p != end && *p == '}')
    return std::nullopt;
  for (;;) {
    skipSpace();
    if (p == end || *p != '"')
      return std::nullopt;
    const char* name = ++p;
    while (p != end && *p != '"' && *p != '\\')
      ++p;
    if (p == end || *p != '"')
      return std::nullopt;
    const std::string_view key(name, static_cast<size_t>(p - name));
    ++p;
    skipSpace();
    if (p == end || *p != ':')
      return std::nullopt;
    ++p;
    skipSpace();
    const bool isList =
        p != end && *p == '[' &&
        std::any_of(listNames.begin(), listNames.end(), [&](const char* n) { return key == n; });
    if (isList) {
      if (read.lists.count(key))
        return std::nullopt;
      const char* start = p;
      CompactRecords records(p + 1, end, keyNames);
      std::vector<RecordText> texts;
      records.skipSpace();
      if (!records.take(']')) {
        for (;;) {
          records.skipSpace();
          auto record = records.record();
          if (!record)
            return std::nullopt;
          texts.push_back(std::move(*record));
          records.skipSpace();
          if (records.take(','))
            continue;
          if (records.take(']'))
            break;
          return std::nullopt;
        }
      }
      p = records.at();
      lists.emplace_back(start, p);
      read.lists.emplace(std::string(key), std::move(texts));
    } else if (!skipValue(p, end)) {
      return std::nullopt;
    }
    skipSpace();
    if (p != end && *p == ',') {
      ++p;
      continue;
    }
    if (p != end && *p == '}') {
      ++p;
      break;
    }
    return std::nullopt;
  }
  skipSpace();
  if (p != end || lists.empty())
    return std::nullopt;
  const char* copied = body.data();
  for (const auto& [start, stop] : lists) {
    read.rest.append(copied, start);
    read.rest += "[]";
    copied = stop;
  }
  read.rest.append(copied, end);
  return read;
}

}  // namespace sim::standin
