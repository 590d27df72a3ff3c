// Utilities: small conversions shared across the app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class Utilities {
 public:
  // value x 10^exponent, computed in double precision and narrowed to single precision, written
  // as plain decimal text: a full stop as decimal separator, no grouping, at most three fraction
  // digits (rounded half to even, trailing zeros dropped): 6545, -2 gives "65.45"; 16777217, 0
  // gives "16777216". A product beyond single precision writes "INF" or "-INF".
  static std::string posixDecimalString(int64_t value, int64_t exponent);

  // Seconds since 1970 of a transferred date text ("yyyyMMddHHmmss", read in the phone's current
  // time zone by transferDateFormatter()); 0 when the text is absent or does not read.
  static double timeInterval(const std::optional<std::string>& dateString);

  // The value under key when it is an integer (not a bool, double or text), else 0.
  static int64_t integerValue(const platform::Dictionary& dictionary, std::string_view key);
  // The first count capital letters "A", "B", ... in order: at most 26, none for 0 or less.
  static std::vector<std::string> alphabet(int64_t count);
  // A localised format with texts put in: each "%@" takes the next argument, "%n$@" the n-th,
  // "%%" is one "%"; a placeholder without an argument gives the empty text, and any other "%"
  // stays as it is.
  static std::string formatted(std::string_view format, const std::vector<std::string>& arguments);

  // Removes the items of a folder directly under Documents one by one; failures are ignored and
  // the folder itself stays.
  static void removeAllFiles(std::string_view inDocumentsFolder);
};

}  // namespace vantaline
