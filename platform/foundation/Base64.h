// Base64: the standard alphabet with "=" padding and no line breaks, and the URL-safe alphabet
// ("-" and "_") without padding. Decoding is strict: a character outside the alphabet (white
// space and line breaks included), misplaced or missing padding, or a length that no encoding
// produces is refused with std::nullopt rather than skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"

namespace platform {

class Base64 {
 public:
  static std::string encode(const Data& data);
  // Encodes the text's UTF-8 bytes.
  static std::string encode(std::string_view text);
  static std::optional<Data> decode(std::string_view text);

  static std::string encodeURL(const Data& data);
  static std::string encodeURL(std::string_view text);
  // Accepts only unpadded URL-safe text; "=" is refused.
  static std::optional<Data> decodeURL(std::string_view text);
};

}  // namespace platform
