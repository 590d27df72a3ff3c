// Times of transferred readings as the records store them: milliseconds since 1970, and the
// local wall-clock time written as milliseconds (the time plus the phone's offset from GMT then).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline {

// A transferred local date text ("yyyyMMddHHmmss") in milliseconds since 1970; 0 when absent or
// unreadable.
int64_t transferredMilliseconds(const std::optional<std::string>& text);
// The phone's offset from GMT, in seconds, at a time in milliseconds since 1970.
int secondsFromGMT(int64_t utcMilliseconds);
// The local wall-clock time of a time in milliseconds since 1970, as milliseconds.
int64_t localMilliseconds(int64_t utcMilliseconds);

}  // namespace vantaline
