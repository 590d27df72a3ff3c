// BigQueryREST: the telemetry upload client of this library: the library's own instance of the
// platform's client (platform/telemetry/TelemetryClient.h), with its settings suite, its queue
// labels and its endpoint. insertRecord adds the common information to a record, writes its JSON
// into the record's buffer on the phone and schedules a worker on the buffer's serial queue,
// which posts the buffered entries. The project, user id and password are settings handed in at
// run time; without all three nothing is buffered or sent, and none of them is ever logged.
// Names that would leave the buffer's folder ("/", "..") are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tracking/BQInsertCallback.h"
#include "tracking/BQRecord.h"

namespace platform::telemetry {
class TelemetryClient;
}

namespace velmo {

class BigQueryREST {
 public:
  static std::string Version() { return "1.0.5"; }
  // The installation identifier, made and stored on first use.
  static std::string uuid();

  // True when the record was buffered and an upload scheduled.
  static bool insertRecord(const std::string& project,
                           const std::string& dataSet,
                           const std::string& table,
                           const std::shared_ptr<BQRecord>& record,
                           const std::shared_ptr<BQInsertCallback>& insertCallback,
                           const std::optional<std::string>& userId,
                           const std::optional<std::string>& password);
  // Stores the URL template used in place of the built-in one; nullopt removes it.
  static void setTrackingURL(const std::optional<std::string>& url);
  // The main store keeps at most `size` entries and the fresh store `size` + 10; both are trimmed
  // at once. A negative size changes nothing.
  static void setTankingMaxSize(int64_t size,
                                const std::string& project,
                                const std::string& dataSet,
                                const std::string& table);
  // Entries in the buffer's main store.
  static int64_t tankingNum(const std::string& project,
                            const std::string& dataSet,
                            const std::string& table);
  // Deletes every entry of both stores of the buffer.
  static void clearTanking(const std::string& project,
                           const std::string& dataSet,
                           const std::string& table);
  // Waits until every worker scheduled so far has ended.
  static void waitForWorkers();

  // This library's client instance, made on first use.
  static platform::telemetry::TelemetryClient& client();
};

}  // namespace velmo
