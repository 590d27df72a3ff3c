/*
 * Checks, reads, compares and cuts texts by way of small helpers in the textvalidation namespace.
 * Numbers are read in two ways: readDecimal() follows the phone's locale and reports failure,
 * while leadingFloat() serves display and falls back to 0. Each call builds its own pattern or
 * formatter and keeps nothing for the next one. The class lookup at the end is the exception to
 * plain text work: it consults the main bundle and the class registry.
 */
#include "ui/TextValidation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/FatalError.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Regex.h"
#include "platform/ui/ClassRegistry.h"
#include "ui/SharedConstants.h"

namespace vantaline {

namespace textvalidation {

constexpr const char* kEmailPattern =
    "[A-Z0-9a-z._%+-]+@(?!.*?\\.\\.)[A-Za-z0-9.-]+\\.[A-Za-z]{2,200}";
constexpr const char* kDisplayLocale = "en-GB";
constexpr const char* kExecutableKey = "CFBundleExecutable";

bool matchesWhole(const std::string& pattern, const std::string& text) {
  auto regex = platform::Regex::create(pattern);
  // A pattern that cannot be compiled yields no regex and counts as no match, so every text then
  // fails the check.
  return regex && regex->matchesWhole(text);
}

bool containsMatch(const char* pattern, const std::string& text) {
  auto regex = platform::Regex::create(pattern);
  return regex && regex->matches(text);
}

std::optional<double> readDecimal(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  // The order matters: the first reading that gives a finite number wins, and "," is tried only
  // when "." gave none.
  for (const char* separator : {".", ","}) {
    platform::NumberFormatter formatter;
    formatter.setLocale(platform::Locale::current());
    formatter.setDecimalSeparator(separator);
    // The formatter also reads its words for no number and for infinity: no typed value.
    if (auto number = formatter.number(text); number && std::isfinite(*number))
      return number;
  }
  return std::nullopt;
}

// The platform's lenient float reading: leading blanks, a sign, digits with one ".", and an
// exponent; 0 when no digits start the text.
float leadingFloat(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  // Digits on both sides of the dot are counted together, so ".5" and "5." are numbers while "-."
  // is not. In "12.5kg" the scan stops at "k" and the result is 12.5.
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0)
    return 0;
  // An exponent counts only if a digit follows it: "2e3x" reads as 2000, but "3e+" keeps the end
  // found here and reads as 3.
  size_t mantissaEnd = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      ++j;
    size_t exponentDigits = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      ++j;
      ++exponentDigits;
    }
    if (exponentDigits > 0)
      mantissaEnd = j;
  }
  // Only the scanned part reaches strtof(), which by itself would accept more, such as
  // hexadecimal: "0x1A" is cut to "0" and gives 0.
  std::string number = text.substr(start, mantissaEnd - start);
  return std::strtof(number.c_str(), nullptr);
}

// -1, 0 or 1: texts compared character by character, runs of ASCII digits by their value.
int compareNumerically(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && isDigit(a[ei]))
        ++ei;
      while (ej < b.size() && isDigit(b[ej]))
        ++ej;
      std::string_view da = std::string_view(a).substr(i, ei - i);
      std::string_view db = std::string_view(b).substr(j, ej - j);
      // Leading zeros go, but the last digit stays, so "00" becomes "0" and "1.02" equals "1.2".
      while (da.size() > 1 && da.front() == '0')
        da.remove_prefix(1);
      while (db.size() > 1 && db.front() == '0')
        db.remove_prefix(1);
      // Without leading zeros the longer run is the larger number, and runs of equal length sort
      // as text. No run is converted to an integer, so long ones cannot overflow.
      if (da.size() != db.size())
        return da.size() < db.size() ? -1 : 1;
      if (int c = da.compare(db); c != 0)
        return c < 0 ? -1 : 1;
      // Each index moves to the end of its own run, as equal values can differ in length ("01" and
      // "1").
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  // All that both texts share is equal, so the one with something left is greater: "1.2.0" ranks
  // above "1.2".
  if (i < a.size())
    return 1;
  if (j < b.size())
    return -1;
  return 0;
}

