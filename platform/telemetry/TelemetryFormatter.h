// TelemetryFormatter: the URL and the JSON body of a telemetry upload. A URL template's first
// three "%@" are replaced by the project, dataset and table, literally, and nothing else in it is
// read. The credentials travel with every attempt, so only an https URL is accepted (plain http
// only to the loopback interface, where the tests' server lives); any other URL is no URL.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/telemetry/TelemetryRecord.h"

namespace platform::telemetry {

class TelemetryFormatter {
 public:
  // Replaces the first three "%@" of the template by the three values, in order.
  static std::string fillTemplate(std::string_view urlTemplate,
                                  const std::string& first,
                                  const std::string& second,
                                  const std::string& third);
  // The URL when it is an https URL or an http URL to the loopback interface; otherwise an
  // error line and nullopt.
  static std::optional<std::string> checkedUrl(const std::string& url);
  // The JSON object of a record: texts, numbers and booleans as they are, decimals as their
  // text, nested records as objects, arrays whose first element is a record as arrays of objects,
  // arrays whose first element is a decimal as arrays of texts, other arrays as they are; anything
  // else is left out. The absent value for an absent record.
  static platform::Value requestJsonWithRecord(const std::shared_ptr<TelemetryRecord>& record);
};

}  // namespace platform::telemetry
