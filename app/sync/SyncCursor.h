// SyncCursor: where a kind's download feed continues. Two user defaults per kind: the server's
// last-sync time of the last stored page (a double) and that page's page key (kept as the answer
// carried it). ppwData has no feed and no cursor.
#pragma once

#include <optional>
#include <string>

#include "base/VitalDataCategory.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct SyncCursorKeys {
  std::string lastSyncTime;
  std::string nextPageKey;
};

std::optional<SyncCursorKeys> syncCursorKeys(VitalDataCategory category);

// The stored last-sync time of the kind: 0 when none, or not a number.
double storedLastSyncTime(VitalDataCategory category);
// The stored page key as the next request carries it: for medicationReading a text (a stored
// number gives its decimal text; absent when none), for the other kinds a number (a stored text
// gives the number it begins with, 0 when none).
platform::Value storedPageKey(VitalDataCategory category);

// A double as decimal text with at least one fractional digit: "5.0", "0.0", "1700000000000.0",
// "2.5".
std::string decimalDoubleText(double value);

}  // namespace vantaline
