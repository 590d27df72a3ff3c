// BQFileManager: the files of the telemetry buffer: one directory per store, directly inside
// the app's caches folder, one file per entry; names that could leave the caches folder are
// refused (platform/telemetry/TelemetryFiles.h).
#pragma once

#include "platform/telemetry/TelemetryFiles.h"

namespace velmo {

using BQFileManager = platform::telemetry::TelemetryFiles;

}  // namespace velmo
