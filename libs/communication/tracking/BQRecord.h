// BQRecord: one telemetry record: texts, numbers, booleans, nested records and arrays of these
// under text keys; the platform's telemetry record (platform/telemetry/TelemetryRecord.h).
#pragma once

#include "platform/telemetry/TelemetryRecord.h"

namespace velmo {

using BQRecord = platform::telemetry::TelemetryRecord;

}  // namespace velmo
