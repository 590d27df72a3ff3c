// TelemetryUploadWorker: the worker of one telemetry insert. It runs on its buffer's serial queue
// and sends buffered entries one at a time, fresh ones first, then older ones, oldest first. Each
// cycle posts one entry with up to RETRY_COUNT attempts back to back: a 200 answer delivers it
// (it is deleted; a fresh one is reported to the callback); any other answer or a transport
// error tries again, and the last failure gives it up for now (a fresh entry moves to the main
// store and the callback hears the error; an older one stays). An entry that is no JSON can never
// be delivered: it is deleted after its first failed attempt (a fresh one's callback hears the
// failure), so the entries behind it go on being sent. The
// worker ends when the buffer is empty, when a cycle gave up, when fresh entries wait for their
// own workers, or when an attempt finds no entry or no valid URL. The user id and password go
// into the Basic authorization header of each attempt and nowhere else.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Error.h"
#include "platform/net/HttpResponse.h"
#include "platform/telemetry/TelemetryBuffer.h"
#include "platform/telemetry/TelemetryInsertCallback.h"

namespace platform::telemetry {

class TelemetryClient;

class TelemetryUploadWorker : public std::enable_shared_from_this<TelemetryUploadWorker> {
 public:
  static constexpr int64_t RETRY_COUNT = 3;
  static constexpr double CONNECTION_TIME_OUT = 30.0;
  static constexpr const char* HEADER_KEY_AUTH = "Authorization";

  TelemetryUploadWorker(TelemetryClient& client,
                        std::string project,
                        std::string dataSet,
                        std::string table,
                        std::weak_ptr<TelemetryInsertCallback> callback,
                        std::optional<std::string> userId,
                        std::optional<std::string> password);

  // Sends until the worker ends; blocks the calling thread meanwhile.
  void run();
  // The next buffered entry: the oldest fresh one, else the oldest of the main store.
  std::shared_ptr<TelemetryBufferEntry> requestRecord();
  // After a delivery: deletes the entry, tells the callback about a fresh one.
  void completeInsertRecord();

  const std::string& targetDbId() const { return targetDbId_; }

 private:
  // Starts one attempt for the oldest entry; false when there is none or no valid URL.
  bool startAttempt();
  void onAnswer(const platform::Result<platform::net::HttpResponse>& answer);
  // Ends the cycle without delivery: a fresh entry moves to the main store and the callback hears
  // the error; the worker ends.
  void giveUp(const std::optional<platform::Error>& error);
  // Deletes the entry being sent, which is no JSON, and ends the cycle like a delivery.
  void dropEntry(const platform::Error& error);
  void endCycle();

  TelemetryClient& client_;
  std::atomic<bool> terminateRunnable_{false};
  std::weak_ptr<TelemetryInsertCallback> insertCallback_;
  const std::string targetProject_;
  const std::string targetDataSet_;
  const std::string targetTable_;
  const std::string targetDbId_;
  const std::optional<std::string> authUser_;
  const std::optional<std::string> authPass_;

  std::mutex mutex_;
  std::shared_ptr<TelemetryBufferEntry> requestData_;
  std::shared_ptr<platform::DispatchSemaphore> semaphore_;
  int64_t retryCount_ = 0;
  bool entryIsJson_ = true;
};

}  // namespace platform::telemetry
