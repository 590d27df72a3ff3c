#include "platform/foundation/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

Error jsonError(const std::string& description, std::optional<size_t> index = std::nullopt) {
  Dictionary info{{"NSLocalizedDescription", Value(description)}};
  if (index)
    info.set(Json::ErrorIndexKey, Value(static_cast<uint64_t>(*index)));
  return Error(Json::ErrorDomain, Json::ErrorCode, Value(std::move(info)));
}

// The library's messages open with a bracketed identifier such as
// "[json.exception.parse_error.101]"; the text after it is what a reader needs.
std::string messageOf(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (!what.empty() && what.front() == '[') {
    if (auto end = what.find("] "); end != std::string::npos)
      return what.substr(end + 2);
  }
  return what;
}

// Builds a Value from the parser's events, without an intermediate document and without
// recursion, so the depth limit is the only bound on nesting.
class ValueBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return add(Value::null()); }
  bool boolean(bool b) { return add(Value(b)); }
  bool number_integer(json::number_integer_t i) { return add(Value(static_cast<int64_t>(i))); }
  bool number_unsigned(json::number_unsigned_t u) {
    // The parser reports every non-negative integer as unsigned; only values beyond the signed
    // range stay unsigned.
    if (u <= static_cast<json::number_unsigned_t>(std::numeric_limits<int64_t>::max()))
      return add(Value(static_cast<int64_t>(u)));
    return add(Value(static_cast<uint64_t>(u)));
  }
  bool number_float(json::number_float_t d, const json::string_t&) {
    return add(Value(static_cast<double>(d)));
  }
  bool string(json::string_t& s) { return add(Value(std::move(s))); }
  bool binary(json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) { return open(true); }
  bool key(json::string_t& k) {
    Frame& top = stack_.back();
    if (top.matching) {
      // Keys that repeat the previous sibling's are only counted.
      const auto& expected = stack_[stack_.size() - 2].lastKeys;
      if (top.matched < expected.size() && expected[top.matched] == k) {
        ++top.matched;
        return true;
      }
      keepMatchedKeys(top);
    }
    top.keys.push_back(std::move(k));
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // position counts the characters read, the offending one included.
    size_t index = position > 0 ? position - 1 : 0;
    std::string message = messageOf(e);
    if (message.find(" line ") == std::string::npos)
      message += " at byte " + std::to_string(index);
    error_ = jsonError("JSON text is not valid: " + message, index);
    return false;
  }

  Result<Value> result() {
    if (error_)
      return fail(*error_);
    return std::move(result_);
  }

 private:
  // An object's members are kept as read and made into a dictionary when it closes. The objects
  // of one array that have the same keys in the same order (the records of a list) share one
  // key list.
  struct Frame {
    bool isObject = false;
    Array array;
    std::vector<std::string> keys;
    std::vector<Value> values;
    // In an array: the keys of its last object and their shared form.
    std::vector<std::string> lastKeys;
    std::shared_ptr<const Dictionary::SharedKeys> lastShared;
    // An object in an array whose last object has shared keys: while its keys repeat those, only
    // their count (matched) is kept, and keys stays empty.
    bool matching = false;
    size_t matched = 0;
  };

  // An object whose keys stopped repeating its sibling's: the repeated ones become its own.
  void keepMatchedKeys(Frame& object) {
    const auto& expected = stack_[stack_.size() - 2].lastKeys;
    object.keys.assign(expected.begin(),
                       expected.begin() + static_cast<std::ptrdiff_t>(object.matched));
    object.matching = false;
  }

  bool add(Value v) {
    if (stack_.empty()) {
      result_ = std::move(v);
    } else if (Frame& top = stack_.back(); top.isObject) {
      top.values.push_back(std::move(v));
    } else {
      top.array.push_back(std::move(v));
    }
    return true;
  }

  // The closed object's dictionary; `parent` is the frame it goes into (nullptr at the top).
  static Dictionary dictionaryOf(Frame& object, Frame* parent) {
    if (parent && !parent->isObject && parent->lastShared && parent->lastKeys == object.keys)
      return Dictionary::withKeys(parent->lastShared, std::move(object.values));
    auto shared = Dictionary::shareKeys(object.keys);
    if (!shared) {
      // A repeated key keeps its first place and its last value.
      Dictionary dictionary;
      for (size_t i = 0; i < object.keys.size(); ++i)
        dictionary.set(object.keys[i], std::move(object.values[i]));
      return dictionary;
    }
    if (parent && !parent->isObject) {
      parent->lastKeys = std::move(object.keys);
      parent->lastShared = shared;
    }
    return Dictionary::withKeys(std::move(shared), std::move(object.values));
  }

  bool open(bool isObject) {
    if (stack_.size() >= Json::MaximumDepth) {
      error_ = jsonError("JSON text is nested more than " + std::to_string(Json::MaximumDepth) +
                         " levels deep");
      return false;
    }
    const bool inSharedList =
        !stack_.empty() && !stack_.back().isObject && stack_.back().lastShared;
    stack_.emplace_back();
    Frame& frame = stack_.back();
    frame.isObject = isObject;
    if (isObject && inSharedList) {
      frame.matching = true;
      frame.values.reserve(stack_[stack_.size() - 2].lastKeys.size());
    }
    return true;
  }

  bool close() {
    Frame& closing = stack_.back();
    if (closing.matching) {
      if (closing.matched == stack_[stack_.size() - 2].lastKeys.size()) {
        // The same keys as the sibling's: its shared keys.
        Dictionary dictionary =
            Dictionary::withKeys(stack_[stack_.size() - 2].lastShared, std::move(closing.values));
        stack_.pop_back();
        return add(Value(std::move(dictionary)));
      }
      keepMatchedKeys(closing);
    }
    Frame top = std::move(stack_.back());
    stack_.pop_back();
    if (top.isObject)
      return add(Value(dictionaryOf(top, stack_.empty() ? nullptr : &stack_.back())));
    return add(Value(std::move(top.array)));
  }

  std::vector<Frame> stack_;
  Value result_;
  std::optional<Error> error_;
};

