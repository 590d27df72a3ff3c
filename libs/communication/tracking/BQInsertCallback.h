// BQInsertCallback: the receiver of the outcome of one telemetry insert: the record was
// delivered, or it was given up for now (with the error, when there is one).
#pragma once

#include "platform/telemetry/TelemetryInsertCallback.h"

namespace velmo {

using BQInsertCallback = platform::telemetry::TelemetryInsertCallback;

}  // namespace velmo
