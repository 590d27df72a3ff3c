/*
 * Converts between XML property lists and Value trees, using pugixml for the XML itself. Reading
 * parses the whole document, checks that <plist> holds exactly one value and walks down from it
 * with readValue(). Writing builds a document with writeValue() and turns it into text once the
 * whole tree has succeeded. Both walks carry a depth that is checked against the same limit, and
 * both stop at the first error. The small parse and format helpers pair up, so the text one writes
 * is a form the other accepts.
 */
#include "platform/foundation/PropertyList.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"

namespace platform {

namespace {

Error readError(const std::string& description) {
  return Error::withDescription(PropertyList::ErrorDomain, PropertyList::ReadCorruptError,
                                "Property list is not valid: " + description);
}

Error writeError(const std::string& description) {
  return Error::withDescription(PropertyList::ErrorDomain, PropertyList::WriteInvalidError,
                                "Property list cannot be written: " + description);
}

// The four white space characters XML defines, independent of the C locale.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back()))
    s.remove_suffix(1);
  return s;
}

// Data text: base64, usually wrapped over several lines; the white space is not part of it.
std::optional<Data> decodeDataText(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!isSpace(c))
      compact += c;
  return Base64::decode(compact);
}

// Dates: "yyyy-MM-ddTHH:mm:ssZ" in UTC.

std::optional<int> digitsAt(std::string_view s, size_t offset, size_t count) {
  // There is no bounds check: the caller must know that offset + count lies within s. The counts
  // used here, at most 4, cannot overflow an int.
  int v = 0;
  for (size_t i = offset; i < offset + count; ++i) {
    if (s[i] < '0' || s[i] > '9')
      return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

std::optional<Date> parseDate(std::string_view s) {
  s = trim(s);
  // The length is tested first, which makes the fixed positions here and in the digitsAt() calls
  // valid. Fractional seconds and offsets other than Z are refused.
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
      s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  auto year = digitsAt(s, 0, 4);
  auto month = digitsAt(s, 5, 2);
  auto day = digitsAt(s, 8, 2);
  auto hour = digitsAt(s, 11, 2);
  auto minute = digitsAt(s, 14, 2);
  auto second = digitsAt(s, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year(*year),
                                  std::chrono::month(static_cast<unsigned>(*month)),
                                  std::chrono::day(static_cast<unsigned>(*day))};
  // ok() knows the length of each month, so 2023-02-29 fails while 2024-02-29 passes. A leap
  // second written as 60 is refused.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  // For "2001-01-01T00:00:00Z" the day count is 11323, and 11323 * 86400 gives 978307200. Dates
  // before 1970 give negative day counts.
  int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count();
  return Date(static_cast<double>(days * 86400 + *hour * 3600 + *minute * 60 + *second));
}

std::optional<std::string> formatDate(Date date) {
  // The fraction is dropped toward the past: 0.75 becomes 0 and -0.5 becomes -1, the last second
  // of 1969. The range test that follows is written negated so that NaN fails it too, and it must
  // come before the cast to an integer.
  double t = std::floor(date.timeIntervalSince1970);
  // Years 0000 to 9999 fit the four-digit form.
  if (!(t >= -62167219200.0 && t < 253402300800.0))
    return std::nullopt;
  auto seconds = static_cast<int64_t>(t);
  // Rounds the day down for negative times, where plain division would round toward zero. For -1
  // this gives day -1 and 86399 seconds into it, that is 1969-12-31T23:59:59Z; -86400 gives day -1
  // and 0 seconds.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t inDay = seconds - days * 86400;
  std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(days))};
  char buf[32];
  // The time of day is split by division: 3725 seconds become 01:02:05.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                static_cast<int>(inDay % 60));
  return std::string(buf);
}

// Numbers

std::optional<Value> parseInteger(std::string_view s) {
  // The sign is taken off by hand because from_chars accepts none for an unsigned type. For the
  // same reason a second sign, as in "+-5", is refused.
  s = trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty())
    return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // The error code catches magnitudes beyond 64 bits; the end check catches trailing characters
  // such as the "a" in "12a".
  if (ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  if (negative) {
    // 2^63, one more than the largest int64_t, so that -9223372036854775808 is still accepted.
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
    if (magnitude > limit)
      return std::nullopt;
    // The negation is done unsigned, where it wraps instead of overflowing. For 2^63 it yields
    // 2^63 again, which the cast turns into the smallest int64_t.
    return Value(static_cast<int64_t>(0 - magnitude));
  }
  // Numbers from 2^63 up stay unsigned and smaller ones become signed. A small unsigned value
  // therefore comes back signed after being written and read.
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return Value(magnitude);
  return Value(static_cast<int64_t>(magnitude));
}

