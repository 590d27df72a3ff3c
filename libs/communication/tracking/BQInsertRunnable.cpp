#include "tracking/BQInsertRunnable.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "tracking/BQRequestFormatter.h"
#include "tracking/BQServerInfo.h"
#include "tracking/BQTankingManager.h"

namespace velmo {

namespace {

void logErrorBQInsertRunnable(const std::string& message) {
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

}  // namespace

BQInsertRunnable::BQInsertRunnable(std::string project,
                                   std::string dataSet,
                                   std::string table,
                                   std::weak_ptr<BQInsertCallback> callback,
                                   std::optional<std::string> userId,
                                   std::optional<std::string> password)
    : insertCallback_(std::move(callback)),
      targetProject_(std::move(project)),
      targetDataSet_(std::move(dataSet)),
      targetTable_(std::move(table)),
      targetDbId_(BQTankingManager::tankingFileNameWithProject(targetProject_,
                                                               targetDataSet_,
                                                               targetTable_)),
      authUser_(std::move(userId)),
      authPass_(std::move(password)) {}

std::shared_ptr<BQTankingData> BQInsertRunnable::requestRecord() {
  if (auto key = BQTankingManager::oldestKeyInCacheWithFileName(targetDbId_)) {
    if (auto data = BQTankingManager::valueFromCacheWithFileName(targetDbId_, *key))
      return std::make_shared<BQTankingData>(*key, std::move(*data), true);
  }
  if (auto key = BQTankingManager::oldestKeyWithFileName(targetDbId_)) {
    if (auto data = BQTankingManager::valueWithFileName(targetDbId_, *key))
      return std::make_shared<BQTankingData>(*key, std::move(*data), false);
  }
  return nullptr;
}

void BQInsertRunnable::run() {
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

bool BQInsertRunnable::startAttempt() {
  auto entry = requestRecord();
  if (!entry)
    return false;
  auto url = BQRequestFormatter::targetUrlWithProject(targetProject_, targetDataSet_, targetTable_);
  if (!url)
    return false;

  platform::net::HttpRequest request;
  request.method = "POST";
  request.url = *url;
  request.timeoutInterval = BQServerInfo::CONNECTION_TIME_OUT;
  request.setValue("application/json; charset=utf-8", "Content-Type");
  if (authUser_ && authPass_)
    request.setValue("Basic " + platform::Base64::encode(*authUser_ + ":" + *authPass_),
                     BQServerInfo::HEADER_KEY_AUTH());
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

void BQInsertRunnable::onAnswer(const platform::Result<platform::net::HttpResponse>& answer) {
  if (answer && answer->statusCode == 200) {
    completeInsertRecord();
    endCycle();
    return;
  }
  std::shared_ptr<BQTankingData> entry;
  int64_t attempts;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
    attempts = retryCount_;
    if (attempts == 1 && entry)
      entryIsJson_ = platform::Json::parse(entry->sendData().toString()).has_value();
  }
  if (!entryIsJson_) {
    logErrorBQInsertRunnable("[E]onAnswer#2 insert failed (JSON is invalid)");
    giveUp(platform::Error::withDescription(platform::Json::ErrorDomain, platform::Json::ErrorCode,
                                            "The buffered entry is no JSON."));
    return;
  }
  if (attempts < BQServerInfo::RETRY_COUNT) {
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
    giveUp(errorOfAnswer(*answer));
}

void BQInsertRunnable::giveUp(const std::optional<platform::Error>& error) {
  std::shared_ptr<BQTankingData> entry;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
  }
  if (entry && entry->isCacheData()) {
    BQTankingManager::moveToTankingFromCacheWithFileName(targetDbId_, entry->id());
    if (auto callback = insertCallback_.lock())
      callback->didBQInsertError(error);
  }
  terminateRunnable_ = true;
  endCycle();
}

void BQInsertRunnable::completeInsertRecord() {
  std::shared_ptr<BQTankingData> entry;
  {
    std::lock_guard lock(mutex_);
    entry = requestData_;
  }
  if (!entry)
    return;
  if (entry->isCacheData()) {
    BQTankingManager::removeDataInCacheWithFileName(targetDbId_, entry->id());
    if (auto callback = insertCallback_.lock())
      callback->didBQInsertSuccess();
  } else {
    BQTankingManager::removeDataWithFileName(targetDbId_, entry->id());
  }
  if (BQTankingManager::currentTankingSizeWithFileName(BQTankingManager::cacheName(targetDbId_)) >
      0)
    terminateRunnable_ = true;
}

void BQInsertRunnable::endCycle() {
  std::shared_ptr<platform::DispatchSemaphore> semaphore;
  {
    std::lock_guard lock(mutex_);
    semaphore = semaphore_;
  }
  if (semaphore)
    semaphore->signal();
}

}  // namespace velmo
