// Readers of the values of the rewards answers: a whole number (an integer, or a double without
// fractional part, that fits in 64 bits) and any number (booleans and texts are no numbers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline::rewardsvalues {

std::optional<int64_t> wholeNumber(const platform::Value& value);
std::optional<double> anyNumber(const platform::Value& value);
// The decimal digits of the whole number; `fallback` for anything else.
std::string wholeNumberText(const platform::Value& value, const std::string& fallback);
// The date as milliseconds since 1970, rounded half away from zero.
int64_t roundedMilliseconds(platform::Date date);

}  // namespace vantaline::rewardsvalues
