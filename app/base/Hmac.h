// hmacSHA256Hex: the keyed hash (HMAC-SHA256) of a message, as 64 lower-case hexadecimal digits.
// Key and message are taken as their whole UTF-8 byte sequences, so text outside ASCII hashes
// all of its bytes.
#pragma once

#include <string>
#include <string_view>

namespace vantaline {

std::string hmacSHA256Hex(std::string_view key, std::string_view message);

}  // namespace vantaline
