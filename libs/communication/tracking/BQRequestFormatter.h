// BQRequestFormatter: the URL and the JSON body of a telemetry upload, as this library's client
// makes them (platform/telemetry/TelemetryFormatter.h). The URL template is the
// one stored with setTrackingURL, else the built-in one; its first three "%@" are replaced by the
// project, dataset and table, literally, and nothing else in it is read. The credentials travel
// with every attempt, so only an https URL is accepted (plain http only to the loopback
// interface, where the tests' server lives); any other URL is no URL.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "tracking/BQRecord.h"

namespace velmo {

class BQRequestFormatter {
 public:
  static std::optional<std::string> targetUrlWithProject(const std::string& project,
                                                         const std::string& dataSet,
                                                         const std::string& table);
  // Replaces the first three "%@" of the template by the three values, in order.
  static std::string fillTemplate(std::string_view urlTemplate,
                                  const std::string& first,
                                  const std::string& second,
                                  const std::string& third);
  // The JSON object of a record: texts, numbers and booleans as they are, nested records as
  // objects, arrays of records as arrays of objects, other arrays as they are; anything else is
  // left out. The absent value for an absent record.
  static platform::Value requestJsonWithRecord(const std::shared_ptr<BQRecord>& record);
};

}  // namespace velmo