// Reads the common form of JSON text (what services and this program write: ASCII strings with
// the short escapes, numbers that fit 64 bits or a double) straight into the builder, several
// times faster than the library's character-by-character lexer. run() is false for anything else
// (other escapes, non-ASCII bytes, numbers out of range, every error, nesting beyond the limit);
// the text is then read again by the library, so the values and the errors stay the library's.
class DirectReader {
 public:
  DirectReader(std::string_view text, ValueBuilder& builder)
      : p_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  bool run() {
    // The open containers: '{' or '['.
    std::string open;
    for (;;) {
      skipSpace();
      const Step step = value(open);
      if (step == Step::failed)
        return false;
      if (step == Step::opened)
        continue;
      // After a value: close what ends here, then the next member or element.
      for (;;) {
        skipSpace();
        if (open.empty())
          return p_ == end_;
        if (p_ == end_)
          return false;
        const char c = *p_++;
        if (c == ',') {
          if (open.back() == '{' && !memberKey())
            return false;
          break;
        }
        if (c != (open.back() == '{' ? '}' : ']'))
          return false;
        open.pop_back();
        if (!(c == '}' ? builder_.end_object() : builder_.end_array()))
          return false;
      }
    }
  }

 private:
  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  enum class Step { failed, done, opened };
  static Step doneIf(bool ok) { return ok ? Step::done : Step::failed; }

