/*
 * Converts HTML text into an attributed string and, for a page, the body's margin. readHTML() goes
 * over the text twice: first to collect the style elements' rules into a StyleSheet, then to feed
 * text runs and tags in order to a Builder. The Builder keeps a stack of computed styles, one per
 * open element, and holds back white space and paragraph breaks until visible text follows. Each
 * emitted run gets a font from resolveFont(). The two public functions differ only in link
 * styling, the fallback margin and what they hand back.
 */
#include "platform/ui/HtmlReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/FontRegistry.h"

namespace platform::ui {

namespace htmlreader {

using graphics::AttributedString;
using graphics::Color;
using graphics::Font;
using graphics::FontRegistry;
using graphics::TextAttributes;

constexpr double kDefaultSize = 12;
constexpr const char* kDefaultFamily = "Lato";
// The colour a browser draws an unvisited link in.
constexpr const char* kBrowserLinkColor = "0000EE";

// Checks lead byte, length, continuation bytes and the decoded value. E2 82 AC starts with 2,
// becomes 0x82 after the second byte and 0x20AC after the third, and passes.
bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra and must lie inside the text, or the sequence
    // is cut off.
    if (i + extra >= text.size())
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Rejects values written in more bytes than they need, surrogates and values past U+10FFFF.
    // Two-byte sequences need no such test because the lead bytes C0 and C1 are already refused.
    if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

// The inverse of the decoding above: 0x20AC becomes E2 82 AC. The caller must pass a valid code
// point, as nothing is checked here.
std::string utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::string trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
    --b;
  return std::string(text.substr(a, b - a));
}

bool isHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The names of U+00A0 to U+00FF in order.
constexpr const char* kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Built on first use and kept for the life of the process. Names are case-sensitive: "Eacute" and
// "eacute" are different letters.
const std::map<std::string, uint32_t>& namedEntities() {
  static const auto* table = [] {
    auto* made = new std::map<std::string, uint32_t>{
        {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},
        {"apos", '\''},    {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014},
        {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C},
        {"rdquo", 0x201D}, {"euro", 0x20AC},  {"bull", 0x2022},
    };
    // The position in the list gives the code: "eacute" is at index 73, and 0xA0 + 73 is 0xE9.
    for (uint32_t i = 0; i < 96; ++i)
      made->emplace(kLatin1Names[i], 0xA0 + i);
    return made;
  }();
  return *table;
}

// Replaces the character references of a text; one that is not known stays as written.
std::string decodeEntities(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    size_t semicolon = text.find(';', i + 1);
    // A semicolon more than 12 characters away is taken as unrelated, so a bare "&" in running
    // text stays as it is and the search result is not used.
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
      out += text[i++];
      continue;
    }
    std::string_view name = text.substr(i + 1, semicolon - i - 1);
    std::optional<uint32_t> code;
    if (!name.empty() && name[0] == '#') {
      bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      std::string digits(name.substr(hex ? 2 : 1));
      // strtoul would also accept a sign or leading spaces, so the digits are checked first;
      // "&#-5;" therefore stays as written.
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](unsigned char c) {
            return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
          })) {
        unsigned long value = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // Zero, surrogates and values beyond Unicode become the replacement character U+FFFD. A
        // number too large for strtoul comes back as its maximum and ends up there as well.
        if (value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
          code = uint32_t(value);
        else
          code = 0xFFFD;
      }
    } else {
      auto found = namedEntities().find(std::string(name));
      if (found != namedEntities().end())
        code = found->second;
    }
    if (!code) {
      // Only the "&" is copied; the scan goes on right after it, so a reference that begins inside
      // the rejected name is still found.
      out += text[i++];
      continue;
    }
    out += utf8(*code);
    i = semicolon + 1;
  }
  return out;
}

