/*
 * Fills text formats in a single pass that copies plain characters and swaps placeholders for
 * texts obtained through a callback. The two public functions share that pass and differ only in
 * the callback: one looks the index up in a list, the other gives the same text for every index.
 */
#include "interface/KVQStringFormat.h"

#include <cctype>
#include <cstring>

namespace ritmova {

namespace {
// strchr also finds the terminating zero, so a zero character has to be ruled out first.
bool isFormatLengthModifier(char c) {
  return c != 0 && std::strchr("hlqLjzt", c) != nullptr;
}
bool isFormatConversion(char c) {
  return c != 0 && std::strchr("@dDiuUxXoOcCfFeEgGaAsSp", c) != nullptr;
}

// The format filled by argumentAt(index), which answers nullptr past the texts it has.
template <typename ArgumentAt>
std::string fillFormat(std::string_view format, const ArgumentAt& argumentAt) {
  std::string out;
  out.reserve(format.size());
  size_t next = 0;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // A positional index ("%2$@"), then length modifiers, then the conversion.
    size_t j = i + 1;
    size_t position = 0;
    size_t digitsEnd = j;
    while (digitsEnd < format.size() && std::isdigit(static_cast<unsigned char>(format[digitsEnd])))
      ++digitsEnd;
    // Digits count as an index only when "$" follows. In "%5d" they do not, so the "%" is copied
    // and "5d" follows as plain text.
    const bool positional = digitsEnd > j && digitsEnd < format.size() && format[digitsEnd] == '$';
    if (positional) {
      const std::string_view digits = format.substr(j, digitsEnd - j);
      // Growth stops once the value reaches 1000, so it never exceeds 9999 and a long run of
      // digits cannot overflow.
      for (char d : digits)
        position = position < 1000 ? position * 10 + static_cast<size_t>(d - '0') : position;
      j = digitsEnd + 1;
    }
    while (j < format.size() && isFormatLengthModifier(format[j]))
      ++j;
    // Only the "%" is consumed, and scanning resumes right behind it.
    if (j >= format.size() || !isFormatConversion(format[j])) {
      out += '%';
      ++i;
      continue;
    }
    // Positional placeholders do not advance next: with texts a and b, "%2$@ %@" gives "b a".
    const size_t index = positional ? position - 1 : next++;
    // "%0$@" names no text and yields nothing; its index has wrapped around and must not reach the
    // callback.
    if (!(positional && position == 0)) {
      if (const std::string* argument = argumentAt(index))
        out += *argument;
    }
    i = j + 1;
  }
  return out;
}
}  // namespace

std::string kvqFormat(std::string_view format, const std::vector<std::string>& arguments) {
  return fillFormat(format, [&arguments](size_t index) {
    return index < arguments.size() ? &arguments[index] : nullptr;
  });
}

std::string kvqFormatEvery(std::string_view format, const std::string& text) {
  return fillFormat(format, [&text](size_t) { return &text; });
}

}  // namespace ritmova
