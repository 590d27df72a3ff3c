/*
 * Converts bytes to Base64 text and back in two alphabets that differ only in their last two
 * characters. Both encoders share encodeWith(), which pads the standard form and leaves the URL
 * form bare. Both decoders share decodeWith() and a reverse table built at compile time; the
 * standard one first checks the length and strips the padding. Malformed text gives nullopt, never
 * partial data.
 */
#include "platform/foundation/Base64.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kURL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

using DecodeTable = std::array<int8_t, 256>;

constexpr DecodeTable makeTable(const char* alphabet) {
  DecodeTable table{};
  // Zero is the value of 'A', so characters outside the alphabet need -1.
  for (auto& entry : table)
    entry = -1;
  for (int i = 0; i < 64; ++i)
    table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr DecodeTable kStandardTable = makeTable(kStandard);
constexpr DecodeTable kURLTable = makeTable(kURL);

std::string encodeWith(const uint8_t* bytes, size_t length, const char* alphabet, bool pad) {
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" gives 19, 22, 5, 46, hence
    // "TWFu".
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  size_t rest = length - i;
  // A lone byte fills two characters, its low bits zero: "M" becomes "TQ", or "TQ==" padded.
  if (rest == 1) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (pad)
      out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    if (pad)
      out += '=';
  }
  return out;
}

// Decodes characters that all belong to the table's alphabet (no padding). A length of 4k+1 is
// no encoding of anything and is refused.
std::optional<Data> decodeWith(std::string_view text, const DecodeTable& table) {
  if (text.size() % 4 == 1)
    return std::nullopt;
  Data out;
  // The + 2 covers a tail of three characters, which yields two bytes.
  out.vector().reserve(text.size() / 4 * 3 + 2);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    // The cast matters where char is signed: bytes from 0x80 up would give a negative index.
    int8_t v = table[static_cast<uint8_t>(c)];
    if (v < 0)
      return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.append(static_cast<uint8_t>(buffer >> bits));
      // Keeps just the bits not yet output, at most 6. In "TWE", 'W' completes 0x4D and leaves 4
      // bits, then 'E' completes 0x61 and leaves 2.
      buffer &= (1u << bits) - 1;
    }
  }
  return out;
}

}  // namespace

std::string Base64::encode(const Data& data) {
  return encodeWith(data.bytes(), data.size(), kStandard, true);
}
std::string Base64::encode(std::string_view text) {
  return encodeWith(reinterpret_cast<const uint8_t*>(text.data()), text.size(), kStandard, true);
}

std::optional<Data> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  // At most two "=", and only at the very end.
  size_t padding = 0;
  // A third '=' stays in the text and makes decodeWith() refuse it, as in "A===".
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
    ++padding;
  return decodeWith(text.substr(0, text.size() - padding), kStandardTable);
}

std::string Base64::encodeURL(const Data& data) {
  return encodeWith(data.bytes(), data.size(), kURL, false);
}
std::string Base64::encodeURL(std::string_view text) {
  return encodeWith(reinterpret_cast<const uint8_t*>(text.data()), text.size(), kURL, false);
}

std::optional<Data> Base64::decodeURL(std::string_view text) {
  // '=' is not in this table, so padded text such as "TQ==" is refused.
  return decodeWith(text, kURLTable);
}

}  // namespace platform
