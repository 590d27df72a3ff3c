/*
 * Puts a static interface in front of one shared telemetry client, so every caller works on the
 * same buffers and queues. What it adds itself is the client's configuration and the function that
 * builds the upload address from the host setting. The receiver sets the buffer limit once in its
 * constructor, before its first insertRecord.
 */
#include "platform/tracking/SCBigQueryREST.h"

#include "platform/telemetry/TelemetryClient.h"
#include "platform/telemetry/TelemetryFormatter.h"
#include "platform/tracking/SCTelemetrySettings.h"
#include "platform/util/SCQueueLabels.h"

namespace sonolink {

namespace telemetryendpoint {

// The host with its "%@" (if any) filled by the project, then the insert path.
std::optional<std::string> sonolinkUploadUrl(const std::string& project,
                                             const std::string& dataSet,
                                             const std::string& table) {
  // Read on each call and not kept here. Without a host there is no address to give.
  std::string host = SCTelemetrySettings::host();
  if (host.empty())
    return std::nullopt;
  // Only the first mark is replaced. With project "p", data set "d" and table "t", the host
  // "h-%@/" becomes "h-p/" and the result is "h-p/bqInsert/d/t".
  if (size_t mark = host.find("%@"); mark != std::string::npos)
    host.replace(mark, 2, project);
  // Trailing slashes go, so that exactly one stands before the insert path.
  while (!host.empty() && host.back() == '/')
    host.pop_back();
  return host + "/bqInsert/" + dataSet + "/" + table;
}

}  // namespace telemetryendpoint

// Made on first use and never deleted, so work still running while the process exits does not meet
// a destroyed client.
platform::telemetry::TelemetryClient& SCBigQueryREST::client() {
  static auto* instance = new platform::telemetry::TelemetryClient({
      .name = "sonolink.SCBigQueryREST",
      .settingsSuite = scQueueLabel(".BigQueryREST"),
      .queueLabelPrefix = scQueueLabel(".bigQuery."),
      .builtInUrl = &telemetryendpoint::sonolinkUploadUrl,
      .readsStoredUrl = false,
  });
  return *instance;
}

platform::Value SCBQRequestFormatter::requestJsonWithRecord(
    const std::shared_ptr<SCBQRecord>& record) {
  return platform::telemetry::TelemetryFormatter::requestJsonWithRecord(record);
}

// This is the shared client's own buffer, so changes made through it also show in tankingNum and
// affect waiting uploads.
platform::telemetry::TelemetryBuffer& SCBQTankingManager::buffer() {
  return SCBigQueryREST::client().buffer();
}

void SCBigQueryREST::setTankingMaxSize(int64_t size,
                                       const std::string& project,
                                       const std::string& dataSet,
                                       const std::string& table) {
  client().setTankingMaxSize(size, project, dataSet, table);
}

int64_t SCBigQueryREST::tankingNum(const std::string& project,
                                   const std::string& dataSet,
                                   const std::string& table) {
  return client().tankingNum(project, dataSet, table);
}

// The callback may be null by the time the receiver's queued block runs, since that block holds it
// weakly.
bool SCBigQueryREST::insertRecord(const std::string& project,
                                  const std::string& dataSet,
                                  const std::string& table,
                                  const std::shared_ptr<SCBQRecord>& record,
                                  const std::shared_ptr<SCBQInsertCallback>& insertCallback,
                                  const std::optional<std::string>& userId,
                                  const std::optional<std::string>& password) {
  return client().insertRecord(project, dataSet, table, record, insertCallback, userId, password);
}

void SCBigQueryREST::waitForWorkers() {
  client().waitForWorkers();
}

}  // namespace sonolink