  // A value (done), or the start of a container that is not empty (opened: `open` grows and, for
  // an object, its first member's key is read; the first value follows).
  Step value(std::string& open) {
    if (p_ == end_)
      return Step::failed;
    switch (*p_) {
      case '{':
        ++p_;
        if (!builder_.start_object(static_cast<std::size_t>(-1)))
          return Step::failed;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          return doneIf(builder_.end_object());
        }
        open.push_back('{');
        return memberKey() ? Step::opened : Step::failed;
      case '[':
        ++p_;
        if (!builder_.start_array(static_cast<std::size_t>(-1)))
          return Step::failed;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          return doneIf(builder_.end_array());
        }
        open.push_back('[');
        return Step::opened;
      case '"':
        return doneIf(string() && builder_.string(text_));
      case 't':
        return doneIf(literal("true") && builder_.boolean(true));
      case 'f':
        return doneIf(literal("false") && builder_.boolean(false));
      case 'n':
        return doneIf(literal("null") && builder_.null());
      default:
        return doneIf(number());
    }
  }

  // A member's key and its colon; the value follows.
  bool memberKey() {
    skipSpace();
    if (p_ == end_ || *p_ != '"' || !string() || !builder_.key(text_))
      return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':')
      return false;
    ++p_;
    skipSpace();
    return true;
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  // A string at the opening quote into text_.
  bool string() {
    text_.clear();
    const char* start = ++p_;
    for (;;) {
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
          break;
        ++p_;
      }
      if (p_ == end_)
        return false;
      text_.append(start, p_);
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\' || end_ - p_ < 2)
        return false;
      char unescaped;
      switch (p_[1]) {
        case '"':
          unescaped = '"';
          break;
        case '\\':
          unescaped = '\\';
          break;
        case '/':
          unescaped = '/';
          break;
        case 'b':
          unescaped = '\b';
          break;
        case 'f':
          unescaped = '\f';
          break;
        case 'n':
          unescaped = '\n';
          break;
        case 'r':
          unescaped = '\r';
          break;
        case 't':
          unescaped = '\t';
          break;
        default:
          return false;
      }
      text_.push_back(unescaped);
      p_ += 2;
      start = p_;
    }
  }

  // A number in the grammar of JSON; integers that fit 64 bits and finite doubles only.
  bool number() {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-')
      ++p_;
    if (p_ == end_ || !isDigit(*p_))
      return false;
    if (*p_ == '0')
      ++p_;
    else
      while (p_ != end_ && isDigit(*p_))
        ++p_;
    bool real = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !isDigit(*p_))
        return false;
      while (p_ != end_ && isDigit(*p_))
        ++p_;
      real = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
        ++p_;
      if (p_ == end_ || !isDigit(*p_))
        return false;
      while (p_ != end_ && isDigit(*p_))
        ++p_;
      real = true;
    }
    if (real) {
      double d = 0;
      auto [next, error] = std::from_chars(start, p_, d);
      if (error != std::errc() || next != p_ || !std::isfinite(d))
        return false;
      return builder_.number_float(d, text_);
    }
    if (*start == '-') {
      int64_t i = 0;
      auto [next, error] = std::from_chars(start, p_, i);
      return error == std::errc() && next == p_ && builder_.number_integer(i);
    }
    uint64_t u = 0;
    auto [next, error] = std::from_chars(start, p_, u);
    return error == std::errc() && next == p_ && builder_.number_unsigned(u);
  }

  const char* p_;
  const char* end_;
  ValueBuilder& builder_;
  std::string text_;
};

const char* kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Absent:
      return "an absent value";
    case Value::Kind::Data:
      return "data";
    case Value::Kind::Date:
      return "a date";
    case Value::Kind::Object:
      return "an object";
    default:
      return "this value";
  }
}

// J is nlohmann::ordered_json (insertion order) or nlohmann::json (keys sorted by the map).
template <typename J>
std::optional<Error> build(const Value& value, J& out, size_t depth) {
  using K = Value::Kind;
  switch (value.kind()) {
    case K::Null:
      out = nullptr;
      return std::nullopt;
    case K::Bool:
      out = value.boolValue();
      return std::nullopt;
    case K::Int:
      out = value.longLongValue();
      return std::nullopt;
    case K::UInt:
      out = value.unsignedLongLongValue();
      return std::nullopt;
    case K::Double: {
      double d = value.doubleValue();
      if (!std::isfinite(d))
        return jsonError("Invalid number value (" + value.stringValue() + ") in JSON write");
      out = d;
      return std::nullopt;
    }
    case K::String:
      out = *value.asString();
      return std::nullopt;
    case K::Array: {
      if (depth >= Json::MaximumDepth)
        return jsonError("Value is nested too deeply for JSON write");
      out = J::array();
      for (const Value& element : *value.asArray()) {
        J child;
        if (auto e = build(element, child, depth + 1))
          return e;
        out.push_back(std::move(child));
      }
      return std::nullopt;
    }
    case K::Dictionary: {
      if (depth >= Json::MaximumDepth)
        return jsonError("Value is nested too deeply for JSON write");
      out = J::object();
      for (const auto& [key, element] : *value.asDictionary()) {
        J child;
        if (auto e = build(element, child, depth + 1))
          return e;
        out[key] = std::move(child);
      }
      return std::nullopt;
    }
    default:
      return jsonError(std::string("Invalid type in JSON write: ") + kindName(value.kind()) +
                       " has no JSON form");
  }
}

