#include "platform/telemetry/TelemetryUploadWorker.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/telemetry/TelemetryClient.h"

namespace platform::telemetry {

namespace uploading {

void logUploadError(const std::string& message) {
  platform::Log::write(platform::LogLevel::Error, "", message);
}

// The error a given-up entry reports when the server answered: its JSON "message" under the URL
// domain's "resource unavailable" code, else why the answer is no JSON object.
platform::Error errorOfAnswer(const platform::net::HttpResponse& response) {
  auto parsed = platform::Json::parse(response.bodyText());
  if (!parsed)
    return parsed.error();
  if (const platform::Dictionary* object = parsed->asDictionary()) {
    if (const platform::Value* message = object->find("message"); message && message->isString())
      return platform::Error::withDescription(platform::net::URLErrorDomain,
                                              platform::net::URLError::resourceUnavailable,
                                              *message->asString());
    return platform::Error(platform::net::URLErrorDomain,
                           platform::net::URLError::resourceUnavailable);
  }
  return platform::Error::withDescription(platform::Json::ErrorDomain, platform::Json::ErrorCode,
                                          "The answer is no JSON object.");
}

}  // namespace uploading

TelemetryUploadWorker::TelemetryUploadWorker(TelemetryClient& client,
                                             std::string project,
                                             std::string dataSet,
                                             std::string table,
                                             std::weak_ptr<TelemetryInsertCallback> callback,
                                             std::optional<std::string> userId,
                                             std::optional<std::string> password)
    : client_(client),
      insertCallback_(std::move(callback)),
      targetProject_(std::move(project)),
      targetDataSet_(std::move(dataSet)),
      targetTable_(std::move(table)),
      targetDbId_(TelemetryBuffer::tankingFileNameWithProject(targetProject_,
                                                              targetDataSet_,
                                                              targetTable_)),
      authUser_(std::move(userId)),
      authPass_(std::move(password)) {}

std::shared_ptr<TelemetryBufferEntry> TelemetryUploadWorker::requestRecord() {
  if (auto key = client_.buffer().oldestKeyInCacheWithFileName(targetDbId_)) {
    if (auto data = client_.buffer().valueFromCacheWithFileName(targetDbId_, *key))
      return std::make_shared<TelemetryBufferEntry>(*key, std::move(*data), true);
  }
  if (auto key = client_.buffer().oldestKeyWithFileName(targetDbId_)) {
    if (auto data = client_.buffer().valueWithFileName(targetDbId_, *key))
      return std::make_shared<TelemetryBufferEntry>(*key, std::move(*data), false);
  }
  return nullptr;
}

void TelemetryUploadWorker::run() {
  for (;;) {
    std::shared_ptr<platform::DispatchSemaphore> semaphore;
    {
      std::lock_guard lock(mutex_);
      semaphore_ = std::make_shared<platform::DispatchSemaphore>(0);
      semaphore = semaphore_;
      retryCount_ = 0;
      entryIsJson_ = true;
    }
    if (!startAttempt())
      return;
    semaphore->wait();
    if (terminateRunnable_.load())
      return;
  }
}

bool TelemetryUploadWorker::startAttempt() {
  auto entry = requestRecord();
  if (!entry)
    return false;
  auto url = client_.targetUrlWithProject(targetProject_, targetDataSet_, targetTable_);
  if (!url)
    return false;

  platform::net::HttpRequest request;
  request.method = "POST";
  request.url = *url;
  request.timeoutInterval = CONNECTION_TIME_OUT;
  request.setValue("application/json; charset=utf-8", "Content-Type");
  if (authUser_ && authPass_)
    request.setValue("Basic " + platform::Base64::encode(*authUser_ + ":" + *authPass_),
                     HEADER_KEY_AUTH);
  request.body = entry->sendData();
  {
    std::lock_guard lock(mutex_);
    requestData_ = entry;
    ++retryCount_;
  }
  platform::net::HttpClient::shared()->send(
      std::move(request), platform::DispatchQueue::global(),
      [self = shared_from_this()](platform::Result<platform::net::HttpResponse> answer) {
        self->onAnswer(answer);
      });
  return true;
}

void TelemetryUploadWorker::onAnswer(const platform::Result<platform::net::HttpResponse>& answer) {
  if (answer && answer->statusCode == 200) {
    completeInsertRecord();
    endCycle();
    return;
  }
  std::shared_ptr<TelemetryBufferEntry> entry;
  int64_t attempts;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
    attempts = retryCount_;
    if (attempts == 1 && entry)
      entryIsJson_ = platform::Json::parse(entry->sendData().toString()).has_value();
  }
  if (!entryIsJson_) {
    uploading::logUploadError("[E]onAnswer#2 insert failed (JSON is invalid)");
    dropEntry(platform::Error::withDescription(
        platform::Json::ErrorDomain, platform::Json::ErrorCode, "The buffered entry is no JSON."));
    return;
  }
  if (attempts < RETRY_COUNT) {
    if (!startAttempt()) {
      // Nothing left to send (the buffer was cleared meanwhile) or no valid URL: the cycle ends.
      terminateRunnable_ = true;
      endCycle();
    }
    return;
  }
  if (!answer)
    giveUp(answer.error());
  else
    giveUp(uploading::errorOfAnswer(*answer));
}

void TelemetryUploadWorker::giveUp(const std::optional<platform::Error>& error) {
  std::shared_ptr<TelemetryBufferEntry> entry;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
  }
  if (entry && entry->isCacheData()) {
    client_.buffer().moveToTankingFromCacheWithFileName(targetDbId_, entry->id());
    if (auto callback = insertCallback_.lock())
      callback->didBQInsertError(error);
  }
  terminateRunnable_ = true;
  endCycle();
}

void TelemetryUploadWorker::dropEntry(const platform::Error& error) {
  std::shared_ptr<TelemetryBufferEntry> entry;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
  }
  if (entry && entry->isCacheData()) {
    client_.buffer().removeDataInCacheWithFileName(targetDbId_, entry->id());
    // Not delivered: the callback hears the failure, never a success.
    if (auto callback = insertCallback_.lock())
      callback->didBQInsertError(error);
  } else if (entry) {
    client_.buffer().removeDataWithFileName(targetDbId_, entry->id());
  }
  if (client_.buffer().currentTankingSizeWithFileName(TelemetryBuffer::cacheName(targetDbId_)) > 0)
    terminateRunnable_ = true;
  endCycle();
}

void TelemetryUploadWorker::completeInsertRecord() {
  std::shared_ptr<TelemetryBufferEntry> entry;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
  }
  if (!entry)
    return;
  if (entry->isCacheData()) {
    client_.buffer().removeDataInCacheWithFileName(targetDbId_, entry->id());
    if (auto callback = insertCallback_.lock())
      callback->didBQInsertSuccess();
  } else {
    client_.buffer().removeDataWithFileName(targetDbId_, entry->id());
  }
  if (client_.buffer().currentTankingSizeWithFileName(TelemetryBuffer::cacheName(targetDbId_)) > 0)
    terminateRunnable_ = true;
}

void TelemetryUploadWorker::endCycle() {
  std::shared_ptr<platform::DispatchSemaphore> semaphore;
  {
    std::lock_guard lock(mutex_);
    semaphore = semaphore_;
  }
  if (semaphore)
    semaphore->signal();
}

}  // namespace platform::telemetry
