// daylightSavingAdjustedGMTOffset: the phone's offset from GMT at a past or future moment when
// daylight saving then differed from daylight saving now, so that a time is written with the
// offset that was in force when it was taken.
#pragma once

#include <cstdint>
#include <optional>

namespace vantaline {

// The moment is `milliseconds` / 1000 (whole seconds since 1970). Nothing when the current time
// zone's daylight-saving offset then equals its daylight-saving offset now; otherwise the zone's
// present offset from GMT minus (the present daylight-saving offset minus the one then), in
// seconds.
std::optional<int64_t> daylightSavingAdjustedGMTOffset(int64_t milliseconds);

}  // namespace vantaline