// The computed style of an element. A child starts from a copy of its parent's, which is how
// inheritance works here, links included.
struct TextStyle {
  std::vector<std::string> families{kDefaultFamily};
  double size = kDefaultSize;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<std::string> link;
  // Absent: the drawing's default, black.
  std::optional<Color> color;
};

using Declarations = std::vector<std::pair<std::string, std::string>>;

// Splits at semicolons and then at the first colon, dropping parts without one. Names are put in
// lower case but values keep theirs, since they can hold font family names. Order and duplicates
// are kept, so whoever applies the list in order lets the last one win.
Declarations parseDeclarations(std::string_view text) {
  Declarations out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    std::string_view part = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
    size_t colon = part.find(':');
    if (colon != std::string_view::npos) {
      std::string name = lower(trimmed(part.substr(0, colon)));
      std::string value = trimmed(part.substr(colon + 1));
      if (!name.empty())
        out.emplace_back(name, value);
    }
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  return out;
}

// A size in points, relative sizes taken from the size around it.
std::optional<double> parseSize(const std::string& value, double around) {
  std::string v = lower(value);
  char* end = nullptr;
  double number = std::strtod(v.c_str(), &end);
  // No digits, an infinite value or a negative one means the size cannot be read, and the caller
  // keeps what it had.
  if (end == v.c_str() || !std::isfinite(number) || number < 0)
    return std::nullopt;
  std::string unit = trimmed(std::string_view(end));
  // Pixels and points count the same. With 12 around it, "1.5em" gives 18 and "50%" gives 6.
  if (unit.empty() || unit == "px" || unit == "pt")
    return number;
  if (unit == "em" || unit == "rem")
    return number * around;
  if (unit == "%")
    return number / 100 * around;
  return std::nullopt;
}

// "#rgb", "#rrggbb", "rgb(r, g, b)" (0 to 255 each) or one of the basic colour names.
std::optional<Color> parseColor(const std::string& value) {
  std::string v = lower(trimmed(value));
  // The short form doubles each digit: "#0af" becomes "00aaff".
  if (v.size() == 4 && v.front() == '#')
    return Color::fromHex(std::string{v[1], v[1], v[2], v[2], v[3], v[3]});
  if (v.size() == 7 && v.front() == '#')
    return Color::fromHex(v);
  if (v.starts_with("rgb(") && v.back() == ')') {
    double components[3];
    // Cuts off "rgb(" and ")": five characters in all, four of them in front.
    std::string_view rest = std::string_view(v).substr(4, v.size() - 5);
    for (int i = 0; i < 3; ++i) {
      size_t comma = rest.find(',');
      // The first two components must be followed by a comma and the third must not, so both
      // "rgb(1,2)" and "rgb(1,2,3,4)" are refused.
      if ((i < 2) == (comma == std::string_view::npos))
        return std::nullopt;
      std::string part = trimmed(rest.substr(0, comma));
      char* end = nullptr;
      components[i] = std::strtod(part.c_str(), &end);
      if (part.empty() || *end != '\0' || !std::isfinite(components[i]))
        return std::nullopt;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return Color::rgba(components[0] / 255, components[1] / 255, components[2] / 255);
  }
  static const std::map<std::string, std::string, std::less<>> names{
      {"black", "000000"}, {"white", "ffffff"}, {"gray", "808080"},
      {"grey", "808080"},  {"red", "ff0000"},   {"green", "008000"},
      {"blue", "0000ff"},  {"navy", "000080"},  {"orange", "ffa500"}};
  auto name = names.find(v);
  if (name != names.end())
    return Color::fromHex(name->second);
  return std::nullopt;
}

// Applies the declarations in order on top of the given style. Most unreadable values leave the
// style as it was, and unknown properties are skipped.
void applyDeclarations(TextStyle& style, const Declarations& declarations) {
  for (const auto& [name, value] : declarations) {
    if (name == "font-family") {
      std::vector<std::string> families;
      size_t at = 0;
      while (at <= value.size()) {
        size_t comma = value.find(',', at);
        std::string family = trimmed(
            std::string_view(value).substr(at, comma == value.npos ? value.npos : comma - at));
        // Strips a matching pair of quotes, so "Open Sans" and Open Sans name the same family.
        if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') &&
            family.back() == family.front())
          family = family.substr(1, family.size() - 2);
        if (!family.empty())
          families.push_back(family);
        if (comma == value.npos)
          break;
        at = comma + 1;
      }
      if (!families.empty())
        style.families = families;
    } else if (name == "font-size") {
      // style.size still holds the inherited or last set size at this point, which is what
      // relative sizes are based on.
      if (auto size = parseSize(value, style.size))
        style.size = *size;
    } else if (name == "font-weight") {
      // Numeric weights count as bold from 600 up: "700" is bold, "500" is not.
      std::string v = lower(value);
      if (v == "bold" || v == "bolder")
        style.bold = true;
      else if (v == "normal" || v == "lighter")
        style.bold = false;
      else if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
        style.bold = std::atoi(v.c_str()) >= 600;
    } else if (name == "color") {
      if (auto color = parseColor(value))
        style.color = color;
    } else if (name == "font-style") {
      std::string v = lower(value);
      style.italic = v == "italic" || v == "oblique";
    }
  }
}

