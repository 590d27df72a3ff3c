// isDateInFuture: whether a displayed date ("Dec 31, 2023" or "31 Dec, 2023", read in the phone's
// locale and time zone, at the start of that day) lies after now; false when it does not or when
// the text reads as no date.
#pragma once

#include <string>

namespace vantaline {

bool isDateInFuture(const std::string& dateText);

}  // namespace vantaline
