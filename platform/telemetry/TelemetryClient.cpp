/*
 * Takes a record through the checks, turns it into JSON, writes it to the buffer's cache store and
 * queues an upload worker for it. The map queues_ holds one queue per buffer name, and a missing
 * queue also marks the first use of that buffer, when its folders are made and older entries are
 * brought in. lock_ guards that map and is taken before the buffer's own lock. Waiting for workers
 * happens with lock_ released, so that a worker needing it can finish.
 */
#include "platform/telemetry/TelemetryClient.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/telemetry/TelemetryDeviceInfo.h"
#include "platform/telemetry/TelemetryFiles.h"
#include "platform/telemetry/TelemetryFormatter.h"
#include "platform/telemetry/TelemetryUploadWorker.h"
#include "platform/testing/Reset.h"

namespace platform::telemetry {

namespace clientsupport {

void logClientMessage(platform::LogLevel level, const std::string& message) {
  platform::Log::write(level, "", message);
}

// A name that makes one part of a buffer's directory name.
bool isSafeBufferNamePart(const std::string& name) {
  // Rejects ".." anywhere, so "a..b" is refused too, and a zero character, at which a C path would
  // end early. An empty name passes; insertRecord checks for that itself.
  return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace clientsupport

// The buffer is built from configuration_ and not from the parameter, which has been moved from by
// then. This relies on configuration_ being declared before buffer_ in the class.
TelemetryClient::TelemetryClient(TelemetryClientConfiguration configuration)
    : configuration_(std::move(configuration)), buffer_(configuration_.settingsSuite) {
  // The instance lives for the whole process; between tests it forgets its queues.
  platform::testing::registerReset(configuration_.name, [this] { reset(); });
}

void TelemetryClient::reset() {
  // Has to come before the lock: lock_ is recursive for one thread only, so a worker on another
  // thread that needs it would wait for this method while this method waits for the worker.
  waitForWorkers();
  std::lock_guard guard(lock_);
  // With its queue gone, the next insert into a buffer goes through the first-use steps again.
  queues_.clear();
}

// The copied pointers keep the queues alive after lock_ is released, even if reset clears the map
// meanwhile.
std::vector<std::shared_ptr<platform::DispatchQueue>> TelemetryClient::allQueues() {
  std::lock_guard guard(lock_);
  std::vector<std::shared_ptr<platform::DispatchQueue>> out;
  for (const auto& [name, queue] : queues_)
    out.push_back(queue);
  return out;
}

// Reading and storing happen under one lock, so two first calls get the same identifier. When the
// suite cannot be opened, each call answers a new identifier that is not stored.
std::string TelemetryClient::uuid() {
  std::lock_guard guard(lock_);
  auto suite = platform::UserDefaults::suite(configuration_.settingsSuite);
  if (!suite)
    return platform::UUID().uuidString();
  if (auto stored = suite->stringForKey(KEY_UUID))
    return *stored;
  std::string made = platform::UUID().uuidString();
  suite->setObject(platform::Value(made), KEY_UUID);
  return made;
}

void TelemetryClient::addCommonInfoToRecord(const std::shared_ptr<TelemetryRecord>& record) {
  TelemetryDeviceInfo::addCommonInfoToRecord(record, uuid());
}

bool TelemetryClient::insertRecord(const std::string& project,
                                   const std::string& dataSet,
                                   const std::string& table,
                                   const std::shared_ptr<TelemetryRecord>& record,
                                   const std::shared_ptr<TelemetryInsertCallback>& insertCallback,
                                   const std::optional<std::string>& userId,
                                   const std::optional<std::string>& password) {
  using clientsupport::logClientMessage;
  // Held to the end, so no clearTanking or setTankingMaxSize comes between setting up the buffer,
  // writing the entry and queueing its worker. uuid() locks again further down, which the
  // recursive mutex allows.
  std::lock_guard guard(lock_);
  if (!record) {
    logClientMessage(platform::LogLevel::Error,
                     "[E]requestJsonWithRecord#1 invalid parameter : record");
    return false;
  }
  if (project.empty() || !userId || userId->empty() || !password || password->empty()) {
    logClientMessage(platform::LogLevel::Info,
                     "insertRecord: telemetry is not configured; nothing is sent");
    return false;
  }
  // The three names are joined into one folder name, so each is checked before anything is
  // written.
  if (!clientsupport::isSafeBufferNamePart(project) ||
      !clientsupport::isSafeBufferNamePart(dataSet) ||
      !clientsupport::isSafeBufferNamePart(table) || dataSet.empty() || table.empty()) {
    logClientMessage(platform::LogLevel::Error, "[E]insertRecord#1 invalid parameter : name");
    return false;
  }

  // Works on the caller's own record, which still holds the common information after the call.
  addCommonInfoToRecord(record);
  platform::Value json = TelemetryFormatter::requestJsonWithRecord(record);
  auto text = platform::Json::serialize(json);
  if (!text) {
    logClientMessage(platform::LogLevel::Error,
                     "[E]insertRecord#4 invalid parameter : json format");
    return false;
  }

  std::string name = TelemetryBuffer::tankingFileNameWithProject(project, dataSet, table);
  // A reference into the map: an unknown name gets an empty pointer here, and assigning to it
  // below stores the new queue.
  std::shared_ptr<platform::DispatchQueue>& queue = queues_[name];
  if (!queue) {
    queue = platform::DispatchQueue::create(configuration_.queueLabelPrefix + name);
    std::string cache = TelemetryBuffer::cacheName(name);
    // The order matters. The folders come first, then entries from user defaults become files in
    // both stores, and the cache is moved to the main store last, so entries just brought into the
    // cache go along. The new record enters the cache only after that.
    TelemetryFiles::createDirectory(name);
    TelemetryFiles::createDirectory(cache);
    buffer_.userdefaultDataToFile(name);
    buffer_.userdefaultDataToFile(cache);
    buffer_.cleanCacheDataWithFileName(name);
  }
  // Written before the worker is queued, because the worker posts what the buffer holds when it
  // runs.
  buffer_.insertDataIntoCache(platform::Data::fromString(*text), name);

  auto worker = std::make_shared<TelemetryUploadWorker>(*this, project, dataSet, table,
                                                        insertCallback, userId, password);
  // The scheduled work keeps the callback until its worker ends; the worker holds it weakly.
  queue->async([worker, insertCallback] { worker->run(); });
  return true;
}

void TelemetryClient::setTrackingURL(const std::optional<std::string>& url) {
  std::lock_guard guard(lock_);
  if (auto suite = platform::UserDefaults::suite(configuration_.settingsSuite)) {
    if (url)
      suite->setObject(platform::Value(*url), TRACKING_KEY_URL);
    else
      suite->removeObjectForKey(TRACKING_KEY_URL);
  }
}

// The stored template wins over the built-in URL, and either one has to pass checkedUrl. The suite
// is read on each call, so a change made with setTrackingURL counts from the next call on.
std::optional<std::string> TelemetryClient::targetUrlWithProject(const std::string& project,
                                                                 const std::string& dataSet,
                                                                 const std::string& table) {
  std::optional<std::string> url;
  if (configuration_.readsStoredUrl) {
    if (auto suite = platform::UserDefaults::suite(configuration_.settingsSuite)) {
      if (auto urlTemplate = suite->stringForKey(TRACKING_KEY_URL))
        url = TelemetryFormatter::fillTemplate(*urlTemplate, project, dataSet, table);
    }
  }
  if (!url && configuration_.builtInUrl)
    url = configuration_.builtInUrl(project, dataSet, table);
  if (!url)
    return std::nullopt;
  return TelemetryFormatter::checkedUrl(*url);
}

void TelemetryClient::setTankingMaxSize(int64_t size,
                                        const std::string& project,
                                        const std::string& dataSet,
                                        const std::string& table) {
  if (size < 0)
    return;
  std::lock_guard guard(lock_);
  std::string name = TelemetryBuffer::tankingFileNameWithProject(project, dataSet, table);
  std::string cache = TelemetryBuffer::cacheName(name);
  // The limits are stored before the trimming, which reads them back from the suite.
  buffer_.setTankingMaxSizeWithFileName(size, name);
  // A size of 100 gives the cache 110, and a size of 0 still leaves it 10. Within 10 of INT64_MAX
  // the size is used unchanged, since adding would overflow.
  buffer_.setTankingMaxSizeWithFileName(size > INT64_MAX - 10 ? size : size + 10, cache);
  buffer_.removeExceededDataWithFileName(name);
  buffer_.removeExceededDataWithFileName(cache);
}

int64_t TelemetryClient::tankingNum(const std::string& project,
                                    const std::string& dataSet,
                                    const std::string& table) {
  return buffer_.currentTankingSizeWithFileName(
      TelemetryBuffer::tankingFileNameWithProject(project, dataSet, table));
}

// The queue and the workers already scheduled stay; only stored entries are deleted.
void TelemetryClient::clearTanking(const std::string& project,
                                   const std::string& dataSet,
                                   const std::string& table) {
  std::lock_guard guard(lock_);
  std::string name = TelemetryBuffer::tankingFileNameWithProject(project, dataSet, table);
  buffer_.clearDataWithFileName(name);
  buffer_.clearDataWithFileName(TelemetryBuffer::cacheName(name));
}

void TelemetryClient::waitForWorkers() {
  // An empty block on a serial queue runs once everything queued before it has ended. A worker
  // must not call this, as its own queue would wait for itself.
  for (const auto& queue : allQueues())
    queue->sync([] {});
}

}  // namespace platform::telemetry
