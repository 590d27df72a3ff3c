// BQTankingData: one buffered telemetry entry read for sending: its name, its bytes and whether
// it lies in the fresh store.
#pragma once

#include "platform/telemetry/TelemetryBuffer.h"

namespace velmo {

using BQTankingData = platform::telemetry::TelemetryBufferEntry;

}  // namespace velmo