// Tries the families in order, under names made of the family without spaces and a style suffix:
// bold "Open Sans" is looked up as "OpenSans-Bold". A family lacking the wanted face is passed
// over for the next one.
Font resolveFont(const TextStyle& style) {
  auto& registry = FontRegistry::shared();
  const char* suffix = style.bold && style.italic ? "-BoldItalic"
                       : style.bold               ? "-Bold"
                       : style.italic             ? "-Italic"
                                                  : "-Regular";
  for (const auto& family : style.families) {
    std::string name = family;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    std::string generic = lower(name);
    // A generic name ends the search, so families listed after it are never tried and the
    // fallbacks below decide.
    if (generic == "serif" || generic == "sans-serif" || generic == "system-ui" ||
        generic == "-apple-system")
      break;
    if (auto font = registry.font(name + suffix, style.size))
      return *font;
    // A font may be registered without the "-Regular" suffix, but the bare name is tried only for
    // plain text, as it would lose bold or italic.
    if (!style.bold && !style.italic)
      if (auto font = registry.font(name, style.size))
        return *font;
  }
  // The system font is requested by weight alone, so italic text first tries the default family's
  // italic face.
  if (style.italic)
    if (auto font = registry.font(std::string(kDefaultFamily) + suffix, style.size))
      return *font;
  return registry.systemFont(style.size, style.bold ? graphics::SystemFontWeight::bold
                                                    : graphics::SystemFontWeight::regular);
}

// The margin that "margin" (one to four lengths, as CSS orders them) and "margin-top", "-right",
// "-bottom" and "-left" give, in that order of the declarations; `fallback` for a side none sets.
// A declaration with a length that cannot be read is passed over.
EdgeInsets marginOf(const Declarations& declarations, double fallback) {
  EdgeInsets margin{fallback, fallback, fallback, fallback};
  for (const auto& [name, value] : declarations) {
    if (name == "margin") {
      std::vector<double> sides;
      std::string_view rest = value;
      bool readable = true;
      while (readable) {
        size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
          break;
        rest.remove_prefix(start);
        size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        // Relative lengths use the default size, not the body's own font size: "2em" is 24 here.
        auto side = parseSize(std::string(rest.substr(0, end)), kDefaultSize);
        readable = side.has_value();
        if (side)
          sides.push_back(*side);
        rest.remove_prefix(end);
      }
      // One unreadable length, such as "auto", discards the whole declaration, so the margin from
      // earlier ones stands.
      if (!readable || sides.empty() || sides.size() > 4)
        continue;
      const double top = sides[0];
      // Missing sides copy the opposite one or the first: "4 8" gives 4 at the top and bottom and
      // 8 at the sides, and "10 20 30" gives a left of 20.
      const double right = sides.size() > 1 ? sides[1] : top;
      const double bottom = sides.size() > 2 ? sides[2] : top;
      const double left = sides.size() > 3 ? sides[3] : right;
      // EdgeInsets takes top, left, bottom, right, which is not the CSS order of the values above.
      margin = EdgeInsets{top, left, bottom, right};
    } else if (name.starts_with("margin-")) {
      auto side = parseSize(value, kDefaultSize);
      if (!side)
        continue;
      const std::string which = name.substr(std::string_view("margin-").size());
      if (which == "top")
        margin.top = *side;
      else if (which == "right")
        margin.right = *side;
      else if (which == "bottom")
        margin.bottom = *side;
      else if (which == "left")
        margin.left = *side;
    }
  }
  return margin;
}