// The compact form in insertion order, written straight from the value instead of through the
// library's document: the same text and the same errors. Doubles, and strings that need escapes
// or hold more than printable ASCII, are spelled by the library's own writer.
class CompactWriter {
 public:
  Result<std::string> run(const Value& value) {
    if (auto e = write(value, 0))
      return fail(*e);
    if (textError_)
      return fail(*textError_);
    return std::move(out_);
  }

 private:
  // A structural error ends the walk; a string the library refuses is reported only when the
  // whole value has none (the library's writer checks the structure before any text).
  std::optional<Error> write(const Value& value, size_t depth) {
    using K = Value::Kind;
    switch (value.kind()) {
      case K::Null:
        out_ += "null";
        return std::nullopt;
      case K::Bool:
        out_ += value.boolValue() ? "true" : "false";
        return std::nullopt;
      case K::Int:
        appendNumber(value.longLongValue());
        return std::nullopt;
      case K::UInt:
        appendNumber(value.unsignedLongLongValue());
        return std::nullopt;
      case K::Double: {
        double d = value.doubleValue();
        if (!std::isfinite(d))
          return jsonError("Invalid number value (" + value.stringValue() + ") in JSON write");
        out_ += nlohmann::json(d).dump();
        return std::nullopt;
      }
      case K::String:
        appendString(*value.asString());
        return std::nullopt;
      case K::Array: {
        if (depth >= Json::MaximumDepth)
          return jsonError("Value is nested too deeply for JSON write");
        out_ += '[';
        bool first = true;
        for (const Value& element : *value.asArray()) {
          if (!first)
            out_ += ',';
          first = false;
          if (auto e = write(element, depth + 1))
            return e;
        }
        out_ += ']';
        return std::nullopt;
      }
      case K::Dictionary: {
        if (depth >= Json::MaximumDepth)
          return jsonError("Value is nested too deeply for JSON write");
        out_ += '{';
        bool first = true;
        for (const auto& [key, element] : *value.asDictionary()) {
          if (!first)
            out_ += ',';
          first = false;
          appendString(key);
          out_ += ':';
          if (auto e = write(element, depth + 1))
            return e;
        }
        out_ += '}';
        return std::nullopt;
      }
      default:
        return jsonError(std::string("Invalid type in JSON write: ") + kindName(value.kind()) +
                         " has no JSON form");
    }
  }

  template <typename N>
  void appendNumber(N n) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    out_.append(buffer, end);
  }

  void appendString(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
    });
    if (plain) {
      out_ += '"';
      out_ += text;
      out_ += '"';
      return;
    }
    try {
      out_ += nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception& e) {
      if (!textError_)
        textError_ = jsonError("JSON write failed: " + messageOf(e));
    }
  }

  std::string out_;
  std::optional<Error> textError_;
};

template <typename J>
Result<std::string> write(const Value& value, JsonWritingOptions options) {
  J document;
  if (auto e = build(value, document, 0))
    return fail(*e);
  try {
    return document.dump(options.prettyPrinted ? 2 : -1);
  } catch (const nlohmann::json::exception& e) {
    // Strings that are not valid UTF-8.
    return fail(jsonError("JSON write failed: " + messageOf(e)));
  }
}

}  // namespace

Result<Value> Json::parse(std::string_view text) {
  {
    ValueBuilder builder;
    if (DirectReader(text, builder).run())
      return builder.result();
  }
  // Text beyond the direct reader (or not JSON at all) is read by the library, which also
  // words the errors.
  ValueBuilder builder;
  nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                            nlohmann::json::input_format_t::json, /*strict=*/true,
                            /*ignore_comments=*/false);
  return builder.result();
}

Result<std::string> Json::serialize(const Value& value, JsonWritingOptions options) {
  if (options.sortedKeys)
    return write<nlohmann::json>(value, options);
  if (!options.prettyPrinted)
    return CompactWriter().run(value);
  return write<nlohmann::ordered_json>(value, options);
}

}  // namespace platform
