// timeZoneOffset: the phone's offset from GMT at a reading's moment when daylight saving then
// differed from daylight saving now, so that a reading is stored with the offset that was in force
// when it was taken.
#pragma once

#include <cstdint>
#include <optional>

namespace vantaline {

// The moment is `timestamp` (milliseconds since 1970) / 1000, the remainder dropped. Nothing when
// the current time zone's daylight-saving offset then equals its daylight-saving offset now;
// otherwise the zone's present offset from GMT minus (the present daylight-saving offset minus
// the one then), in seconds. The current time zone is read afresh for each look-up.
std::optional<int64_t> timeZoneOffset(int64_t timestamp);

}  // namespace vantaline