// The rules that are kept. Lists for the same selector are joined in source order, so later rules
// override earlier ones when they are applied.
struct StyleSheet {
  Declarations body;
  std::map<std::string, Declarations> byId;
};

// Reads the rules of the style elements' text; selectors other than "body" and "#id" are passed
// over.
void parseStyleRules(std::string_view css, StyleSheet& sheet) {
  // Comments are removed first, so that braces or commas inside them cannot disturb the search for
  // rules.
  std::string text;
  for (size_t i = 0; i < css.size();) {
    if (css.compare(i, 2, "/*") == 0) {
      size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 2;
      continue;
    }
    text += css[i++];
  }
  size_t at = 0;
  while (at < text.size()) {
    size_t open = text.find('{', at);
    if (open == std::string::npos)
      break;
    // A rule without a closing brace runs to the end of the text.
    size_t close = text.find('}', open);
    if (close == std::string::npos)
      close = text.size();
    Declarations declarations =
        parseDeclarations(std::string_view(text).substr(open + 1, close - open - 1));
    std::string selectors = text.substr(at, open - at);
    size_t from = 0;
    while (from <= selectors.size()) {
      size_t comma = selectors.find(',', from);
      std::string selector = trimmed(std::string_view(selectors).substr(
          from, comma == selectors.npos ? selectors.npos : comma - from));
      if (lower(selector) == "body") {
        // Each selector in a list such as "body, #note" gets its own copy of the declarations.
        sheet.body.insert(sheet.body.end(), declarations.begin(), declarations.end());
      } else if (selector.size() > 1 && selector[0] == '#' &&
                 selector.find_first_of(" .>:[") == std::string::npos) {
        auto& entry = sheet.byId[selector.substr(1)];
        entry.insert(entry.end(), declarations.begin(), declarations.end());
      }
      if (comma == selectors.npos)
        break;
      from = comma + 1;
    }
    at = close + 1;
  }
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  bool selfClosing = false;
  std::map<std::string, std::string> attributes;  // names in lower case, values decoded
};

// Reads the tag whose "<" is at `at`; answers it and the offset after its ">", or nullopt when
// the text at `at` is no tag.
std::optional<std::pair<Tag, size_t>> readTag(std::string_view html, size_t at) {
  size_t i = at + 1;
  Tag tag;
  if (i < html.size() && html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  size_t nameStart = i;
  while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'))
    ++i;
  // A "<" with no name after it, as in "a < b", is no tag, and the caller leaves it in the text.
  if (i == nameStart)
    return std::nullopt;
  tag.name = lower(html.substr(nameStart, i - nameStart));
  while (i < html.size() && html[i] != '>') {
    char c = html[i];
    if (isHtmlSpace(c)) {
      ++i;
      continue;
    }
    // A slash between attributes marks the tag as self-closing; one inside a value is consumed by
    // the value's own loop and has no such effect.
    if (c == '/') {
      tag.selfClosing = true;
      ++i;
      continue;
    }
    size_t attrStart = i;
    while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '=' && html[i] != '>' &&
           html[i] != '/')
      ++i;
    std::string name = lower(html.substr(attrStart, i - attrStart));
    while (i < html.size() && isHtmlSpace(html[i]))
      ++i;
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && isHtmlSpace(html[i]))
        ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        char quote = html[i++];
        // A quoted value may contain ">" and spaces. Without its closing quote it runs to the end,
        // and the tag is then rejected below as unfinished.
        size_t end = html.find(quote, i);
        if (end == std::string_view::npos)
          end = html.size();
        value = decodeEntities(html.substr(i, end - i));
        i = std::min(end + 1, html.size());
      } else {
        size_t valueStart = i;
        while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '>')
          ++i;
        value = decodeEntities(html.substr(valueStart, i - valueStart));
      }
    }
    // A stray "=" gives an empty name, whose value is read and dropped. When an attribute is
    // repeated, emplace keeps the first value.
    if (!name.empty())
      tag.attributes.emplace(name, value);
  }
  // The text ended before ">", so this is not a tag and its "<" is treated as ordinary text.
  if (i >= html.size())
    return std::nullopt;
  return std::make_pair(std::move(tag), i + 1);
}

