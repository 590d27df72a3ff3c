// KVQHashUtils: folds one field after another into a running hash h (h = h x 31 + the field's
// hash, wrapping at 64 bits), for value classes whose equal objects must hash alike. A text that
// is absent and an empty text hash alike (both 0), as KVQUtils::isEqualOrEmpty counts them equal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ritmova {

class KVQHashUtils {
 public:
  static void hashForNSInteger(int64_t value, uint64_t& result);
  // 1231 for true, 1237 for false.
  static void hashForBOOL(bool value, uint64_t& result);
  // A text's hash; 0 for an absent or empty text.
  static void hashForObject(const std::optional<std::string>& text, uint64_t& result);
  // The hash of the number; equal numbers (0 and -0 included) hash alike.
  static void hashForCGFloat(double value, uint64_t& result);
};

}  // namespace ritmova
