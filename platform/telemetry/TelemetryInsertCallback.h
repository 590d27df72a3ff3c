// TelemetryInsertCallback: the receiver of the outcome of one telemetry insert: the record was
// delivered, or it was given up for now (with the error, when there is one).
#pragma once

#include <optional>

#include "platform/foundation/Error.h"

namespace platform::telemetry {

class TelemetryInsertCallback {
 public:
  virtual ~TelemetryInsertCallback() = default;
  virtual void didBQInsertSuccess() = 0;
  virtual void didBQInsertError(const std::optional<platform::Error>& error) = 0;
};

}  // namespace platform::telemetry