std::vector<std::string> components(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // find() would match an empty separator at the same position forever, so the whole text is
  // returned as one piece.
  if (separator.empty())
    return {text};
  size_t at = 0, found;
  while ((found = text.find(separator, at)) != std::string::npos) {
    pieces.push_back(text.substr(at, found - at));
    at = found + separator.size();
  }
  // The rest is added even when it is empty, so the result has at least one piece and slice() can
  // take back() and front() without a test.
  pieces.push_back(text.substr(at));
  return pieces;
}

}  // namespace textvalidation

bool isValidEmail(const std::string& text) {
  return textvalidation::matchesWhole(textvalidation::kEmailPattern, text) &&
         text.find(".@") == std::string::npos;
}

bool isValidPassword(const std::string& text, bool usingPassphraseRule) {
  return textvalidation::matchesWhole(
      usingPassphraseRule ? passphraseRulePattern() : passwordRulePattern(), text);
}

bool containsLetterAndNumber(const std::string& text) {
  return textvalidation::containsMatch("\\p{N}", text) &&
         textvalidation::containsMatch("\\p{L}", text);
}

std::string trimmedText(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return "";
  // Once a first character has been found, the search for the last one cannot fail.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The bytes of non-ASCII characters lie outside this range, so digits of other scripts are
// dropped: "12 345-6" gives "123456".
std::string digitsOnly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9')
      out += c;
  return out;
}

bool isOneFlag(const std::string& text) {
  return text == "1";
}

// An unreadable text and a typed zero both give 0 here; a caller that must tell them apart needs
// optionalDecimalDoubleValue().
double decimalDoubleValue(const std::string& text) {
  return textvalidation::readDecimal(text).value_or(0);
}

std::optional<double> optionalDecimalDoubleValue(const std::string& text) {
  return textvalidation::readDecimal(text);
}

// The reading stops at a comma, so "1,5" is shown as "1". The 32-bit float also rounds large
// values: "16777217" is shown as "16,777,216".
std::optional<std::string> decimalFormatted(const std::string& text) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale(textvalidation::kDisplayLocale));
  std::string shown = formatter.string(static_cast<double>(textvalidation::leadingFloat(text)));
  if (shown.empty())
    return std::nullopt;
  return shown;
}

// Not the opposite of isVersionLessThan(): both are false for equal versions and when either text
// is empty.
bool isVersionGreaterThan(const std::string& version, const std::string& other) {
  if (version.empty() || other.empty())
    return false;
  return textvalidation::compareNumerically(version, other) > 0;
}

bool isVersionLessThan(const std::string& version, const std::string& other) {
  if (version.empty() || other.empty())
    return false;
  return textvalidation::compareNumerically(version, other) < 0;
}

// slice("a/b/c.png", "/", ".") first keeps "c.png" and then "c". A separator that does not occur
// cuts nothing off.
std::string slice(const std::string& text, const std::string& afterLast, const std::string& upTo) {
  std::string last = textvalidation::components(text, afterLast).back();
  return textvalidation::components(last, upTo).front();
}

std::shared_ptr<platform::Object> AppClass::instantiate() const {
  return platform::ui::ClassRegistry::shared().instantiate(name);
}

std::optional<AppClass> classNamed(const std::string& name) {
  auto info = platform::Bundle::main().infoDictionary();
  if (!info)
    fatalError("The main bundle has no information dictionary.");
  const platform::Value executable = info->get(textvalidation::kExecutableKey);
  if (!executable.asString() || name.empty())
    return std::nullopt;
  // Checking the registry first means that an AppClass is handed out only for a name that was
  // registered at that moment.
  if (!platform::ui::ClassRegistry::shared().contains(name))
    return std::nullopt;
  return AppClass{name};
}

}  // namespace vantaline