std::optional<double> parseReal(std::string_view s) {
  // A "+" followed by "-" is left in place so that "+-1" fails in the parser instead of reading as
  // -1.
  s = trim(s);
  // The parser below takes no '+' sign; "+infinity" is the written form of infinity.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-')
    s.remove_prefix(1);
  if (s.empty())
    return std::nullopt;
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // Magnitudes outside the range of a double, such as "1e999", fail here instead of becoming
  // infinity. The words "nan" and "infinity" are accepted, so what formatReal() writes can be
  // read.
  if (ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return d;
}

std::string formatReal(double d) {
  if (std::isnan(d))
    return "nan";
  if (std::isinf(d))
    return d > 0 ? "+infinity" : "-infinity";
  char buf[40];
  // Without a precision, to_chars picks the shortest digits that read back as the same double: 0.1
  // gives "0.1" and 1.0 gives "1". The longest such text is 24 characters, so the buffer suffices.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// Reading

bool isBlankText(pugi::xml_node node) {
  return (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
         trim(node.value()).empty();
}

// The element children of a container; text other than whitespace between them is an error.
Result<std::vector<pugi::xml_node>> elementChildren(pugi::xml_node node) {
  std::vector<pugi::xml_node> out;
  // Indentation arrives as text nodes because parse() asks for them, so blank ones are passed over
  // here. Nodes that are neither elements nor text are ignored too.
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element)
      out.push_back(child);
    else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
             !isBlankText(child))
      return fail(readError(std::string("unexpected text inside <") + node.name() + ">"));
  }
  return out;
}

// The text content of a leaf element (string, key, integer, ...).
Result<std::string> textOf(pugi::xml_node node) {
  // Text may be split over several nodes and is joined: "a<![CDATA[b]]>c" gives "abc". An element
  // without content gives an empty string, and white space is kept as it stands.
  std::string out;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      return fail(readError(std::string("unexpected element <") + child.name() + "> inside <" +
                            node.name() + ">"));
  }
  return out;
}

// depth is the number of containers around this node, 0 for the value directly inside <plist>.
Result<Value> readValue(pugi::xml_node node, size_t depth) {
  std::string_view name = node.name();
  if (name == "dict" || name == "array") {
    // Bounds the recursion on nested input. MaximumDepth containers inside one another are
    // accepted and one more is refused; a leaf inside the innermost is still read.
    if (depth >= PropertyList::MaximumDepth)
      return fail(readError("nested more than " + std::to_string(PropertyList::MaximumDepth) +
                            " levels deep"));
    auto children = elementChildren(node);
    if (!children)
      return fail(children.error());
    if (name == "array") {
      Array array;
      array.reserve(children->size());
      for (pugi::xml_node child : *children) {
        auto v = readValue(child, depth + 1);
        if (!v)
          return v;
        array.push_back(std::move(*v));
      }
      return Value(std::move(array));
    }
    Dictionary dictionary;
    // Children are taken in pairs, so a key is expected at each even index. With key, value, key
    // the third child has no partner and is reported by name.
    for (size_t i = 0; i < children->size(); i += 2) {
      pugi::xml_node keyNode = (*children)[i];
      if (std::string_view(keyNode.name()) != "key")
        return fail(
            readError(std::string("expected <key> in <dict>, found <") + keyNode.name() + ">"));
      auto key = textOf(keyNode);
      if (!key)
        return fail(key.error());
      if (i + 1 >= children->size())
        return fail(readError("key \"" + *key + "\" has no value"));
      auto v = readValue((*children)[i + 1], depth + 1);
      if (!v)
        return v;
      dictionary.set(*key, std::move(*v));
    }
    return Value(std::move(dictionary));
  }
  if (name == "true" || name == "false")
    return Value(name == "true");

  // What remains is treated as a leaf. An unknown element that contains another element therefore
  // fails here, and the error names the inner one.
  auto text = textOf(node);
  if (!text)
    return fail(text.error());
  // The text is taken untrimmed, unlike that of integers, reals and dates.
  if (name == "string")
    return Value(std::move(*text));
  if (name == "integer") {
    if (auto v = parseInteger(*text))
      return *v;
    return fail(readError("<integer> \"" + *text + "\" is not a 64-bit integer"));
  }
  if (name == "real") {
    if (auto d = parseReal(*text))
      return Value(*d);
    return fail(readError("<real> \"" + *text + "\" is not a number"));
  }
  if (name == "date") {
    if (auto d = parseDate(*text))
      return Value(*d);
    return fail(readError("<date> \"" + *text + "\" is not of the form yyyy-MM-ddTHH:mm:ssZ"));
  }
  if (name == "data") {
    if (auto d = decodeDataText(*text))
      return Value(std::move(*d));
    return fail(readError("<data> is not valid base64"));
  }
  return fail(readError("unknown element <" + std::string(name) + ">"));
}

// Writing