// Elements whose whole content is skipped when building the text. Style rules inside them still
// count, since an earlier pass collects them.
bool isHiddenElement(const std::string& name) {
  return name == "head" || name == "title" || name == "style" || name == "script";
}

// Elements without an end tag. Pushing one on the stack would leave its style in force for the
// text after it.
bool isVoidElement(const std::string& name) {
  return name == "br" || name == "img" || name == "meta" || name == "link" || name == "hr" ||
         name == "input" || name == "wbr" || name == "col" || name == "base" || name == "area";
}

// Builds the attributed text from a stream of open(), text() and close() calls in document order.
// White space and paragraph breaks are only noted when met and written when visible text follows,
// so none are left at the end of the result.
class Builder {
 public:
  // The member initialisers read sheet_, not the moved-from parameter, which works because sheet_
  // is declared before bodyBox_.
  Builder(StyleSheet sheet, bool browserLinks)
      : sheet_(std::move(sheet)), browserLinks_(browserLinks), bodyBox_(sheet_.body) {
    // The bottom entry carries the body's rules, so a fragment without a body tag gets them too.
    // close() never removes it, which keeps stack_.back() valid.
    TextStyle root;
    applyDeclarations(root, sheet_.body);
    stack_.push_back({"", root});
  }

  void open(const Tag& tag) {
    // Starts from the parent's style; then come the element's own look, the rule for its id and
    // finally its style attribute, each overriding the one before.
    TextStyle style = stack_.back().style;
    const std::string& n = tag.name;
    if (n == "b" || n == "strong")
      style.bold = true;
    else if (n == "i" || n == "em")
      style.italic = true;
    else if (n == "u")
      style.underline = true;
    else if (n == "a") {
      auto href = tag.attributes.find("href");
      if (href != tag.attributes.end()) {
        style.link = href->second;
        // A browser's own look of a link, which the page's styles may change.
        if (browserLinks_) {
          style.underline = true;
          style.color = Color::fromHex(kBrowserLinkColor);
        }
      }
    } else if (n == "body") {
      applyDeclarations(style, sheet_.body);
      // Added after the sheet's rules, so the attribute's margins win in marginOf().
      if (auto inline_ = tag.attributes.find("style"); inline_ != tag.attributes.end()) {
        Declarations own = parseDeclarations(inline_->second);
        bodyBox_.insert(bodyBox_.end(), own.begin(), own.end());
      }
    } else if (n == "p") {
      paragraphBreak();
    } else if (n == "font") {
      auto color = tag.attributes.find("color");
      if (color != tag.attributes.end())
        applyDeclarations(style, {{"color", color->second}});
    }
    auto id = tag.attributes.find("id");
    if (id != tag.attributes.end()) {
      auto rule = sheet_.byId.find(id->second);
      if (rule != sheet_.byId.end())
        applyDeclarations(style, rule->second);
    }
    auto inline_ = tag.attributes.find("style");
    if (inline_ != tag.attributes.end())
      applyDeclarations(style, parseDeclarations(inline_->second));
    // The line break is written in the enclosing style, and nothing is pushed because no end tag
    // will follow.
    if (n == "br") {
      lineBreak();
      return;
    }
    if (tag.selfClosing || isVoidElement(n))
      return;
    stack_.push_back({n, style});
  }

