// BQInsertRunnable: the worker of one telemetry insert, run on its buffer's serial queue
// (platform/telemetry/TelemetryUploadWorker.h).
#pragma once

#include "platform/telemetry/TelemetryUploadWorker.h"

namespace velmo {

using BQInsertRunnable = platform::telemetry::TelemetryUploadWorker;

}  // namespace velmo