// Collects the output and writes carriage returns as character references: a raw one would be
// read back as a line feed.
class StringWriter : public pugi::xml_writer {
 public:
  // Works byte by byte, so it does not matter how pugixml divides the output into calls. In UTF-8
  // a carriage return byte is never part of a longer character.
  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    for (size_t i = 0; i < size; ++i) {
      if (p[i] == '\r')
        out_ += "&#13;";
      else
        out_ += p[i];
    }
  }
  // Moves the text out, so it is meant to be called once, after saving is complete.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::optional<Error> setText(pugi::xml_node node, const std::string& text) {
  // XML cannot carry NUL, and the parser's strings end at one.
  if (text.find('\0') != std::string::npos)
    return writeError("a string contains a NUL character");
  // pugixml copies the text and escapes markup characters such as "&" and "<" when saving.
  node.text().set(text.c_str());
  return std::nullopt;
}

// Appends the value under parent and returns nothing on success. After an error the part already
// appended stays in the document, which serializeXML() then abandons.
std::optional<Error> writeValue(const Value& value, pugi::xml_node parent, size_t depth) {
  using K = Value::Kind;
  switch (value.kind()) {
    case K::Bool:
      parent.append_child(value.boolValue() ? "true" : "false");
      return std::nullopt;
    case K::Int:
    case K::UInt:
      parent.append_child("integer").text().set(value.stringValue().c_str());
      return std::nullopt;
    case K::Double:
      parent.append_child("real").text().set(formatReal(value.doubleValue()).c_str());
      return std::nullopt;
    case K::String:
      return setText(parent.append_child("string"), *value.asString());
    case K::Date: {
      // Fractions of a second are lost in this form, so a date with 0.75 seconds reads back as the
      // whole second before it.
      auto text = formatDate(*value.asDate());
      if (!text)
        return writeError("date " + value.description() + " is outside years 0000 to 9999");
      parent.append_child("date").text().set(text->c_str());
      return std::nullopt;
    }
    case K::Data:
      parent.append_child("data").text().set(Base64::encode(*value.asData()).c_str());
      return std::nullopt;
    case K::Array: {
      // The same limit as in readValue(), tested before anything is appended, so nesting that can
      // be written can also be read.
      if (depth >= PropertyList::MaximumDepth)
        return writeError("value is nested too deeply");
      pugi::xml_node node = parent.append_child("array");
      for (const Value& element : *value.asArray())
        if (auto e = writeValue(element, node, depth + 1))
          return e;
      return std::nullopt;
    }
    case K::Dictionary: {
      if (depth >= PropertyList::MaximumDepth)
        return writeError("value is nested too deeply");
      pugi::xml_node node = parent.append_child("dict");
      for (const auto& [key, element] : *value.asDictionary()) {
        // Key and value become neighbouring children, the pairing readValue() relies on. Keys pass
        // through setText() as well, so a NUL in a key is an error too.
        if (auto e = setText(node.append_child("key"), key))
          return e;
        if (auto e = writeValue(element, node, depth + 1))
          return e;
      }
      return std::nullopt;
    }
    // One absent, null or object value anywhere in the tree makes the whole write fail; such
    // entries are not dropped silently.
    case K::Absent:
      return writeError("an absent value has no property-list form");
    case K::Null:
      return writeError("the null object has no property-list form");
    case K::Object:
      return writeError("an object has no property-list form");
  }
  return writeError("unknown value kind");
}

}  // namespace

Result<Value> PropertyList::parse(const Data& xml) {
  pugi::xml_document document;
  // Without parse_ws_pcdata the parser would discard text made up of white space alone, and
  // <string> </string> would read as empty.
  pugi::xml_parse_result parsed =
      document.load_buffer(xml.bytes(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!parsed)
    return fail(
        readError(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset)));
  pugi::xml_node root = document.document_element();
  // A missing element has an empty name in pugixml, so this test also covers a document without a
  // root.
  if (std::string_view(root.name()) != "plist")
    return fail(
        readError(std::string("the document element is <") + root.name() + ">, not <plist>"));
  auto children = elementChildren(root);
  if (!children)
    return fail(children.error());
  // Both an empty <plist> and one with several values are refused.
  if (children->size() != 1)
    return fail(
        readError("<plist> holds " + std::to_string(children->size()) + " values instead of one"));
  return readValue(children->front(), 0);
}

Result<Value> PropertyList::parseFile(const std::filesystem::path& path) {
  auto data = files::readFile(path);
  // A file that cannot be read passes on its own error, distinct from the corrupt-data error that
  // parse() gives.
  if (!data)
    return fail(data.error());
  return parse(*data);
}

Result<Data> PropertyList::serializeXML(const Value& value) {
  pugi::xml_document document;
  // Declared explicitly because the declaration pugixml would add by itself names no encoding.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  if (auto e = writeValue(value, plist, 0))
    return fail(*e);
  StringWriter writer;
  // The tabs and line breaks added between elements are the blank text that elementChildren()
  // skips on reading.
  document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
  return Data::fromString(writer.take());
}

}  // namespace platform
