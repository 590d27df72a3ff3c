// sonolink's telemetry client: the library's own instance of the platform's client
// (platform/telemetry/TelemetryClient.h), with its own settings suite, buffers and queue labels
// ("com.velmohealthcare.sonolink.bigQuery." + the buffer's name). It always posts to
// "/bqInsert/<dataset>/<table>" under the host setting (SCTelemetrySettings; "%@" in it stands
// for the project); there is no stored URL.
//   SCBQRecord: a telemetry record; SCBQInsertCallback: the outcome of an upload;
//   SCBQRequestFormatter: the JSON of a record; SCBQTankingManager: the buffer on the phone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/telemetry/TelemetryBuffer.h"
#include "platform/telemetry/TelemetryInsertCallback.h"
#include "platform/telemetry/TelemetryRecord.h"

namespace platform::telemetry {
class TelemetryClient;
}

namespace sonolink {

using SCBQRecord = platform::telemetry::TelemetryRecord;
using SCBQInsertCallback = platform::telemetry::TelemetryInsertCallback;

class SCBQRequestFormatter {
 public:
  static platform::Value requestJsonWithRecord(const std::shared_ptr<SCBQRecord>& record);
};

class SCBQTankingManager {
 public:
  static platform::telemetry::TelemetryBuffer& buffer();
};

class SCBigQueryREST {
 public:
  // Keeps at most `size` records for the table (and size + 10 in flight), trimming at once; a
  // negative size changes nothing.
  static void setTankingMaxSize(int64_t size,
                                const std::string& project,
                                const std::string& dataSet,
                                const std::string& table);
  static int64_t tankingNum(const std::string& project,
                            const std::string& dataSet,
                            const std::string& table);
  // Adds the common information, buffers the record and queues its upload; false (and a console
  // line) when the record cannot be sent.
  static bool insertRecord(const std::string& project,
                           const std::string& dataSet,
                           const std::string& table,
                           const std::shared_ptr<SCBQRecord>& record,
                           const std::shared_ptr<SCBQInsertCallback>& insertCallback,
                           const std::optional<std::string>& userId,
                           const std::optional<std::string>& password);
  // Waits until every upload queued so far has ended.
  static void waitForWorkers();

  static platform::telemetry::TelemetryClient& client();
};

}  // namespace sonolink
