// TelemetryClient: the telemetry upload client. Each library that sends telemetry keeps one
// instance of its own (its settings suite, queue labels and endpoint are its own), created on
// first use and never destroyed.
//
// insertRecord adds the common information to a record, writes its JSON into the record's buffer
// on the phone and schedules a worker on the buffer's serial queue, which posts the buffered
// entries (see TelemetryUploadWorker). The project, user id and password are settings handed in
// at run time; without all three nothing is buffered or sent, and none of them is ever logged.
// Names that would leave the buffer's folder ("/", "..") are refused. Every operation that
// changes the client runs under one recursive lock of the instance.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/telemetry/TelemetryBuffer.h"
#include "platform/telemetry/TelemetryInsertCallback.h"
#include "platform/telemetry/TelemetryRecord.h"

namespace platform {
class DispatchQueue;
}

namespace platform::telemetry {

struct TelemetryClientConfiguration {
  // Names the instance's test reset.
  std::string name;
  // The user-defaults suite of the installation identifier, the store limits and the stored URL
  // template.
  std::string settingsSuite;
  // A buffer's queue is labelled with this text followed by the buffer's name.
  std::string queueLabelPrefix;
  // The upload URL of a project, dataset and table used when no template is stored; nullopt
  // while the endpoint is not configured. Asked at each attempt.
  std::function<std::optional<std::string>(const std::string& project,
                                           const std::string& dataSet,
                                           const std::string& table)>
      builtInUrl;
  // Whether a template stored with setTrackingURL takes the place of the built-in one.
  bool readsStoredUrl = true;
};

class TelemetryClient {
 public:
  static constexpr const char* KEY_UUID = "Application UUID";
  static constexpr const char* TRACKING_KEY_URL = "TrackingURL";

  explicit TelemetryClient(TelemetryClientConfiguration configuration);
  TelemetryClient(const TelemetryClient&) = delete;
  TelemetryClient& operator=(const TelemetryClient&) = delete;

  // The installation identifier, made and stored in the settings suite on first use.
  std::string uuid();

  // True when the record was buffered and an upload scheduled.
  bool insertRecord(const std::string& project,
                    const std::string& dataSet,
                    const std::string& table,
                    const std::shared_ptr<TelemetryRecord>& record,
                    const std::shared_ptr<TelemetryInsertCallback>& insertCallback,
                    const std::optional<std::string>& userId,
                    const std::optional<std::string>& password);
  // Stores the URL template used in place of the built-in one; nullopt removes it.
  void setTrackingURL(const std::optional<std::string>& url);
  // The main store keeps at most `size` entries and the fresh store `size` + 10; both are trimmed
  // at once. A negative size changes nothing.
  void setTankingMaxSize(int64_t size,
                         const std::string& project,
                         const std::string& dataSet,
                         const std::string& table);
  // Entries in the buffer's main store.
  int64_t tankingNum(const std::string& project,
                     const std::string& dataSet,
                     const std::string& table);
  // Deletes every entry of both stores of the buffer.
  void clearTanking(const std::string& project,
                    const std::string& dataSet,
                    const std::string& table);
  // Waits until every worker scheduled so far has ended.
  void waitForWorkers();

  // The URL of an upload: the stored template filled (when the client reads one), else the
  // built-in URL, checked (TelemetryFormatter::checkedUrl); nullopt when there is none.
  std::optional<std::string> targetUrlWithProject(const std::string& project,
                                                  const std::string& dataSet,
                                                  const std::string& table);
  // Puts the common information with this client's installation identifier into the record.
  void addCommonInfoToRecord(const std::shared_ptr<TelemetryRecord>& record);

  TelemetryBuffer& buffer() { return buffer_; }
  const TelemetryClientConfiguration& configuration() const { return configuration_; }

 private:
  std::vector<std::shared_ptr<platform::DispatchQueue>> allQueues();
  void reset();

  const TelemetryClientConfiguration configuration_;
  TelemetryBuffer buffer_;
  std::recursive_mutex lock_;
  std::map<std::string, std::shared_ptr<platform::DispatchQueue>> queues_;
};

}  // namespace platform::telemetry