  void close(const std::string& name) {
    // Closes the nearest open element of that name and every element opened inside it.
    for (size_t i = stack_.size(); i-- > 1;) {
      if (stack_[i].name == name) {
        // For "<b><i>x</b>" this also drops the open "i". An end tag that matches nothing leaves
        // the stack alone.
        stack_.resize(i);
        break;
      }
    }
    if (name == "p")
      paragraphBreak();
  }

  // References are decoded before white space is collapsed, so "&#32;" collapses like a typed
  // space, while a no-break space is not HTML white space and stays.
  void text(std::string_view raw) {
    std::string decoded = decodeEntities(raw);
    std::string pending;
    for (char c : decoded) {
      if (isHtmlSpace(c)) {
        // A run of white space counts once, in the style where it began.
        if (!spaceStyle_)
          spaceStyle_ = stack_.back().style;
        continue;
      }
      // The first visible character after a paragraph break writes the line end and drops any
      // white space noted since.
      if (pendingBreak_) {
        flush(pending);
        emit("\n", stack_.back().style);
        pendingBreak_ = false;
        spaceStyle_.reset();
      }
      if (spaceStyle_) {
        // White space at the start of the text or of a line is dropped. Otherwise one space is
        // written: in "<b>a </b> b" it is bold, because the run began inside the element.
        bool lineStart = pending.empty() && (length_ == 0 || lastChar_ == '\n');
        if (!lineStart) {
          flush(pending);
          emit(" ", *spaceStyle_);
        }
        spaceStyle_.reset();
      }
      pending += c;
    }
    flush(pending);
  }

  // Moves the text out, so it can be taken only once.
  AttributedString result() { return std::move(out_); }
  // The body's margin as its styles set it, each side `fallback` where they set none.
  EdgeInsets bodyMargin(double fallback) const { return marginOf(bodyBox_, fallback); }

 private:
  struct Open {
    std::string name;
    TextStyle style;
  };

  void flush(std::string& pending) {
    if (!pending.empty())
      emit(pending, stack_.back().style);
    pending.clear();
  }

  // The text must not be empty, because its last character is read; the callers pass a literal or
  // a checked string.
  void emit(const std::string& text, const TextStyle& style) {
    TextAttributes attributes(resolveFont(style), style.color);
    attributes.underline = style.underline;
    attributes.link = style.link;
    out_.append(text, attributes);
    length_ += text.size();
    lastChar_ = text.back();
  }

  // Only notes the break. Start and end tags both come here, so "<p>a</p><p>b</p>" asks several
  // times but yields "a\nb", with no line end before the first or after the last paragraph.
  void paragraphBreak() {
    spaceStyle_.reset();
    if (length_ > 0 && lastChar_ != '\n')
      pendingBreak_ = true;
  }

  // A break still owed by a paragraph is written first, so "<p>a</p><br>b" becomes "a\n\nb".
  void lineBreak() {
    spaceStyle_.reset();
    if (pendingBreak_) {
      emit("\n", stack_.back().style);
      pendingBreak_ = false;
    }
    emit("\n", stack_.back().style);
  }

  StyleSheet sheet_;
  bool browserLinks_ = false;
  // The declarations of the body's box: its style rules, then its own style attribute.
  Declarations bodyBox_;
  std::vector<Open> stack_;
  AttributedString out_;
  size_t length_ = 0;
  char lastChar_ = 0;
  // Set while white space is waiting to be written, and kept between text() calls so that a run
  // split by tags still counts once.
  std::optional<TextStyle> spaceStyle_;
  bool pendingBreak_ = false;
};

}  // namespace htmlreader

namespace {

struct Reading {
  AttributedString text;
  EdgeInsets margin;
};

Result<Reading> readHTML(std::string_view html, bool browserLinks, double defaultMargin) {
  using namespace htmlreader;
  // Checked up front because the scanning below works on single bytes and copies them through
  // unchanged.
  if (!isValidUtf8(html))
    return fail("NSCocoaErrorDomain", 259, "The HTML text is not valid UTF-8.");

  // Style rules apply to the whole document wherever their element stands.
  StyleSheet sheet;
  for (size_t at = 0; (at = html.find('<', at)) != std::string_view::npos;) {
    auto tag = readTag(html, at);
    if (!tag) {
      ++at;
      continue;
    }
    at = tag->second;
    if (tag->first.name == "style" && !tag->first.closing) {
      // Looks for the end tag in any letter case. Without one, the rest of the document is read as
      // rules.
      size_t end = at;
      while ((end = html.find("</", end)) != std::string_view::npos &&
             lower(html.substr(end + 2, 5)) != "style")
        end += 2;
      if (end == std::string_view::npos)
        end = html.size();
      parseStyleRules(html.substr(at, end - at), sheet);
      at = end;
    }
  }

  Builder builder(std::move(sheet), browserLinks);
  size_t i = 0;
  size_t textStart = 0;
  // textStart marks the first character not yet handed to the builder. Each branch that consumes
  // markup flushes up to it and then moves the mark past it.
  auto flushText = [&](size_t end) {
    if (end > textStart)
      builder.text(html.substr(textStart, end - textStart));
  };
  while (i < html.size()) {
    if (html[i] != '<') {
      ++i;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      flushText(i);
      size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      textStart = i;
      continue;
    }
    if (html.compare(i, 2, "<!") == 0 || html.compare(i, 2, "<?") == 0) {
      flushText(i);
      size_t end = html.find('>', i);
      i = end == std::string_view::npos ? html.size() : end + 1;
      textStart = i;
      continue;
    }
    auto tag = readTag(html, i);
    // The "<" stays part of the pending text, since textStart is not moved.
    if (!tag) {
      ++i;
      continue;
    }
    flushText(i);
    i = tag->second;
    const Tag& t = tag->first;
    if (t.closing) {
      builder.close(t.name);
    } else if (isHiddenElement(t.name) && !t.selfClosing) {
      // Skip to the element's end tag.
      size_t end = i;
      // Markup inside the hidden element is not interpreted, only its end tag is searched for;
      // without one, the rest of the document is skipped.
      while ((end = html.find("</", end)) != std::string_view::npos &&
             lower(html.substr(end + 2, t.name.size())) != t.name)
        end += 2;
      if (end == std::string_view::npos) {
        i = html.size();
      } else {
        size_t close = html.find('>', end);
        i = close == std::string_view::npos ? html.size() : close + 1;
      }
    } else {
      builder.open(t);
    }
    textStart = i;
  }
  flushText(html.size());
  EdgeInsets margin = builder.bodyMargin(defaultMargin);
  return Reading{builder.result(), margin};
}

}  // namespace

// Leaves links without a special look, apart from the link attribute and what the styles set, and
// ignores the margin.
Result<graphics::AttributedString> attributedStringFromHTML(std::string_view html) {
  auto reading = readHTML(html, false, 0);
  if (!reading)
    return fail(reading.error());
  return std::move(reading->text);
}

// Gives links a browser's underline and colour, and uses defaultMargin for each side the body's
// styles leave unset.
Result<HtmlPage> pageFromHTML(std::string_view html, double defaultMargin) {
  auto reading = readHTML(html, true, defaultMargin);
  if (!reading)
    return fail(reading.error());
  return HtmlPage{std::move(reading->text), reading->margin};
}

}  // namespace platform::ui
